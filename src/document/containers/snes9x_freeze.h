#pragma once

#include <string_view>

#include "document/containers/state_format.h"

namespace quorvane {

// What a freeze file starts with, today and in older versions of Snes9x.
inline constexpr std::string_view kSnes9xFreezeSignature = "#!s9xsnp:";
inline constexpr std::string_view kSnes9xOlderFreezeSignature = "#!snes9x:";

// A Snes9x freeze file, uncompressed: "#!s9xsnp:" (older: "#!snes9x:"), four version
// digits and a line feed, then blocks: a three-character name, ':', the payload
// length as six decimal digits, ':', the payload. A payload too long for six digits
// has "--" in place of the first two and its length as a 32-bit big-endian number
// in place of the last four. The block "RAM" is the work RAM, address 0 first.
const StateFormat& Snes9xFreezeFormat();

}  // namespace quorvane
