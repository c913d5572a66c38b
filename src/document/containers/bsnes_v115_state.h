#pragma once

#include "document/containers/state_format.h"

namespace quorvane {

// A state of bsnes v115, the same bytes from its libretro core (bare, or as the
// core's state in a RASTATE or RZIP file) and inside the bsnes program's .bst:
//   0x000  "BST1" (32-bit 0x31545342)
//   0x004  32-bit size of the whole state
//   0x008  version text, 16 bytes padded with NUL: "115.1"
//   0x018  description, 512 bytes
//   0x218  synchronize flag, 1 byte
//   0x219  fast-PPU flag: 1 with the fast PPU, 0 with the accurate one
//   0x21A  random generator, the cartridge's battery RAM (S bytes), CPU registers,
//          thread and counters: S + 106 bytes
//   0x284 + S      the work RAM
//   then the rest of the console, whose size depends on the PPU and coprocessors.
// The emulator refuses a state whose size field or version text differs from its
// own, so both are the signature; the work RAM's place depends on S alone, which the
// size gives for a cartridge without coprocessors.
const StateFormat& BsnesV115StateFormat();

}  // namespace quorvane
