#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "document/file_system.h"
#include "support/state_containers.h"
#include "support/test_rom.h"

namespace quorvane::testing {

// Where each entry of an uncompressed mednafen state lies, by the tests' own walk:
// a 32-byte header with the total length at 20 and the preview's width and height
// at 24 and 28, the preview (3 bytes a pixel), then sections of a 32-byte name, a
// u32 size and a body of entries (u8 name length, the name, u32 size, data).
struct MednafenSpan {
    std::string section;
    std::string name;
    size_t data;
    size_t size;

    bool operator==(const MednafenSpan&) const = default;
};

inline std::vector<MednafenSpan> MednafenLayout(const Bytes& state) {
    if (state.size() < 32 || std::string(state.begin(), state.begin() + 8) != "MDFNSVST") {
        throw std::runtime_error("no mednafen state");
    }
    const size_t total = ReadLittle(state, 20, 4) & 0x7FFFFFFF;
    size_t at = 32 + 3 * ReadLittle(state, 24, 4) * ReadLittle(state, 28, 4);
    if (total != state.size()) {
        throw std::runtime_error("the total length is not the state's");
    }
    std::vector<MednafenSpan> entries;
    while (at < total) {
        std::string section(state.begin() + at, state.begin() + at + 32);
        section.resize(section.find('\0'));
        const size_t end = at + 36 + ReadLittle(state, at + 32, 4);
        for (at += 36; at < end;) {
            const size_t length = state.at(at);
            std::string name(state.begin() + at + 1, state.begin() + at + 1 + length);
            const size_t size = ReadLittle(state, at + 1 + length, 4);
            entries.push_back({section, name, at + 5 + length, size});
            at += 5 + length + size;
        }
        if (at != end) {
            throw std::runtime_error("a section's entries overrun it");
        }
    }
    return entries;
}

// Where the work RAM lies: module snes_faust's `WRAM` entry, or in module snes's
// `OmniCat` entry (a bsnes state of its own) 524 bytes in.
inline size_t MednafenWorkRamAt(const Bytes& state) {
    for (const MednafenSpan& entry : MednafenLayout(state)) {
        if (entry.section == "SNES" && entry.name == "WRAM" && entry.size == kRamSize) {
            return entry.data;
        }
        if (entry.section == "DATA" && entry.name == "OmniCat" && entry.size >= 524 + kRamSize) {
            return entry.data + 524;
        }
    }
    throw std::runtime_error("no work RAM");
}

// An ares v126 state of a cartridge with battery RAM and no coprocessor has a size
// fixed by the battery RAM's; the work RAM follows the header, the random
// generator's state, the battery RAM and the CPU's registers.
inline constexpr size_t kAresStateSize = 274140;

inline size_t AresWorkRamAt(const Bytes& state) {
    if (state.size() != kAresStateSize) {
        throw std::runtime_error("not an ares state of the test ROM");
    }
    return 0x28B + kRomBatteryRamSize;
}

}  // namespace quorvane::testing
