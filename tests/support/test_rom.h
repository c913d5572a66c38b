#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "document/file_system.h"
#include "document/save_state_file.h"

namespace quorvane::testing {

// A homebrew cartridge for the emulators to run: a 32 KiB LoROM whose code writes
// known values into the editor's fields in work RAM and then loops, so that a state
// an emulator saves of it holds values the tests know.

inline constexpr size_t kTestRomSize = 0x8000;
// Where the cartridge header lies in a LoROM image, and its fields.
inline constexpr size_t kRomHeader = 0x7FC0;
inline constexpr std::string_view kRomTitle = "QUORVANE TEST ROM    ";
inline constexpr size_t kRomMapMode = 0x7FD5;
inline constexpr size_t kRomCartridgeType = 0x7FD6;
inline constexpr size_t kRomSizeCode = 0x7FD7;
inline constexpr size_t kRomBatteryRamCode = 0x7FD8;
inline constexpr size_t kRomCountry = 0x7FD9;
inline constexpr size_t kRomComplement = 0x7FDC;
inline constexpr size_t kRomChecksum = 0x7FDE;
inline constexpr size_t kRomResetVector = 0x7FFC;
// The battery RAM the header declares: 1 KiB << 3.
inline constexpr size_t kRomBatteryRamSize = 0x2000;

// 65816 opcodes the code uses.
inline constexpr uint8_t kSei = 0x78;
inline constexpr uint8_t kClc = 0x18;
inline constexpr uint8_t kXce = 0xFB;
inline constexpr uint8_t kSep = 0xE2;
inline constexpr uint8_t kLdaImmediate = 0xA9;
inline constexpr uint8_t kStaLong = 0x8F;
inline constexpr uint8_t kBra = 0x80;
inline constexpr uint8_t kRti = 0x40;
// The code's start, after SEI, CLC, XCE, SEP #$20: then one LDA/STA pair per write.
inline constexpr size_t kRomPrologue = 5;
inline constexpr size_t kRomPairSize = 6;

// Bytes the code writes from an offset of the field map on: the editor reads them
// at that offset, the console holds them at work RAM offset - kWorkRamOffset.
struct RomRun {
    uint32_t fileOffset;
    std::vector<uint8_t> bytes;
};

// Values a player could have: each a valid value for its boxes, and distinct
// enough that a byte read from the wrong place does not match by chance.
inline const std::vector<RomRun>& TestRomRuns() {
    // clang-format off
    static const std::vector<RomRun> runs = {
        {0x13B2, {0x02}},                    // CurrentArea
        {0x13B4, {23}},                      // MapX
        {0x13B6, {11}},                      // MapY
        {0x1558, {0x42, 0x37, 0x03}},        // MillisecondsLeft, SecondsLeft, MinutesLeft
        {0x15B5, {0x05, 0x31}},              // EquippedItems
        {0x15B7, {0x25, 0x33}},              // CollectedItems
        {0x15B9, {0x09, 0x10}},              // EquippedBeams
        {0x15BB, {0x0B, 0x10}},              // CollectedBeams
        {0x15D3, {0x01}},                    // ReserveTankMode
        {0x15D5, {0xD2, 0x04}},              // Energy 1234
        {0x15D7, {0xDB, 0x05}},              // MaxEnergy 1499
        {0x15D9, {0x87, 0x00}},              // Missiles 135
        {0x15DB, {0xE6, 0x00}},              // MaxMissiles 230
        {0x15DD, {17}},                      // SuperMissiles
        {0x15DF, {40}},                      // MaxSuperMissiles
        {0x15E1, {9}},                       // PowerBombs
        {0x15E3, {25}},                      // MaxPowerBombs
        {0x15E5, {0x02}},                    // HudSelection: super missiles
        {0x15E7, {0x96, 0x00}},              // ReserveTank 150
        {0x15E9, {0x2C, 0x01}},              // MaxReserveTank 300
        {0x15ED, {48}},                      // Milliseconds
        {0x15EF, {59}},                      // Seconds
        {0x15F1, {31}},                      // Minutes
        {0x15F3, {7}},                       // Hours
        {0x15F7, {0x01}},                    // MoonWalk
        // HudTiles: the missile icon shown and on, each entry a tile and attribute.
        {0xD22F, {0x4B, 0x30, 0x49, 0x30, 0x4B, 0x70}},
        {0xD26F, {0x4C, 0x30, 0x4A, 0x30, 0x4C, 0x70}},
        // The super missile icon's own picture, on.
        {0xD237, {0x34, 0x30, 0x34, 0x70}},
        {0xD277, {0x35, 0x30, 0x35, 0x70}},
        // The power bomb icon's own picture, off.
        {0xD23D, {0x36, 0x34, 0x36, 0x74}},
        {0xD27D, {0x37, 0x34, 0x37, 0x74}},
        // The grapple icon: no picture.
        {0xD243, {0x0F, 0x2C, 0x0F, 0x2C}},
        {0xD283, {0x0F, 0x2C, 0x0F, 0x2C}},
        // The X-ray icon's own picture, on.
        {0xD249, {0x3A, 0x30, 0x3A, 0x70}},
        {0xD289, {0x3B, 0x30, 0x3B, 0x70}},
        // BossFlags, one byte per area.
        {0xE43B, {0x01, 0x03, 0x05, 0x00, 0x02, 0x00}},
        // MapStationFlags: the first and third areas' stations visited.
        {0xE51B, {0xFF, 0x00, 0xFF, 0x00, 0x00}},
    };
    // clang-format on
    return runs;
}

// What the window shows of a state of the ROM: a text box's text, or a check box's
// or option button's value.
struct RomShown {
    std::string_view control;
    std::string_view text;
    int value = 0;
};

inline const std::vector<RomShown>& TestRomShown() {
    // clang-format off
    static const std::vector<RomShown> shown = {
        {"txtMapX", "23"},
        {"txtMapY", "11"},
        {"txtMilliSecondsLeft", "42"},
        {"txtSecondsLeft", "37"},
        {"txtMinutesLeft", "3"},
        {"txtEnergy", "1234"},
        {"txtMaxEnergy", "1499"},
        {"txtMissiles", "135"},
        {"txtMaxMissiles", "230"},
        {"txtSuperMissiles", "17"},
        {"txtMaxSuperMissiles", "40"},
        {"txtPowerBombs", "9"},
        {"txtMaxPowerBombs", "25"},
        {"txtReserveTank", "150"},
        {"txtMaxReserveTank", "300"},
        {"txtMilliseconds", "48"},
        {"txtSeconds", "59"},
        {"txtMinutes", "31"},
        {"txtHours", "7"},
        {"chkVariaSuitHave", "", 1},
        {"chkSpringBallHave", "", 0},
        {"chkSpeedBoosterHave", "", 1},
        {"chkVariaSuitOn", "", 1},
        {"chkGravitySuitOn", "", 0},
        {"chkPlasmaOn", "", 1},
        {"chkSpazerOn", "", 0},
        {"chkChargeOn", "", 1},
        {"chkKillChozoStatue1", "", 1},
        {"chkKillKraid", "", 1},
        {"chkKillRidley", "", 1},
        {"chkKillCrocmire", "", 0},
        {"chkKillPhantoon", "", 0},
        {"chkKillBotwoon", "", 1},
        {"chkReserveTankOn", "", 1},
        {"chkMoonWalk", "", 1},
        {"optSuperMissilesOn", "", 1},
        {"optNorfairOnMap", "", 1},
        {"chkSeeCrateria", "", 1},
        {"chkSeeBrinstar", "", 0},
        {"chkSeeNorfair", "", 1},
        {"chkMissileShow", "", 1},
        {"chkMissileShowOn", "", 1},
        {"optPowerBombPicPowerBomb", "", 1},
        {"chkPowerBombShowOn", "", 0},
        {"optGrapplePicNone", "", 1},
        {"optXRayPicXRay", "", 1},
        {"chkXRayShowOn", "", 1},
    };
    // clang-format on
    return shown;
}

// One byte the code writes: a work RAM address (0..0x1FFFF) and its value.
struct RomWrite {
    uint32_t address;
    uint8_t value;
};

inline std::vector<RomWrite> TestRomWrites() {
    std::vector<RomWrite> writes;
    for (const RomRun& run : TestRomRuns()) {
        for (size_t i = 0; i < run.bytes.size(); ++i) {
            writes.push_back(
                {static_cast<uint32_t>(run.fileOffset - kWorkRamOffset + i), run.bytes[i]});
        }
    }
    return writes;
}

inline uint16_t RomWord(const Bytes& rom, size_t at) {
    return static_cast<uint16_t>(rom.at(at) | rom.at(at + 1) << 8);
}

inline void PutRomWord(Bytes& rom, size_t at, uint16_t value) {
    rom.at(at) = static_cast<uint8_t>(value);
    rom.at(at + 1) = static_cast<uint8_t>(value >> 8);
}

// The cartridge image. The code starts at $00:8000 (file offset 0); every other
// vector points at an RTI, though with interrupts off none is taken.
inline Bytes TestRom() {
    Bytes rom(kTestRomSize, 0xFF);
    Bytes code = {kSei, kClc, kXce, kSep, 0x20};
    for (const RomWrite& write : TestRomWrites()) {
        // The work RAM is banks $7E and $7F.
        const uint8_t bank = static_cast<uint8_t>(0x7E + (write.address >> 16));
        code.insert(code.end(),
                    {kLdaImmediate, write.value, kStaLong, static_cast<uint8_t>(write.address),
                     static_cast<uint8_t>(write.address >> 8), bank});
    }
    // An endless loop: branch to itself.
    code.insert(code.end(), {kBra, 0xFE});
    const uint16_t rti = static_cast<uint16_t>(0x8000 + code.size());
    code.push_back(kRti);
    std::copy(code.begin(), code.end(), rom.begin());

    std::copy(kRomTitle.begin(), kRomTitle.end(), rom.begin() + kRomHeader);
    rom[kRomMapMode] = 0x20;
    rom[kRomCartridgeType] = 0x02;
    rom[kRomSizeCode] = 0x05;
    rom[kRomBatteryRamCode] = 0x03;
    rom[kRomCountry] = 0x01;
    rom[0x7FDA] = 0x00;  // developer
    rom[0x7FDB] = 0x00;  // version
    // Native-mode vectors COP, BRK, ABORT, NMI, (unused), IRQ; emulation-mode COP,
    // (unused), ABORT, NMI, RESET, IRQ/BRK.
    for (size_t vector = 0x7FE4; vector < 0x7FF0; vector += 2) {
        PutRomWord(rom, vector, rti);
    }
    for (size_t vector = 0x7FF4; vector < 0x8000; vector += 2) {
        PutRomWord(rom, vector, rti);
    }
    PutRomWord(rom, kRomResetVector, 0x8000);

    // The checksum is the sum of every byte with checksum and complement already in
    // place; any valid pair adds the same 0x1FE to it, so sum over 0x0000 / 0xFFFF.
    PutRomWord(rom, kRomComplement, 0xFFFF);
    PutRomWord(rom, kRomChecksum, 0x0000);
    uint16_t sum = 0;
    for (uint8_t byte : rom) {
        sum = static_cast<uint16_t>(sum + byte);
    }
    PutRomWord(rom, kRomChecksum, sum);
    PutRomWord(rom, kRomComplement, static_cast<uint16_t>(~sum));
    return rom;
}

}  // namespace quorvane::testing
