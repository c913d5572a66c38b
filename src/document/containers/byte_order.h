/*
 * Reads, writes and appends unsigned little-endian numbers of up to 8 bytes and tests byte
 * prefixes for the container headers. Only StartsWith checks the length of its input.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "document/file_system.h"

namespace quorvane {

// Little-endian numbers of the container headers; the caller has checked that the
// bytes are there.
inline uint64_t ReadLittleEndian(std::span<const uint8_t> bytes, size_t at, size_t width) {
    uint64_t value = 0;
    // Goes from the last byte down, shifting earlier ones up: the bytes 34 12 at width 2 give
    // 0x1234.
    for (size_t i = width; i-- > 0;) {
        value = value << 8 | bytes[at + i];
    }
    return value;
}

// Stores only the low width bytes, so higher bits of value are dropped.
inline void WriteLittleEndian(Bytes& bytes, size_t at, uint64_t value, size_t width) {
    for (size_t i = 0; i < width; ++i) {
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

inline void AppendLittleEndian(Bytes& bytes, uint64_t value, size_t width) {
    // Grows the buffer first, then fills the new bytes at its old end.
    bytes.resize(bytes.size() + width);
    WriteLittleEndian(bytes, bytes.size() - width, value, width);
}

inline bool StartsWith(std::span<const uint8_t> bytes, std::string_view prefix) {
    if (bytes.size() < prefix.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (bytes[i] != static_cast<uint8_t>(prefix[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace quorvane
