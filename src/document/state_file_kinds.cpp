#include "document/state_file_kinds.h"

#include <fnmatch.h>

#include <algorithm>
#include <array>
#include <string>

#include "document/containers/ares_state.h"
#include "document/containers/bst_file.h"
#include "document/containers/mednafen_state.h"
#include "document/containers/mesen_state.h"
#include "document/containers/rastate.h"
#include "document/containers/rzip.h"
#include "document/containers/snes9x_freeze.h"
#include "document/zsnes_state.h"

namespace quorvane {
namespace {

using Strings = std::string_view[];

constexpr Strings kZsnesPatterns = {"*.zst", "*.zs1", "*.zs2", "*.zs3", "*.zs4",
                                    "*.zs5", "*.zs6", "*.zs7", "*.zs8", "*.zs9"};
constexpr Strings kZsnesMagic = {kZsnesSignature};
// The editor has always listed every name that starts so; the desktop's type keeps to
// ZSNES's own names, so as not to claim other programs' files (a shell's ".zsh").
constexpr Strings kZsnesDialogPatterns = {"*.zs*"};

// Slots 0 to 9; `.oops` is the state from before the last load, `.frz` an older name.
constexpr Strings kSnes9xPatterns = {"*.000", "*.001", "*.002", "*.003", "*.004", "*.005",
                                     "*.006", "*.007", "*.008", "*.009", "*.frz", "*.oops"};
// Today's header and the older one, of a freeze file that is not compressed.
constexpr Strings kSnes9xMagic = {kSnes9xFreezeSignature, kSnes9xOlderFreezeSignature};

// Slot 0 has no number; `.state.auto` is saved on closing a game.
constexpr Strings kRetroArchPatterns = {"*.state", "*.state[1-9]", "*.state[1-9][0-9]",
                                        "*.state[1-9][0-9][0-9]", "*.state.auto"};
// RetroArch's own compression and its block wrapper. A bare core state has no
// signature of RetroArch's: the names tell it.
constexpr Strings kRetroArchMagic = {kRzipSignature, kRastateSignature};

constexpr Strings kMednafenPatterns = {"*.mc0", "*.mc1", "*.mc2", "*.mc3", "*.mc4",
                                       "*.mc5", "*.mc6", "*.mc7", "*.mc8", "*.mc9"};
// A state saved without compression.
constexpr Strings kMednafenMagic = {kMednafenStateSignature};

constexpr Strings kAresPatterns = {"*.bs1", "*.bs2", "*.bs3", "*.bs4", "*.bs5",
                                   "*.bs6", "*.bs7", "*.bs8", "*.bs9"};
constexpr Strings kAresMagic = {kAresStateSignature};

constexpr Strings kBsnesPatterns = {"*.bst"};
constexpr Strings kBsnesMagic = {kBstFileSignature};
// Its loose states and its archives alike.
constexpr std::string_view kBsnesProgram = "the bsnes program (its .bst and .bsz files)";

// The bsnes program keeps every state of a game in one ZIP archive beside the game.
// It starts as any ZIP archive does: the name tells it, a ZIP archive is what it also is.
constexpr Strings kBsnesArchivePatterns = {"*.bsz"};

// Mesen 2 names slot N of a game `<ROM name>_N.mss`.
constexpr Strings kMesenPatterns = {"*.mss"};
constexpr Strings kMesenMagic = {kMesenFileSignature};

constexpr std::array kKinds = {
    StateFileKind{.name = "ZSNES Save State File",
                  .emulator = "ZSNES",
                  .shownPatterns = "*.zs",
                  .mimeType = "application/x-zsnes-state",
                  .patterns = kZsnesPatterns,
                  .magic = kZsnesMagic,
                  .dialogPatterns = kZsnesDialogPatterns},
    StateFileKind{.name = "Snes9x Freeze File",
                  .emulator = "Snes9x",
                  .shownPatterns = "*.000 - *.009, *.frz, *.oops",
                  .mimeType = "application/x-snes9x-state",
                  .patterns = kSnes9xPatterns,
                  .magic = kSnes9xMagic,
                  .subClassOf = "application/gzip"},
    StateFileKind{.name = "RetroArch State",
                  .emulator = "RetroArch with a Snes9x, bsnes or bsnes-mercury core",
                  .shownPatterns = "*.state, *.state1, ..., *.state.auto",
                  .mimeType = "application/x-retroarch-state",
                  .patterns = kRetroArchPatterns,
                  .magic = kRetroArchMagic},
    StateFileKind{.name = "mednafen Save State",
                  .emulator = "mednafen",
                  .shownPatterns = "*.mc0 - *.mc9",
                  .mimeType = "application/x-mednafen-state",
                  .patterns = kMednafenPatterns,
                  .magic = kMednafenMagic,
                  .subClassOf = "application/gzip"},
    StateFileKind{.name = "ares Save State",
                  .emulator = "ares",
                  .shownPatterns = "*.bs1 - *.bs9",
                  .mimeType = "application/x-ares-state",
                  .patterns = kAresPatterns,
                  .magic = kAresMagic},
    StateFileKind{.name = "bsnes Save State",
                  .emulator = kBsnesProgram,
                  .shownPatterns = "*.bst",
                  .mimeType = "application/x-bsnes-state",
                  .patterns = kBsnesPatterns,
                  .magic = kBsnesMagic},
    StateFileKind{.name = "bsnes Archive of States",
                  .emulator = kBsnesProgram,
                  .shownPatterns = "*.bsz",
                  .mimeType = "application/x-bsnes-state-archive",
                  .patterns = kBsnesArchivePatterns,
                  .subClassOf = "application/zip"},
    StateFileKind{.name = "Mesen Save State",
                  .emulator = "Mesen 2",
                  .shownPatterns = "*.mss",
                  .mimeType = "application/x-mesen-state",
                  .patterns = kMesenPatterns,
                  .magic = kMesenMagic},
};

}  // namespace

std::span<const StateFileKind> StateFileKinds() {
    return kKinds;
}

std::vector<std::string_view> StateFileEmulators() {
    std::vector<std::string_view> emulators;
    for (const StateFileKind& kind : kKinds) {
        if (std::find(emulators.begin(), emulators.end(), kind.emulator) == emulators.end()) {
            emulators.push_back(kind.emulator);
        }
    }
    return emulators;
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
