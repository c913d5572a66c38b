#pragma once

#include <string_view>
#include <vector>

namespace quorvane {

// How the bytes behind a control are told where its load could not show them: as
// the one byte, as the word they hold, or as the tile bytes of a status-bar icon.
enum class HeldAs { Byte, Word, Tiles };

// A control whose load rule could not show what the file holds (a box, or an option
// group by its first option), and what the file holds there.
struct UnshownBytes {
    std::string_view control;
    HeldAs form = HeldAs::Byte;
    std::vector<unsigned> held;
    // Whether the bytes stay unshown whatever the user sets in the window: a flag
    // byte's bits that no box stands for, which a click on a box of it keeps.
    bool keptThroughEdits = false;

    bool operator==(const UnshownBytes&) const = default;
};

}  // namespace quorvane
