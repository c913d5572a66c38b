#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "document/retroarch/network_commands.h"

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

// What RetroArch answers every request for memory with when its core shows the game's
// memory to no program, as the bsnes v115 and Snes9x 2005 cores do: their states can
// still be edited as files.
inline constexpr std::string_view kNoMemoryMap = "no memory map defined";
inline constexpr std::string_view kNoMemoryMapReason =
    "The core that runs the game in RetroArch lets no program read or change the game's "
    "memory (RetroArch answered: no memory map defined).\rSave a state in RetroArch "
    "instead, then open that file with File \u203A Open.";

inline std::string RefusedReason(std::string_view doing, std::string_view why) {
    if (why == kNoMemoryMap) {
        return std::string(kNoMemoryMapReason);
    }
    std::string text = "RetroArch could not " + std::string(doing) + " the game's memory";
    return why.empty() ? text + "." : text + ": " + std::string(why) + ".";
}

// The game opened and the one RetroArch runs now differ: in name, or, under the same
// name, in checksum or core.
inline std::string OtherGameReason(const GameStatus& opened, const GameStatus& now) {
    const std::string name = opened.content;
    if (now.state == GameStatus::State::Contentless) {
        return "RetroArch no longer runs " + name + ".";
    }
    if (now.content != opened.content) {
        return "RetroArch no longer runs " + name + ": it runs " + now.content + " now.";
    }
    if (now.crc32 != opened.crc32) {
        return "RetroArch no longer runs the " + name + " that was opened (crc32 " + opened.crc32 +
               "): it runs another game of the same name now (crc32 " + now.crc32 + ").";
    }
    return "RetroArch runs " + name + " in another core now: " + now.system +
           ", where it was opened in " + opened.system + ".";
}

inline std::string NotKeptReason(std::string_view address) {
    return "The game's memory at address " + std::string(address) +
           " does not hold what the editor wrote there.";
}

// A live save that failed after its first write puts back what the game held.
inline constexpr std::string_view kAllPutBack =
    "Nothing of the save stayed in the game: the editor put back the bytes it had written there "
    "and read them back.";

// `notPutBack` and `putBack` name the places, e.g. "7e09c6 and 7e09c8 to 7e09c9".
inline std::string NotPutBackReason(std::string_view notPutBack, std::string_view putBack) {
    std::string text =
        "Part of the save may have stayed in the game: the editor could not put back the bytes "
        "it had written at " +
        std::string(notPutBack) + ".";
    if (!putBack.empty()) {
        text += "\rIt put back those at " + std::string(putBack) + ".";
    }
    return text;
}

}  // namespace quorvane
