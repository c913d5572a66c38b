#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace quorvane::testing {

// The save state's layout as the game keeps it, written out by hand and on its own:
// the tests hold the editor to these rows and never to the editor's own tables, so
// that a slip in one of those shows as a failure instead of moving the expectation
// with it. Offsets count from the start of a ZSNES state; a bit is its weight in
// its byte.

// A check box that stands for one bit of a byte.
struct GoldenBit {
    std::string_view box;
    uint32_t offset;
    uint8_t bit;
};

// clang-format off
inline constexpr GoldenBit kGoldenItemBits[] = {
    // Items equipped: low byte 0x15B5, high byte 0x15B6.
    {"chkVariaSuitOn",       0x15B5, 0x01},
    {"chkSpringBallOn",      0x15B5, 0x02},
    {"chkMorphingBallOn",    0x15B5, 0x04},
    {"chkScrewAttackOn",     0x15B5, 0x08},
    {"chkGravitySuitOn",     0x15B5, 0x20},
    {"chkHighJumpBootsOn",   0x15B6, 0x01},
    {"chkSpaceJumpOn",       0x15B6, 0x02},
    {"chkBombOn",            0x15B6, 0x10},
    {"chkSpeedBoosterOn",    0x15B6, 0x20},
    {"chkHaveGrapple",       0x15B6, 0x40},
    {"chkHaveXRay",          0x15B6, 0x80},
    // Items collected: low byte 0x15B7, high byte 0x15B8. Grapple and X-Ray are
    // kept in the equipped byte alone.
    {"chkVariaSuitHave",     0x15B7, 0x01},
    {"chkSpringBallHave",    0x15B7, 0x02},
    {"chkMorphingBallHave",  0x15B7, 0x04},
    {"chkScrewAttackHave",   0x15B7, 0x08},
    {"chkGravitySuitHave",   0x15B7, 0x20},
    {"chkHighJumpBootsHave", 0x15B8, 0x01},
    {"chkSpaceJumpHave",     0x15B8, 0x02},
    {"chkBombHave",          0x15B8, 0x10},
    {"chkSpeedBoosterHave",  0x15B8, 0x20},
};

inline constexpr GoldenBit kGoldenBeamBits[] = {
    // Beams equipped: low byte 0x15B9.
    {"chkWaveOn",     0x15B9, 0x01},
    {"chkIceOn",      0x15B9, 0x02},
    {"chkSpazerOn",   0x15B9, 0x04},
    {"chkPlasmaOn",   0x15B9, 0x08},
    // Beams collected: low byte 0x15BB.
    {"chkWaveHave",   0x15BB, 0x01},
    {"chkIceHave",    0x15BB, 0x02},
    {"chkSpazerHave", 0x15BB, 0x04},
    {"chkPlasmaHave", 0x15BB, 0x08},
};

// One byte per area from 0xE43B: Crateria, Brinstar, Norfair, Wrecked Ship,
// Maridia, Tourain.
inline constexpr GoldenBit kGoldenBossBits[] = {
    {"chkKillKraid",        0xE43C, 0x01},
    {"chkKillSporeBoss",    0xE43C, 0x02},
    {"chkKillRidley",       0xE43D, 0x01},
    {"chkKillCrocmire",     0xE43D, 0x02},
    {"chkKillChozoStatue2", 0xE43D, 0x04},
    {"chkKillDraygon",      0xE43F, 0x01},
    {"chkKillBotwoon",      0xE43F, 0x02},
};
// clang-format on

// A check box that stands for a whole byte: checked on `value` alone, saved as
// `value` when checked and 0 when not.
struct GoldenByte {
    std::string_view box;
    uint32_t offset;
    uint8_t value;
};

// clang-format off
inline constexpr GoldenByte kGoldenEquipmentBytes[] = {
    {"chkChargeOn",                  0x15BA, 16},  // high byte of the equipped beams
    {"chkChargeHave",                0x15BC, 16},  // high byte of the collected beams
    {"chkReserveTankOn",             0x15D3, 1},
    {"chkMoonWalk",                  0x15F7, 1},
    {"chkWeaponOffWhenThroughDoors", 0x15FD, 1},
    {"chkHyperBeam",                 0x168A, 60},
};

inline constexpr GoldenByte kGoldenBossBytes[] = {
    {"chkKillChozoStatue1", 0xE43B, 1},  // Crateria
    {"chkKillPhantoon",     0xE43E, 1},  // Wrecked Ship
    {"chkKillMotherBrain",  0xE440, 2},  // Tourain
};
// clang-format on

// An option button of a group whose byte holds the chosen button's value.
struct GoldenChoice {
    std::string_view button;
    uint32_t offset;
    uint8_t value;
};

// clang-format off
inline constexpr GoldenChoice kGoldenChoices[] = {
    // The weapon selected on the status bar.
    {"optNoWeaponOn",       0x15E5, 0},
    {"optMissilesOn",       0x15E5, 1},
    {"optSuperMissilesOn",  0x15E5, 2},
    {"optPowerBombsOn",     0x15E5, 3},
    {"optGrappleBeamOn",    0x15E5, 4},
    {"optScannerOn",        0x15E5, 5},
    // The area the player is in.
    {"optCrateriaOnMap",    0x13B2, 0},
    {"optBrinstarOnMap",    0x13B2, 1},
    {"optNorfairOnMap",     0x13B2, 2},
    {"optWreckedShipOnMap", 0x13B2, 3},
    {"optMaridiaOnMap",     0x13B2, 4},
    {"optTourainOnMap",     0x13B2, 5},
};
// clang-format on

