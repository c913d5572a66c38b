#include "cli/unrecognised_values.h"

#include <array>
#include <cstdio>
#include <string_view>
#include <vector>

#include "cli/window_fields.h"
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

constexpr std::array<UnshownReport, 8> kReports = {
    UnshownToggleBytes,  UnshownMapStations,   UnshownItemAndBeamBytes, UnshownBossBytes,
    UnshownHudSelection, UnshownItemIconTiles, UnshownCurrentArea,      UnshownNumbers,
};

// `digits` hexadecimal digits, after `before`.
std::string Hex(const char* before, unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%s%0*X", before, digits, value);
    return text;
}

std::string Told(const UnshownBytes& unshown) {
    switch (unshown.form) {
        case HeldAs::Byte:
            return Hex("0x", unshown.held.at(0), 2);
        case HeldAs::Word:
            return Hex("0x", unshown.held.at(0), 4);
        case HeldAs::Tiles:
            break;
    }
    std::string tiles = "tiles";
    for (unsigned tile : unshown.held) {
        tiles += Hex(" ", tile, 2);
    }
    return tiles;
}

// The field that a control belongs to: a box's own, or an option's group.
const WindowField* FieldOf(std::string_view control) {
    for (const WindowField& field : WindowFields()) {
        if (field.control == control) {
            return &field;
        }
        for (const FieldOption& option : field.options) {
            if (option.control == control) {
                return &field;
            }
        }
    }
    return nullptr;
}

}  // namespace

std::map<std::string, std::string> UnrecognisedValues(const SaveStateFile& file) {
    std::map<std::string, std::string> unrecognised;
    for (UnshownReport report : kReports) {
        for (const UnshownBytes& unshown : report(file)) {
            if (const WindowField* field = FieldOf(unshown.control)) {
                unrecognised[field->name] = Told(unshown);
            }
        }
    }
    return unrecognised;
}

}  // namespace quorvane
