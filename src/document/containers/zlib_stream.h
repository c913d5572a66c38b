#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "document/file_system.h"

namespace quorvane {

// What inflating one compressed stream came to.
enum class InflateResult { Ok, Damaged, TooLarge };

// Whole-buffer inflating and deflating, by libdeflate: the streams are those zlib
// makes and reads. The wrapping of a stream, as zlib's window bits name it.
inline constexpr int kRawDeflate = -15;
inline constexpr int kZlibStream = 15;

// Inflates the one stream at the start of `in`, appending what it holds to `out`.
// More than `limit` bytes of output is TooLarge, so a hostile stream cannot make
// it allocate more than the limit; a stream that breaks off, does not inflate or
// fails its zlib checksum is Damaged. `consumed` is set to the length of the
// stream within `in`.
InflateResult InflateStream(std::span<const uint8_t> in, int windowBits, size_t limit, Bytes& out,
                            size_t& consumed);

// Deflates `in` as one stream at `level`, appending it to `out`.
bool DeflateStream(std::span<const uint8_t> in, int windowBits, int level, Bytes& out);

}  // namespace quorvane
