#pragma once

#include "document/containers/state_format.h"

namespace quorvane {

// A state of the bsnes-mercury v094 cores, as RetroArch keeps them (bare, or as the
// core's state in a RASTATE or RZIP file). No length field, no checksum:
//   0x000  "BST1" (32-bit 0x31545342)
//   0x004  32-bit serializer version, 27
//   0x008  the ROM's SHA-256 in hex, 64 characters
//   0x048  description, 512 bytes
//   0x248  profile name, 16 bytes padded with NUL: "Accuracy", "Balanced", "Performance"
//   0x258  the cartridge's battery RAM, S bytes
//   0x258 + S      system, CPU registers and counters, 10315 bytes
//   10915 + S      the work RAM
//   then the rest of the console, whose size depends on the profile alone.
// So the state's size is the profile's base size plus S, and S follows from it; the
// game's cartridge has 8 KiB.
const StateFormat& BsnesStateFormat();

// Whether `state` names one of bsnes's profiles where bsnes keeps it: a `BST1`
// state that does is bsnes's, whatever the bytes after its signature say.
bool NamesBsnesProfile(std::span<const uint8_t> state);

}  // namespace quorvane
