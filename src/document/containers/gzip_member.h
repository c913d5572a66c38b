#pragma once

#include <cstdint>
#include <span>

#include "document/file_system.h"

namespace quorvane {

inline constexpr uint8_t kGzipMagic[] = {0x1F, 0x8B};

// A gzip file as Snes9x writes its freeze files: one member. What it takes to
// write the member back as it was: its header, kept byte for byte (name, time and
// flags with it), the compression level the header records, and any bytes after
// the member.
struct GzipMember {
    Bytes header;
    int level = 0;
    Bytes trailing;
};

bool IsGzip(std::span<const uint8_t> file);

// Inflates the member into `content` (replacing what it held); at most `limit`
// bytes. A failure's reason is for the user.
IoStatus UnwrapGzip(std::span<const uint8_t> file, size_t limit, GzipMember& member,
                    Bytes& content);

// The member around `content`, into `file` (replacing what it held).
bool WrapGzip(const GzipMember& member, std::span<const uint8_t> content, Bytes& file);

}  // namespace quorvane
