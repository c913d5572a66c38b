/*
 * Gathers from every subsystem the controls whose load cannot show what a save-state file holds,
 * and formats the held bytes for their notes. UnshownValues runs each report in the kReports table
 * on the same open file and appends what each returns, keeping table order. HeldText picks a
 * format by the entry's form: one byte, one word, or a list of tile bytes.
 */
#include "editor/unshown_values.h"

#include <array>
#include <cstdio>

#include "equipment/hud_selection.h"
#include "equipment/item_flags.h"
#include "equipment/toggles.h"
#include "progress/boss_flags.h"
#include "progress/map_flags.h"
#include "statusbar/hud_icons.h"
#include "window/numeric_io.h"

namespace quorvane {

namespace {

using UnshownReport = std::vector<UnshownBytes> (*)(const SaveStateFile&);

// The order here is the order of the combined list that UnshownValues returns.
constexpr std::array<UnshownReport, 8> kReports = {
    UnshownToggleBytes,  UnshownMapStations,   UnshownItemAndBeamBytes, UnshownBossBytes,
    UnshownHudSelection, UnshownItemIconTiles, UnshownCurrentArea,      UnshownNumbers,
};

// `digits` hexadecimal digits, after `before`.
std::string Hex(const char* before, unsigned value, int digits) {
    char text[16];
    // The zero padding fills out to `digits`: Hex("0x", 0x7D0, 4) gives "0x07D0", while a value
    // wider than `digits` prints all of its digits.
    std::snprintf(text, sizeof text, "%s%0*X", before, digits, value);
    return text;
}

}  // namespace

std::vector<UnshownBytes> UnshownValues(const SaveStateFile& file) {
    std::vector<UnshownBytes> unshown;
    for (UnshownReport report : kReports) {
        for (UnshownBytes& found : report(file)) {
            unshown.push_back(std::move(found));
        }
    }
    return unshown;
}

std::string HeldText(const UnshownBytes& unshown) {
    switch (unshown.form) {
        case HeldAs::Byte:
            // at(0) throws std::out_of_range if `held` is empty.
            return Hex("0x", unshown.held.at(0), 2);
        case HeldAs::Word:
            return Hex("0x", unshown.held.at(0), 4);
        case HeldAs::Tiles:
            break;
    }
    // Tiles, and any form the switch does not return for, list every held byte: held {0x11, 0x22}
    // gives "tiles 11 22".
    std::string tiles = "tiles";
    for (unsigned tile : unshown.held) {
        tiles += Hex(" ", tile, 2);
    }
    return tiles;
}

}  // namespace quorvane
