#pragma once

#include <string_view>

namespace quorvane {

// Why a file in a container the editor knows could not be opened, in words for the
// user; each follows the failed-open message on a line of its own.
inline constexpr std::string_view kGzipDamaged =
    "This gzip-compressed file is damaged or incomplete.";
inline constexpr std::string_view kGzipNotFreezeFile =
    "This gzip-compressed file holds no Snes9x freeze file.";
inline constexpr std::string_view kRzipDamaged =
    "This compressed RetroArch state is damaged or incomplete.";
inline constexpr std::string_view kRzipVersion =
    "This compressed RetroArch state is of a version the editor cannot read.";
inline constexpr std::string_view kRastateDamaged =
    "This RetroArch state is damaged or incomplete.";
inline constexpr std::string_view kRastateVersion =
    "This RetroArch state is of a version the editor cannot read.";
inline constexpr std::string_view kRastateNoCoreState =
    "This RetroArch state holds no state of an emulator core.";
inline constexpr std::string_view kOtherCore =
    "This is a RetroArch state of a core whose states the editor cannot read.";
inline constexpr std::string_view kFreezeDamaged =
    "This Snes9x freeze file is damaged or incomplete.";
inline constexpr std::string_view kFreezeNoWorkRam =
    "This Snes9x freeze file holds no work RAM that the editor can read.";
inline constexpr std::string_view kTooLarge =
    "Uncompressed, this file would be far larger than any save state: it is damaged or no "
    "save state.";

}  // namespace quorvane
