#pragma once

#include <cstdint>
#include <span>

#include "document/file_system.h"

namespace quorvane {

// RetroArch's chunked compression: "#RZIPv", a version byte and "#"; the chunk size
// (32 bits) and the total size of the content (64 bits), little-endian; then the
// chunks, each a 32-bit little-endian length and a zlib stream that inflates to one
// chunk of the content (the last may be shorter).
struct RzipSettings {
    uint8_t version = 1;
    uint32_t chunkSize = 0;
};

bool IsRzip(std::span<const uint8_t> file);

// Inflates every chunk into `content` (replacing what it held); a total size above
// `limit` fails before anything is allocated. A failure's reason is for the user.
IoStatus UnwrapRzip(std::span<const uint8_t> file, size_t limit, RzipSettings& settings,
                    Bytes& content);

// `content` in chunks of the same size, into `file` (replacing what it held).
bool WrapRzip(const RzipSettings& settings, std::span<const uint8_t> content, Bytes& file);

}  // namespace quorvane
