#include "cli/unrecognised_values.h"

#include <array>
#include <cstdio>
#include <span>
#include <string_view>

#include "document/encodings.h"
#include "document/field_map.h"
#include "equipment/hud_selection.h"
#include "equipment/item_flags.h"
#include "equipment/toggles.h"
#include "progress/boss_flags.h"
#include "progress/map_flags.h"
#include "statusbar/hud_icons.h"
#include "window/numeric_fields.h"

namespace quorvane {

namespace {

// An option group whose byte holds the number of its chosen option, counted from 0
// in the window's order; the group is told by one of its options.
struct CodedGroup {
    std::string_view option;
    uint32_t offset;
};

constexpr std::array kCodedGroups = {
    CodedGroup{"optNoWeaponOn", kHudSelection},
    CodedGroup{"optCrateriaOnMap", kCurrentArea},
};

// `digits` hexadecimal digits, after `before`.
std::string Hex(const char* before, unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%s%0*X", before, digits, value);
    return text;
}

std::string Byte(uint8_t value) {
    return Hex("0x", value, 2);
}

std::optional<std::string> UnrecognisedCheckBox(const WindowField& field,
                                                const SaveStateFile& file) {
    // A byte with a bit that none of its boxes shows leaves every one of them as it
    // was. Grapple and X-Ray decode from both item bytes, the equipped one last, and
    // stand for their bits of that one: the last table in the load's order that
    // holds a box decides.
    std::optional<std::string> verdict;
    bool found = false;
    for (std::span<const BitBox> table :
         {CollectedBeamBoxes(), EquippedBeamBoxes(), CollectedItemBoxes(), EquippedItemBoxes(),
          BossBitBoxes()}) {
        for (const BitBox& row : table) {
            if (row.box != field.control) {
                continue;
            }
            unsigned shown = 0;
            for (const BitBox& other : table) {
                shown |= other.offset == row.offset ? other.bit : 0u;
            }
            const uint8_t value = file.ReadByte(row.offset);
            found = true;
            verdict = (value & ~shown) != 0 ? std::optional(Byte(value)) : std::nullopt;
        }
    }
    if (found) {
        return verdict;
    }
    for (std::span<const WholeByteBox> table :
         {ToggleBoxes(), ChargeBoxes(), BossWholeByteBoxes()}) {
        for (const WholeByteBox& row : table) {
            if (row.box != field.control) {
                continue;
            }
            const uint8_t value = file.ReadByte(row.offset);
            if (value != 0 && value != row.value) {
                return Byte(value);
            }
        }
    }
    // A station's byte holds 0xFF once its map is revealed; another value than 0
    // shows as a station not reached.
    const std::span<const std::string_view> stations = MapStationBoxes();
    for (size_t area = 0; area < stations.size(); ++area) {
        if (stations[area] == field.control) {
            const uint8_t value = file.ReadByte(kMapStations + static_cast<uint32_t>(area));
            if (value != 0 && value != kRevealed) {
                return Byte(value);
            }
        }
    }
    return std::nullopt;
}

bool HasOption(const WindowField& field, std::string_view control) {
    for (const FieldOption& option : field.options) {
        if (option.control == control) {
            return true;
        }
    }
    return false;
}

std::optional<std::string> UnrecognisedOption(const WindowField& field, const ControlModel& model,
                                              const SaveStateFile& file) {
    for (const CodedGroup& group : kCodedGroups) {
        if (HasOption(field, group.option)) {
            const uint8_t value = file.ReadByte(group.offset);
            if (value >= field.options.size()) {
                return Byte(value);
            }
            return std::nullopt;
        }
    }
    for (const FieldOption& option : field.options) {
        if (model.Get(option.control).value != 0) {
            return std::nullopt;
        }
    }
    for (const ItemIcon& icon : ItemIcons()) {
        if (HasOption(field, icon.pictures[0])) {
            std::string tiles = "tiles";
            for (uint32_t entry : icon.entries) {
                tiles += Hex(" ", file.ReadByte(entry), 2);
            }
            return tiles;
        }
    }
    return std::string();
}

std::optional<std::string> UnrecognisedNumber(const WindowField& field, const ControlModel& model,
                                              const SaveStateFile& file) {
    for (const NumericBox& box : NumericBoxes()) {
        if (box.box != field.control) {
            continue;
        }
        const Field& bytes = FirstRow(box.field);
        const int value =
            bytes.width == 2 ? file.ReadWord(bytes.offset) : file.ReadByte(bytes.offset);
        const std::string& shown = model.Get(box.box).text;
        if (shown == ShowValue(*bytes.encoding, value) && !CheckValue(field, shown)) {
            return std::nullopt;
        }
        const unsigned raw = static_cast<unsigned>(value) & (bytes.width == 2 ? 0xFFFFu : 0xFFu);
        return Hex("0x", raw, static_cast<int>(bytes.width) * 2);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> UnrecognisedValue(const WindowField& field, const ControlModel& model,
                                             const SaveStateFile& file) {
    switch (field.kind) {
        case FieldKind::Number:
            return UnrecognisedNumber(field, model, file);
        case FieldKind::CheckBox:
            return UnrecognisedCheckBox(field, file);
        case FieldKind::OptionGroup:
            return UnrecognisedOption(field, model, file);
    }
    return std::nullopt;
}

}  // namespace quorvane
