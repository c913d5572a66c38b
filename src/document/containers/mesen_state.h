#pragma once

#include <string_view>

#include "document/containers/state_format.h"

namespace quorvane {

// What a state of Mesen 2 starts with.
inline constexpr std::string_view kMesenFileSignature = "MSS";

// A state of Mesen 2 (.mss), file format version 4:
//   0   "MSS"
//   3   32-bit emulator version, kept as it is: Mesen loads no state of a later one
//   7   32-bit file format version, 4
//   11  32-bit console, 0 for the game's
//   15  32-bit picture size, width, height, scale, and C: the picture's compressed size
//   35  C bytes: the picture, a zlib stream
//   then a 32-bit length n and the ROM's file name, n bytes
//   then 1 byte: 1, the state is compressed
//   then 32-bit U, the state's size, and 32-bit Z, its compressed size
//   then Z bytes: the state, a zlib stream
// Everything up to the state is kept as it is; saving deflates the state again and
// writes its sizes.
const StateFormat& MesenFileFormat();

// The state inside a Mesen 2 file: records of a NUL-terminated name, a 32-bit size
// and that many bytes, in the order the console writes them. The work RAM is the
// record "memoryManager.workRam"; a state that holds two is refused. Nothing else
// tells such a state, so it is read only inside a container.
const StateFormat& MesenStateFormat();

}  // namespace quorvane
