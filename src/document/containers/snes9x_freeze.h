#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "document/file_system.h"

namespace quorvane {

// The console's work RAM, whole, as every container carries it.
inline constexpr size_t kWorkRamSize = 0x20000;

// A Snes9x freeze file, uncompressed: "#!s9xsnp:" (older: "#!snes9x:"), four version
// digits and a line feed, then blocks: a three-character name, ':', the payload
// length as six decimal digits, ':', the payload. A payload too long for six digits
// has "--" in place of the first two and its length as a 32-bit big-endian number
// in place of the last four. The block "RAM" is the work RAM, address 0 first.
bool IsFreezeFile(std::span<const uint8_t> content);

// Finds the work RAM: its kWorkRamSize bytes start at `offset` of `content`. A
// failure's reason is for the user.
IoStatus FindWorkRam(std::span<const uint8_t> content, size_t& offset);

}  // namespace quorvane
