/*
 * The sentences shown to a player when a state's picture, or a PNG picture beside a state, cannot
 * be shown. The lowercase reasons finish one of two prefixes: kPictureDamaged for a picture inside
 * a state, kPictureFileDamaged for a picture file. The emulator-specific reasons are shown alone
 * as whole sentences.
 */
#pragma once

#include <string_view>

namespace quorvane {

// Why a state's picture cannot be shown, in words for a player; a damaged picture's
// reason follows kPictureDamaged.
inline constexpr std::string_view kPictureDamaged = "The picture in this state is damaged: ";
// Used after both prefixes, by state pictures and by PNG files, so it must read well after either.
inline constexpr std::string_view kPictureCutShort = "it ends before its last byte.";
inline constexpr std::string_view kPictureDoesNotDecode = "its bytes do not decode to a picture.";
inline constexpr std::string_view kPictureWrongSize =
    "its size is not that of the picture the emulator keeps.";
inline constexpr std::string_view kPictureAbsurdSize = "it claims a size no picture has.";
inline constexpr std::string_view kBsnesNoFrameYet =
    "bsnes saved this state before the game showed its first picture, so it keeps none.";
inline constexpr std::string_view kMednafenNoPreview =
    "mednafen saved this state without a picture.";
inline constexpr std::string_view kMesenOtherConsole =
    "Mesen keeps this picture as another console draws it, not the Super Nintendo.";
inline constexpr std::string_view kPictureFileDamaged =
    "The picture beside this state is damaged: ";
inline constexpr std::string_view kPictureFileUnreadable =
    "The picture beside this state cannot be read: ";
inline constexpr std::string_view kPngNotPng = "it is not a PNG file.";
inline constexpr std::string_view kPngBadChecksum = "a part of it fails its checksum.";
// Shown alone, without kPictureFileDamaged, as is kPngUnknownKind: such a file is not damaged,
// only of a kind not read.
inline constexpr std::string_view kPngInterlaced =
    "it is an interlaced PNG picture, which the editor does not read.";
inline constexpr std::string_view kPngUnknownKind =
    "it is a PNG picture of a kind the editor does not read.";

}  // namespace quorvane
