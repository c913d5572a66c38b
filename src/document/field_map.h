#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "document/encodings.h"

namespace quorvane {

// Every field of the map, by which the rest of the program names it: a name that is
// no field does not compile.
enum class FieldId : uint8_t {
    // The plain numeric fields, in the order of the map.
    MapX,
    MapY,
    MillisecondsLeft,
    SecondsLeft,
    MinutesLeft,
    Energy,
    MaxEnergy,
    Missiles,
    MaxMissiles,
    SuperMissiles,
    MaxSuperMissiles,
    PowerBombs,
    MaxPowerBombs,
    ReserveTank,
    MaxReserveTank,
    Milliseconds,
    Seconds,
    Minutes,
    Hours,
    // The feature fields.
    CurrentArea,
    CurrentMapExplored,
    EquippedItems,
    CollectedItems,
    EquippedBeams,
    CollectedBeams,
    ReserveTankMode,
    HudSelection,
    MoonWalk,
    WeaponOffWhenThroughDoors,
    HyperBeam,
    HudTiles,
    BossFlags,
    // The last id: the map is checked for a row of every id up to it.
    MapStationFlags,
};

// Every byte of a save state that the editor reads or writes. Offsets are 0-based
// from the start of the file; words are little-endian. No byte outside these spans
// is ever read or written.
struct Field {
    FieldId id;
    std::string_view name;
    uint32_t offset;
    uint32_t width;  // bytes
    bool isSigned;
    // The plain numeric fields have a text form; feature fields are decoded and
    // encoded by the rules of their subsystem.
    std::optional<Encoding> encoding;
};

// clang-format off
inline constexpr std::array kFieldMap = {
    // The nineteen plain numeric fields.
    Field{FieldId::MapX,                      "MapX",                      0x13B4, 1, false, Encoding::DecimalByte},
    Field{FieldId::MapY,                      "MapY",                      0x13B6, 1, false, Encoding::DecimalByte},
    Field{FieldId::MillisecondsLeft,          "MillisecondsLeft",          0x1558, 1, false, Encoding::HexByte},
    Field{FieldId::SecondsLeft,               "SecondsLeft",               0x1559, 1, false, Encoding::HexByte},
    Field{FieldId::MinutesLeft,               "MinutesLeft",               0x155A, 1, false, Encoding::HexByte},
    Field{FieldId::Energy,                    "Energy",                    0x15D5, 2, true,  Encoding::DecimalWord},
    Field{FieldId::MaxEnergy,                 "MaxEnergy",                 0x15D7, 2, true,  Encoding::DecimalWord},
    Field{FieldId::Missiles,                  "Missiles",                  0x15D9, 2, true,  Encoding::DecimalWord},
    Field{FieldId::MaxMissiles,               "MaxMissiles",               0x15DB, 2, true,  Encoding::DecimalWord},
    Field{FieldId::SuperMissiles,             "SuperMissiles",             0x15DD, 1, false, Encoding::DecimalByte},
    Field{FieldId::MaxSuperMissiles,          "MaxSuperMissiles",          0x15DF, 1, false, Encoding::DecimalByte},
    Field{FieldId::PowerBombs,                "PowerBombs",                0x15E1, 1, false, Encoding::DecimalByte},
    Field{FieldId::MaxPowerBombs,             "MaxPowerBombs",             0x15E3, 1, false, Encoding::DecimalByte},
    Field{FieldId::ReserveTank,               "ReserveTank",               0x15E7, 2, true,  Encoding::DecimalWord},
    Field{FieldId::MaxReserveTank,            "MaxReserveTank",            0x15E9, 2, true,  Encoding::DecimalWord},
    Field{FieldId::Milliseconds,              "Milliseconds",              0x15ED, 1, false, Encoding::DecimalByte},
    Field{FieldId::Seconds,                   "Seconds",                   0x15EF, 1, false, Encoding::DecimalByte},
    Field{FieldId::Minutes,                   "Minutes",                   0x15F1, 1, false, Encoding::DecimalByte},
    Field{FieldId::Hours,                     "Hours",                     0x15F3, 1, false, Encoding::DecimalByte},
    // Feature fields; the bytes between the status-bar runs are not part of them.
    Field{FieldId::CurrentArea,               "CurrentArea",               0x13B2,   1, false, std::nullopt},
    Field{FieldId::CurrentMapExplored,        "CurrentMapExplored",        0x140A, 218, false, std::nullopt},
    Field{FieldId::EquippedItems,             "EquippedItems",             0x15B5,   2, false, std::nullopt},
    Field{FieldId::CollectedItems,            "CollectedItems",            0x15B7,   2, false, std::nullopt},
    Field{FieldId::EquippedBeams,             "EquippedBeams",             0x15B9,   2, false, std::nullopt},
    Field{FieldId::CollectedBeams,            "CollectedBeams",            0x15BB,   2, false, std::nullopt},
    Field{FieldId::ReserveTankMode,           "ReserveTankMode",           0x15D3,   1, false, std::nullopt},
    Field{FieldId::HudSelection,              "HudSelection",              0x15E5,   1, false, std::nullopt},
    Field{FieldId::MoonWalk,                  "MoonWalk",                  0x15F7,   1, false, std::nullopt},
    Field{FieldId::WeaponOffWhenThroughDoors, "WeaponOffWhenThroughDoors", 0x15FD,   1, false, std::nullopt},
    Field{FieldId::HyperBeam,                 "HyperBeam",                 0x168A,   1, false, std::nullopt},
    Field{FieldId::HudTiles,                  "HudTiles",                  0xD22F,   6, false, std::nullopt},
    Field{FieldId::HudTiles,                  "HudTiles",                  0xD26F,   6, false, std::nullopt},
    Field{FieldId::HudTiles,                  "HudTiles",                  0xD237,   4, false, std::nullopt},
    Field{FieldId::HudTiles,                  "HudTiles",                  0xD277,   4, false, std::nullopt},
    Field{FieldId::HudTiles,                  "HudTiles",                  0xD23D,   4, false, std::nullopt},
    Field{FieldId::HudTiles,                  "HudTiles",                  0xD27D,   4, false, std::nullopt},
    Field{FieldId::HudTiles,                  "HudTiles",                  0xD243,   4, false, std::nullopt},
    Field{FieldId::HudTiles,                  "HudTiles",                  0xD283,   4, false, std::nullopt},
    Field{FieldId::HudTiles,                  "HudTiles",                  0xD249,   4, false, std::nullopt},
    Field{FieldId::HudTiles,                  "HudTiles",                  0xD289,   4, false, std::nullopt},
    Field{FieldId::BossFlags,                 "BossFlags",                 0xE43B,   6, false, std::nullopt},
    Field{FieldId::MapStationFlags,           "MapStationFlags",           0xE51B,   5, false, std::nullopt},
};
// clang-format on

inline constexpr size_t kNumericFieldCount = static_cast<size_t>(std::ranges::count_if(
    kFieldMap, [](const Field& field) { return field.encoding.has_value(); }));

// The map's first rows are the plain numeric fields, each at the place of its id,
// so that a numeric field's row is found by its id alone; every field has a row.
consteval bool NumericFieldsLeadTheMap() {
    for (size_t i = 0; i < kFieldMap.size(); ++i) {
        bool numeric = i < kNumericFieldCount;
        if (kFieldMap[i].encoding.has_value() != numeric ||
            (numeric && static_cast<size_t>(kFieldMap[i].id) != i)) {
            return false;
        }
    }
    return true;
}
static_assert(NumericFieldsLeadTheMap(),
              "the plain numeric fields lead the map, in the order of their ids");

consteval bool EveryFieldHasARow() {
    for (size_t id = 0; id <= static_cast<size_t>(FieldId::MapStationFlags); ++id) {
        bool found = false;
        for (const Field& field : kFieldMap) {
            found = found || static_cast<size_t>(field.id) == id;
        }
        if (!found) {
            return false;
        }
    }
    return true;
}
static_assert(EveryFieldHasARow(), "every field has a row in the map");

// The plain numeric field; throws std::out_of_range for a feature field, which in a
// constant expression does not compile.
constexpr const Field& NumericField(FieldId id) {
    if (static_cast<size_t>(id) >= kNumericFieldCount) {
        throw std::out_of_range("no numeric field");
    }
    return kFieldMap[static_cast<size_t>(id)];
}

// The field's first row: a field of the status bar's tiles has several.
constexpr const Field& FirstRow(FieldId id) {
    for (const Field& field : kFieldMap) {
        if (field.id == id) {
            return field;
        }
    }
    throw std::out_of_range("no field");
}

// Whether a byte offset lies in any field of the map.
bool IsMappedOffset(uint32_t offset);

// The values of the nineteen plain numeric fields as last read from the file or
// last written to it, in the order of the field map. Words are signed 16-bit
// values, bytes 0..255. All 0 at start.
struct LoadedValues {
    std::array<int, kNumericFieldCount> values{};

    // A feature field has no value here: std::out_of_range.
    int& operator[](FieldId id) { return values.at(static_cast<size_t>(id)); }
    int operator[](FieldId id) const { return values.at(static_cast<size_t>(id)); }
};

}  // namespace quorvane
