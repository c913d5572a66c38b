#pragma once

#include <string_view>

#include "document/containers/state_format.h"

namespace quorvane {

// What a file of RetroArch's chunked compression starts with.
inline constexpr std::string_view kRzipSignature = "#RZIPv";

// RetroArch's chunked compression: "#RZIPv", a version byte and "#"; the chunk size
// (32 bits) and the total size of the content (64 bits), little-endian; then the
// chunks, each a 32-bit little-endian length and a zlib stream that inflates to one
// chunk of the content (the last may be shorter). Packing keeps the version and the
// chunk size. RetroArch compresses battery saves this way too: not every such file
// is a state.
const StateFormat& RzipFormat();

}  // namespace quorvane
