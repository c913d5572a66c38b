#pragma once

#include <string_view>

#include "document/containers/state_format.h"

namespace quorvane {

// What a state of mednafen starts with, uncompressed.
inline constexpr std::string_view kMednafenStateSignature = "MDFNSVST";

// A state of mednafen 1.29's SNES modules (".mc0" ... ".mc9"), uncompressed; most
// come gzip-compressed around it.
//   0x00  "MDFNSVST"
//   0x08  64-bit save time
//   0x10  32-bit version
//   0x14  32-bit total length of the state, this header included; bit 31 set means
//         the variables are big-endian
//   0x18  32-bit preview width, 0x1C 32-bit preview height
//   0x20  the preview image, 3 bytes a pixel
// Then sections up to the total length: a 32-byte name padded with NUL, a 32-bit
// body size and the body: a run of entries, each an 8-bit name length, the name, a
// 32-bit data size and the data. The work RAM is the "WRAM" entry of the "SNES"
// section (module snes_faust), or lies 524 bytes into the "OmniCat" entry of the
// "DATA" section (module snes: an older bsnes state, "BST1" and version 4).
const StateFormat& MednafenStateFormat();

}  // namespace quorvane
