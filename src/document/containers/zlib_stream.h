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

// Inflates stream after stream onto the end of `out` (emptied first), for the
// life of the object, which then leaves `out` holding what they held. Room is
// cleared once as the buffer grows, not once a stream: a file of millions of small
// streams (gzip members, RZIP chunks) costs what its bytes cost.
class InflatedBytes {
  public:
    explicit InflatedBytes(Bytes& out) : m_out(out) { m_out.clear(); }
    ~InflatedBytes() { m_out.resize(m_size); }
    InflatedBytes(const InflatedBytes&) = delete;
    InflatedBytes& operator=(const InflatedBytes&) = delete;

    // Inflates the one stream at the start of `in`. More than `limit` bytes of
    // output is TooLarge, so a hostile stream cannot make it allocate more than the
    // limit; a stream that breaks off, does not inflate or fails its zlib checksum
    // is Damaged. `consumed` is set to the length of the stream within `in`.
    InflateResult Append(std::span<const uint8_t> in, int windowBits, size_t limit,
                         size_t& consumed);

    size_t size() const { return m_size; }
    const uint8_t* data() const { return m_out.data(); }

  private:
    Bytes& m_out;
    size_t m_size = 0;
};

// Deflates `in` as one stream at `level`, appending it to `out`; a stream of a few
// bytes is coded as zlib codes it, where libdeflate would store the bytes as they are.
bool DeflateStream(std::span<const uint8_t> in, int windowBits, int level, Bytes& out);

}  // namespace quorvane
