#pragma once

#include <string_view>

#include "document/containers/state_format.h"

namespace quorvane {

// What a state that the bsnes program saves starts with.
inline constexpr std::string_view kBstFileSignature{"\x00\x00\x22\x5A", 4};

// A state that the bsnes program saves (a loose .bst, or an entry of its .bsz):
//   0   32-bit 0x5A220000 (the bytes 00 00 22 5A)
//   4   32-bit N, the length of the coded state
//   8   32-bit P, the length of the coded preview picture (0 when there is none)
//   12  N bytes: the bsnes v115 core's state, run-length coded
//   12 + N  P bytes: the preview, a 256 x 240 picture coded likewise in 16-bit words
// Saving codes the state again as bsnes does, writes its N, and keeps the preview as
// it was.
const StateFormat& BstFormat();

}  // namespace quorvane
