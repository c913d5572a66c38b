#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace quorvane {

// One emulator's save states as the open dialog and the desktop's MIME database both
// know them. The dialog's filters and the shared-mime-info file are written from this
// table alone, so the two cannot disagree.
struct StateFileKind {
    // Names the states in the dialog, where `shownPatterns` follows in parentheses,
    // and in the file manager.
    std::string_view name;
    // Who writes these states, as the refusal of a file that is none lists them. Kinds
    // of one emulator name it alike, so that the list names it once.
    std::string_view emulator;
    std::string_view shownPatterns;
    std::string_view mimeType;
    // Wildcards as fnmatch and Qt alike read them; both match them in any letter case.
    std::span<const std::string_view> patterns;
    // What a state of this kind starts with, where its bytes carry a signature: the
    // signatures that the formats' own files read states by. Names that two types
    // share (a Zstandard archive's `.zst`) are told apart by it.
    std::span<const std::string_view> magic;
    // The type that the states also are, as the emulator usually writes them, or empty.
    std::string_view subClassOf;
    // What the dialog matches instead of `patterns`, where it has always matched more
    // than the type's names (empty: `patterns`). It lists every file the type names.
    std::span<const std::string_view> dialogPatterns;
};

// ZSNES's, the original kind, first; the dialog offers the kinds in this order.
std::span<const StateFileKind> StateFileKinds();

// The kinds' emulators, each once, in the kinds' order.
std::vector<std::string_view> StateFileEmulators();

// Whether the file that `path` names has a name that RetroArch gives its states
// (`game.state`, `game.state1`, `game.state.auto`), in any letter case: before
// version 1.9 it wrote a core's state there as the whole file, with no container.
bool IsRetroArchStateName(std::string_view path);

}  // namespace quorvane
