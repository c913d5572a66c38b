#pragma once

#include <string_view>

#include "document/containers/state_format.h"

namespace quorvane {

// What a state of ares starts with.
inline constexpr std::string_view kAresStateSignature = "BST1";

// A state of ares v126 (".bs1" ... ".bs9"): no compression, no length field, no
// checksum:
//   0x000  "BST1" (32-bit 0x31545342)
//   0x004  synchronize flag, 1 byte
//   0x005  version string, 16 bytes padded with NUL: "125", which ares requires exactly
//   0x015  description, 512 bytes
//   0x215  random generator state, 20 bytes
//   0x229  the cartridge's battery RAM, S bytes
//   0x229 + S      CPU registers and counters, 0x62 bytes
//   0x28B + S      the work RAM
//   then the rest of the console, of a fixed size for a cartridge without a coprocessor.
// So the state's size is a base size plus S, and S follows from it; the game's
// cartridge has 8 KiB.
const StateFormat& AresStateFormat();

}  // namespace quorvane
