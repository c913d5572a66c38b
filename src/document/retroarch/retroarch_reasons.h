#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvane {

// Why a talk with RetroArch failed, in words for the user.

inline std::string NoAnswerReason(uint16_t port) {
    return "RetroArch did not answer on port " + std::to_string(port) +
           ".\rTurn on Settings \u203A Network \u203A Network Commands in RetroArch and load the "
           "game.";
}

inline constexpr std::string_view kNoGame =
    "RetroArch runs no game.\rLoad the game in RetroArch, then try again.";
inline constexpr std::string_view kUnreadableAnswer =
    "RetroArch's answer could not be understood: another program may be using its port.";
inline constexpr std::string_view kAnswerTooLong =
    "RetroArch's answer was longer than any answer to the request: another program may be "
    "using its port.";
inline constexpr std::string_view kAnsweredTwice =
    "RetroArch answered a request twice: another program may be using its port.";
inline constexpr std::string_view kNoSocket =
    "The editor could not open a network socket to talk to RetroArch.";
inline constexpr std::string_view kNotPaused = "RetroArch did not pause the game within a second.";
inline constexpr std::string_view kNotResumed =
    "RetroArch did not let the game run again within a second.";

inline std::string WrongAddressReason(std::string_view address) {
    return "RetroArch answered for address " + std::string(address) +
           ", which the editor did not ask for: another program may be using its port.";
}

inline std::string RefusedReason(std::string_view doing, std::string_view why) {
    std::string text = "RetroArch could not " + std::string(doing) + " the game's memory";
    return why.empty() ? text + "." : text + ": " + std::string(why) + ".";
}

inline std::string OtherGameReason(std::string_view opened, std::string_view now) {
    if (now.empty()) {
        return "RetroArch no longer runs " + std::string(opened) + ".";
    }
    return "RetroArch no longer runs " + std::string(opened) + ": it runs " + std::string(now) +
           " now.";
}

inline std::string NotKeptReason(std::string_view address) {
    return "The game's memory at address " + std::string(address) +
           " does not hold what the editor wrote there.";
}

}  // namespace quorvane