// Map bytes read as revealed when they hold 0xFF; a save only ever sets them.
inline constexpr uint8_t kGoldenRevealed = 0xFF;

// One station byte per area from 0xE51B; Tourain has none.
struct GoldenStation {
    std::string_view box;
    uint32_t offset;
};

// clang-format off
inline constexpr GoldenStation kGoldenStations[] = {
    {"chkSeeCrateria",    0xE51B},
    {"chkSeeBrinstar",    0xE51C},
    {"chkSeeNorfair",     0xE51D},
    {"chkSeeWreckedShip", 0xE51E},
    {"chkSeeMaridia",     0xE51F},
};
// clang-format on

// chkSeeCurrentMap: the current area's map, 218 bytes, 0x140A to 0x14E3.
inline constexpr uint32_t kGoldenExploredMap = 0x140A;
inline constexpr uint32_t kGoldenExploredMapSize = 218;

// The status bar's icons: runs of tile and attribute bytes, the lower row 0x40 bytes
// after the upper.
struct GoldenRun {
    uint32_t offset;
    uint32_t size;
};

// clang-format off
inline constexpr GoldenRun kGoldenHudTiles[] = {
    {0xD22F, 6}, {0xD26F, 6},  // missiles
    {0xD237, 4}, {0xD277, 4},  // super missiles
    {0xD23D, 4}, {0xD27D, 4},  // power bombs
    {0xD243, 4}, {0xD283, 4},  // grapple
    {0xD249, 4}, {0xD289, 4},  // X-ray
};
// clang-format on

// How a number field's bytes read in its box.
enum class GoldenEncoding {
    DecimalByte,  // unsigned, in decimal
    HexByte,      // the byte's hexadecimal digits: 0x42 reads "42"
    SignedWord,   // little-endian, signed, in decimal
};

// A number field: its box, bytes and form, and the largest value the box lets
// stand (0: none).
struct GoldenNumber {
    std::string_view box;
    uint32_t offset;
    uint32_t size;
    GoldenEncoding encoding;
    int limit;
};

// clang-format off
inline constexpr GoldenNumber kGoldenNumbers[] = {
    {"txtMapX",             0x13B4, 1, GoldenEncoding::DecimalByte, 255},
    {"txtMapY",             0x13B6, 1, GoldenEncoding::DecimalByte, 255},
    {"txtMilliSecondsLeft", 0x1558, 1, GoldenEncoding::HexByte,     0},
    {"txtSecondsLeft",      0x1559, 1, GoldenEncoding::HexByte,     0},
    {"txtMinutesLeft",      0x155A, 1, GoldenEncoding::HexByte,     0},
    {"txtEnergy",           0x15D5, 2, GoldenEncoding::SignedWord,  1499},
    {"txtMaxEnergy",        0x15D7, 2, GoldenEncoding::SignedWord,  1499},
    {"txtMissiles",         0x15D9, 2, GoldenEncoding::SignedWord,  0},
    {"txtMaxMissiles",      0x15DB, 2, GoldenEncoding::SignedWord,  0},
    {"txtSuperMissiles",    0x15DD, 1, GoldenEncoding::DecimalByte, 0},
    {"txtMaxSuperMissiles", 0x15DF, 1, GoldenEncoding::DecimalByte, 0},
    {"txtPowerBombs",       0x15E1, 1, GoldenEncoding::DecimalByte, 0},
    {"txtMaxPowerBombs",    0x15E3, 1, GoldenEncoding::DecimalByte, 0},
    {"txtReserveTank",      0x15E7, 2, GoldenEncoding::SignedWord,  400},
    {"txtMaxReserveTank",   0x15E9, 2, GoldenEncoding::SignedWord,  400},
    {"txtMilliseconds",     0x15ED, 1, GoldenEncoding::DecimalByte, 59},
    {"txtSeconds",          0x15EF, 1, GoldenEncoding::DecimalByte, 59},
    {"txtMinutes",          0x15F1, 1, GoldenEncoding::DecimalByte, 59},
    {"txtHours",            0x15F3, 1, GoldenEncoding::DecimalByte, 0},
};
// clang-format on

// The end of the last number field: a save of a shorter file grows it to here.
inline constexpr size_t kGoldenNumbersEnd = 0x15F4;

// Whether a byte belongs to any field above.
inline bool IsGoldenOffset(uint32_t offset) {
    auto in = [offset](uint32_t start, uint32_t size) {
        return offset >= start && offset < start + size;
    };
    for (const auto& table :
         {std::span<const GoldenBit>(kGoldenItemBits), std::span<const GoldenBit>(kGoldenBeamBits),
          std::span<const GoldenBit>(kGoldenBossBits)}) {
        for (const GoldenBit& row : table) {
            if (in(row.offset, 1)) {
                return true;
            }
        }
    }
    for (const auto& table : {std::span<const GoldenByte>(kGoldenEquipmentBytes),
                              std::span<const GoldenByte>(kGoldenBossBytes)}) {
        for (const GoldenByte& row : table) {
            if (in(row.offset, 1)) {
                return true;
            }
        }
    }
    for (const GoldenChoice& row : kGoldenChoices) {
        if (in(row.offset, 1)) {
            return true;
        }
    }
    for (const GoldenStation& row : kGoldenStations) {
        if (in(row.offset, 1)) {
            return true;
        }
    }
    for (const GoldenRun& run : kGoldenHudTiles) {
        if (in(run.offset, run.size)) {
            return true;
        }
    }
    for (const GoldenNumber& number : kGoldenNumbers) {
        if (in(number.offset, number.size)) {
            return true;
        }
    }
    return in(kGoldenExploredMap, kGoldenExploredMapSize);
}

}  // namespace quorvane::testing
