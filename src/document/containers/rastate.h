#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "document/file_system.h"

namespace quorvane {

// RetroArch's block container: "RASTATE" and a version byte, then blocks of a
// four-character id, a 32-bit little-endian payload length and the payload padded
// with zero bytes to a multiple of 8, up to an "END " block. The emulator core's
// own state is the payload of the "MEM " block; every other block (achievements,
// replay, ...) is kept as it is.
bool IsRastate(std::span<const uint8_t> content);

// Finds the core's state: [offset, offset + size) of `content`. A failure's reason
// is for the user.
IoStatus FindCoreState(std::span<const uint8_t> content, size_t& offset, size_t& size);

}  // namespace quorvane
