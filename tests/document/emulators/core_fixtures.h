#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

#include "document/file_system.h"
#include "support/state_containers.h"
#include "support/temp_folder.h"
#include "support/test_rom.h"

namespace quorvane::testing {

// A state that a libretro core built from its public repository saved of the test
// ROM, bare or in RetroArch's containers (fixtures/README.md says how). A large
// state is kept gzip-compressed (`.gz`) and unpacked by the test; the emulator
// wrote what is inside.
struct CoreFixture {
    std::string_view name;
    std::string_view file;
    // The core that wrote it, in the emulators' folder; empty where the core was
    // built for another processor than the tests'.
    std::string_view library;
    // Where the work RAM lies: in the file once RetroArch's compression is undone, and
    // in the core's state alone.
    size_t ramAt;
    size_t coreRamAt;
    // Snes9x 2010 loads no cartridge that declares less than 128 KiB of ROM: it ran
    // a copy of the test ROM whose size code says so.
    bool largerRomSize = false;
    // The name's end that the emulator gives such a file: RetroArch names every state
    // of a game `.state`, whether bare, in RASTATE or in RZIP.
    std::string_view extension = ".state";
};

inline void PrintTo(const CoreFixture& fixture, std::ostream* out) {
    *out << fixture.file;
}

// Written out from the states themselves: bsnes v115 keeps the work RAM after its
// header, random generator, battery RAM and CPU registers (0x284 + 8 KiB); RetroArch's
// RASTATE puts 16 bytes of its own before the core's state; Snes9x 2005 dumps its
// structures, whose size depends on the processor's pointers; Snes9x 2010's `RAM`
// block follows the CPU, PPU, DMA and video RAM blocks. The bsnes program's `.bst`
// holds the core's state run-length coded: the work RAM is where the core's is once
// decoded.
inline const CoreFixture kCoreFixtures[] = {
    {"Bsnes115Bare", "bsnes-v115.state.gz", "bsnes_libretro.so", 0x2284, 0x2284},
    {"Bsnes115Rastate", "bsnes-v115-retroarch-rastate.state.gz", "bsnes_libretro.so", 0x2294,
     0x2284},
    {"Bsnes115Rzip", "bsnes-v115-retroarch-rzip.state", "bsnes_libretro.so", 0x2294, 0x2284},
    {"Snes9x2005", "snes9x2005.state.gz", "snes9x2005_libretro.so", 0x10C4C, 0x10C4C},
    {"Snes9x2005Plus", "snes9x2005-plus.state.gz", "snes9x2005_plus_libretro.so", 0x10C4C, 0x10C4C},
    {"Snes9x2010", "snes9x2010.state.gz", "snes9x2010_libretro.so", 0x10B89, 0x10B89, true},
    {"Snes9x2005Armhf", "snes9x2005-armhf.state.gz", "", 0x10C10, 0x10C10},
    {"Snes9x2005PlusArmhf", "snes9x2005-plus-armhf.state.gz", "", 0x10C10, 0x10C10},
    {"BsnesProgramBst", "bsnes-program-slot1.bst", "bsnes_libretro.so", 0x2284, 0x2284, false,
     ".bst"},
};

// The fixture's bytes as the emulator wrote them.
inline Bytes CoreFixtureState(const CoreFixture& fixture) {
    const Bytes stored = ReadFile(QUORVANE_EMULATOR_FIXTURES "/" + std::string(fixture.file));
    return fixture.file.ends_with(".gz") ? Decompress(stored) : stored;
}

// The name a player's file has.
inline std::string CoreFixtureName(const CoreFixture& fixture) {
    return std::string(fixture.name) + std::string(fixture.extension);
}

// The ROM the core ran.
inline Bytes CoreFixtureRom(const CoreFixture& fixture) {
    Bytes rom = TestRom();
    if (fixture.largerRomSize) {
        rom[kRomSizeCode] = 0x07;
    }
    return rom;
}

}  // namespace quorvane::testing
