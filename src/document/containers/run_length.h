#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "document/file_system.h"

namespace quorvane {

// The bsnes program's run-length code of words of `wordSize` bytes (1 for its
// states, 2 for their 16-bit preview pictures): the decoded length in bytes as a
// 64-bit number, then groups, each a control byte c and what follows it: c < 128,
// c + 1 words as they are; c >= 128, one word repeated (c & 127) + 4 / wordSize times.

// The bytes that `code` decodes to; nothing when it is damaged: shorter than its
// length says, or longer than `limit`. Bytes after the last group are not looked at,
// as bsnes does not.
std::optional<Bytes> DecodeRunLength(std::span<const uint8_t> code, size_t limit,
                                     size_t wordSize = 1);

// `bytes` coded as bsnes codes them, byte for byte: a run of four or more equal
// bytes is one group, anything shorter goes with the bytes as they are.
Bytes EncodeRunLength(std::span<const uint8_t> bytes);

}  // namespace quorvane
