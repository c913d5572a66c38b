#include "document/state_file_kinds.h"

#include <fnmatch.h>

#include <array>
#include <string>

namespace quorvane {
namespace {

using Strings = std::string_view[];

constexpr Strings kZsnesPatterns = {"*.zst", "*.zs1", "*.zs2", "*.zs3", "*.zs4",
                                    "*.zs5", "*.zs6", "*.zs7", "*.zs8", "*.zs9"};
constexpr Strings kZsnesMagic = {"ZSNES Save State File"};
// The editor has always listed every name that starts so; the desktop's type keeps to
// ZSNES's own names, so as not to claim other programs' files (a shell's ".zsh").
constexpr Strings kZsnesDialogPatterns = {"*.zs*"};

// Slots 0 to 9; `.oops` is the state from before the last load, `.frz` an older name.
constexpr Strings kSnes9xPatterns = {"*.000", "*.001", "*.002", "*.003", "*.004", "*.005",
                                     "*.006", "*.007", "*.008", "*.009", "*.frz", "*.oops"};
// Today's header and the older one, of a freeze file that is not compressed.
constexpr Strings kSnes9xMagic = {"#!s9xsnp:", "#!snes9x:"};

// Slot 0 has no number; `.state.auto` is saved on closing a game.
constexpr Strings kRetroArchPatterns = {"*.state", "*.state[1-9]", "*.state[1-9][0-9]",
                                        "*.state[1-9][0-9][0-9]", "*.state.auto"};
// RetroArch's own compression and its block wrapper. A bare core state has no
// signature of RetroArch's: the names tell it.
constexpr Strings kRetroArchMagic = {"#RZIPv", "RASTATE"};

constexpr Strings kMednafenPatterns = {"*.mc0", "*.mc1", "*.mc2", "*.mc3", "*.mc4",
                                       "*.mc5", "*.mc6", "*.mc7", "*.mc8", "*.mc9"};
// A state saved without compression.
constexpr Strings kMednafenMagic = {"MDFNSVST"};

constexpr Strings kAresPatterns = {"*.bs1", "*.bs2", "*.bs3", "*.bs4", "*.bs5",
                                   "*.bs6", "*.bs7", "*.bs8", "*.bs9"};
constexpr Strings kAresMagic = {"BST1"};

constexpr Strings kBsnesPatterns = {"*.bst"};
constexpr Strings kBsnesMagic = {std::string_view("\x00\x00\x22\x5A", 4)};

// The bsnes program keeps every state of a game in one ZIP archive beside the game.
// It starts as any ZIP archive does: the name tells it, a ZIP archive is what it also is.
constexpr Strings kBsnesArchivePatterns = {"*.bsz"};

// Mesen 2 names slot N of a game `<ROM name>_N.mss`.
constexpr Strings kMesenPatterns = {"*.mss"};
constexpr Strings kMesenMagic = {"MSS"};

constexpr std::array kKinds = {
    StateFileKind{"ZSNES Save State File",
                  "*.zs",
                  "application/x-zsnes-state",
                  kZsnesPatterns,
                  kZsnesMagic,
                  {},
                  kZsnesDialogPatterns},
    StateFileKind{"Snes9x Freeze File", "*.000 - *.009, *.frz, *.oops",
                  "application/x-snes9x-state", kSnes9xPatterns, kSnes9xMagic, "application/gzip"},
    StateFileKind{"RetroArch State", "*.state, *.state1, ..., *.state.auto",
                  "application/x-retroarch-state", kRetroArchPatterns, kRetroArchMagic},
    StateFileKind{"mednafen Save State", "*.mc0 - *.mc9", "application/x-mednafen-state",
                  kMednafenPatterns, kMednafenMagic, "application/gzip"},
    StateFileKind{"ares Save State", "*.bs1 - *.bs9", "application/x-ares-state", kAresPatterns,
                  kAresMagic},
    StateFileKind{"bsnes Save State", "*.bst", "application/x-bsnes-state", kBsnesPatterns,
                  kBsnesMagic},
    StateFileKind{"bsnes Archive of States",
                  "*.bsz",
                  "application/x-bsnes-state-archive",
                  kBsnesArchivePatterns,
                  {},
                  "application/zip"},
    StateFileKind{"Mesen Save State", "*.mss", "application/x-mesen-state", kMesenPatterns,
                  kMesenMagic},
};

}  // namespace

std::span<const StateFileKind> StateFileKinds() {
    return kKinds;
}

bool IsRetroArchStateName(std::string_view path) {
    const std::string name(path.substr(path.rfind('/') + 1));
    for (std::string_view pattern : kRetroArchPatterns) {
        if (fnmatch(std::string(pattern).c_str(), name.c_str(), FNM_CASEFOLD) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace quorvane
