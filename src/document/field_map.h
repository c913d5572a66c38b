#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "document/encodings.h"

namespace quorvane {

// Every byte of a save state that the editor reads or writes. Offsets are 0-based
// from the start of the file; words are little-endian. No byte outside these spans
// is ever read or written.
struct Field {
    std::string_view name;
    uint32_t offset;
    uint32_t width;  // bytes
    bool isSigned;
    // The plain numeric fields have a text form and a text box; feature fields are
    // decoded and encoded by the rules of their subsystem.
    std::optional<Encoding> encoding;
    std::string_view textBox;
};

// clang-format off
inline constexpr std::array kFieldMap = {
    // The nineteen plain numeric fields.
    Field{"MapX",             0x13B4, 1, false, Encoding::DecimalByte, "txtMapX"},
    Field{"MapY",             0x13B6, 1, false, Encoding::DecimalByte, "txtMapY"},
    Field{"MillisecondsLeft", 0x1558, 1, false, Encoding::HexByte,     "txtMilliSecondsLeft"},
    Field{"SecondsLeft",      0x1559, 1, false, Encoding::HexByte,     "txtSecondsLeft"},
    Field{"MinutesLeft",      0x155A, 1, false, Encoding::HexByte,     "txtMinutesLeft"},
    Field{"Energy",           0x15D5, 2, true,  Encoding::DecimalWord, "txtEnergy"},
    Field{"MaxEnergy",        0x15D7, 2, true,  Encoding::DecimalWord, "txtMaxEnergy"},
    Field{"Missiles",         0x15D9, 2, true,  Encoding::DecimalWord, "txtMissiles"},
    Field{"MaxMissiles",      0x15DB, 2, true,  Encoding::DecimalWord, "txtMaxMissiles"},
    Field{"SuperMissiles",    0x15DD, 1, false, Encoding::DecimalByte, "txtSuperMissiles"},
    Field{"MaxSuperMissiles", 0x15DF, 1, false, Encoding::DecimalByte, "txtMaxSuperMissiles"},
    Field{"PowerBombs",       0x15E1, 1, false, Encoding::DecimalByte, "txtPowerBombs"},
    Field{"MaxPowerBombs",    0x15E3, 1, false, Encoding::DecimalByte, "txtMaxPowerBombs"},
    Field{"ReserveTank",      0x15E7, 2, true,  Encoding::DecimalWord, "txtReserveTank"},
    Field{"MaxReserveTank",   0x15E9, 2, true,  Encoding::DecimalWord, "txtMaxReserveTank"},
    Field{"Milliseconds",     0x15ED, 1, false, Encoding::DecimalByte, "txtMilliseconds"},
    Field{"Seconds",          0x15EF, 1, false, Encoding::DecimalByte, "txtSeconds"},
    Field{"Minutes",          0x15F1, 1, false, Encoding::DecimalByte, "txtMinutes"},
    Field{"Hours",            0x15F3, 1, false, Encoding::DecimalByte, "txtHours"},
    // Feature fields; the bytes between the status-bar runs are not part of them.
    Field{"CurrentArea",               0x13B2,   1, false, std::nullopt, ""},
    Field{"CurrentMapExplored",        0x140A, 218, false, std::nullopt, ""},
    Field{"EquippedItems",             0x15B5,   2, false, std::nullopt, ""},
    Field{"CollectedItems",            0x15B7,   2, false, std::nullopt, ""},
    Field{"EquippedBeams",             0x15B9,   2, false, std::nullopt, ""},
    Field{"CollectedBeams",            0x15BB,   2, false, std::nullopt, ""},
    Field{"ReserveTankMode",           0x15D3,   1, false, std::nullopt, ""},
    Field{"HudSelection",              0x15E5,   1, false, std::nullopt, ""},
    Field{"MoonWalk",                  0x15F7,   1, false, std::nullopt, ""},
    Field{"WeaponOffWhenThroughDoors", 0x15FD,   1, false, std::nullopt, ""},
    Field{"HyperBeam",                 0x168A,   1, false, std::nullopt, ""},
    Field{"HudTiles",                  0xD22F,   6, false, std::nullopt, ""},
    Field{"HudTiles",                  0xD26F,   6, false, std::nullopt, ""},
    Field{"HudTiles",                  0xD237,   4, false, std::nullopt, ""},
    Field{"HudTiles",                  0xD277,   4, false, std::nullopt, ""},
    Field{"HudTiles",                  0xD23D,   4, false, std::nullopt, ""},
    Field{"HudTiles",                  0xD27D,   4, false, std::nullopt, ""},
    Field{"HudTiles",                  0xD243,   4, false, std::nullopt, ""},
    Field{"HudTiles",                  0xD283,   4, false, std::nullopt, ""},
    Field{"HudTiles",                  0xD249,   4, false, std::nullopt, ""},
    Field{"HudTiles",                  0xD289,   4, false, std::nullopt, ""},
    Field{"BossFlags",                 0xE43B,   6, false, std::nullopt, ""},
    Field{"MapStationFlags",           0xE51B,   5, false, std::nullopt, ""},
};
// clang-format on

inline constexpr size_t kNumericFieldCount = 19;

// The plain numeric field of this name; throws std::out_of_range for any other name.
const Field& NumericField(std::string_view name);
size_t NumericFieldIndex(std::string_view name);

// Whether a byte offset lies in any field of the map.
bool IsMappedOffset(uint32_t offset);

// The values of the nineteen plain numeric fields as last read from the file or
// last written to it, in the order of the field map. Words are signed 16-bit
// values, bytes 0..255. All 0 at start.
struct LoadedValues {
    std::array<int, kNumericFieldCount> values{};

    int& operator[](std::string_view name) { return values[NumericFieldIndex(name)]; }
    int operator[](std::string_view name) const { return values[NumericFieldIndex(name)]; }
};

}  // namespace quorvane
