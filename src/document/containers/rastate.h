#pragma once

#include <string_view>

#include "document/containers/state_format.h"

namespace quorvane {

// What RetroArch's block container starts with.
inline constexpr std::string_view kRastateSignature = "RASTATE";

// RetroArch's block container: "RASTATE" and a version byte, then blocks of a
// four-character id, a 32-bit little-endian payload length and the payload padded
// with zero bytes to a multiple of 8, up to an "END " block. The emulator core's
// own state is the payload of the "MEM " block; every other block (achievements,
// replay, ...) is kept as it is.
const StateFormat& RastateFormat();

}  // namespace quorvane
