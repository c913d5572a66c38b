#pragma once

#include <cstdint>
#include <vector>

namespace quorvane::testing {

// Every byte that the equipment and boss rules read and write.
inline std::vector<uint32_t> EquipmentAndBossBytes() {
    return {0x15B5, 0x15B6, 0x15B7, 0x15B8, 0x15B9, 0x15BA, 0x15BB, 0x15BC, 0x15D3, 0x15E5,
            0x15F7, 0x15FD, 0x168A, 0xE43B, 0xE43C, 0xE43D, 0xE43E, 0xE43F, 0xE440};
}

// A file size that holds every field, small enough for thousands of runs.
inline constexpr size_t kCompactSize = 0xE600;

}  // namespace quorvane::testing
