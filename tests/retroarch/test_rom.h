#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "document/file_system.h"

namespace quorvane::testing {

// A 32 KiB LoROM that stores bytes into work RAM and then loops, with a cartridge
// that declares 8 KiB of battery RAM. `writes` are pairs of a work-RAM address and
// the byte stored there.
inline Bytes BuildTestRom(const std::vector<std::pair<uint32_t, uint8_t>>& writes) {
    Bytes rom(0x8000, 0xFF);
    // SEI; CLC; XCE (native mode); SEP #$20 (8-bit accumulator).
    Bytes code = {0x78, 0x18, 0xFB, 0xE2, 0x20};
    for (const auto& [address, value] : writes) {
        // LDA #value; STA long $7E0000 + address (bank 7F for the upper 64 KiB).
        const uint32_t bus = 0x7E0000 + address;
        code.insert(code.end(),
                    {0xA9, value, 0x8F, static_cast<uint8_t>(bus & 0xFF),
                     static_cast<uint8_t>((bus >> 8) & 0xFF), static_cast<uint8_t>(bus >> 16)});
    }
    // BRA to itself.
    code.insert(code.end(), {0x80, 0xFE});
    std::copy(code.begin(), code.end(), rom.begin());

    const char title[] = "QUORVANE TEST ROM    ";  // 21 characters
    std::copy(title, title + 21, rom.begin() + 0x7FC0);
    rom[0x7FD5] = 0x20;  // LoROM
    rom[0x7FD6] = 0x02;  // ROM and battery RAM
    rom[0x7FD7] = 0x05;  // 32 KiB
    rom[0x7FD8] = 0x03;  // 8 KiB of battery RAM
    rom[0x7FD9] = 0x01;
    rom[0x7FDA] = 0x00;
    rom[0x7FDB] = 0x00;
    // The reset vectors of both modes point at the code, at $8000.
    for (size_t vector : {size_t{0x7FFC}, size_t{0x7FEA}}) {
        rom[vector] = 0x00;
        rom[vector + 1] = 0x80;
    }
    // The checksum and its complement, summed with the complement's bytes as FF FF 00 00.
    rom[0x7FDC] = 0xFF;
    rom[0x7FDD] = 0xFF;
    rom[0x7FDE] = 0x00;
    rom[0x7FDF] = 0x00;
    uint16_t sum = 0;
    for (uint8_t byte : rom) {
        sum = static_cast<uint16_t>(sum + byte);
    }
    const auto complement = static_cast<uint16_t>(sum ^ 0xFFFF);
    rom[0x7FDC] = static_cast<uint8_t>(complement & 0xFF);
    rom[0x7FDD] = static_cast<uint8_t>(complement >> 8);
    rom[0x7FDE] = static_cast<uint8_t>(sum & 0xFF);
    rom[0x7FDF] = static_cast<uint8_t>(sum >> 8);
    return rom;
}

}  // namespace quorvane::testing
