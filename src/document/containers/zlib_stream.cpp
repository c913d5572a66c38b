#include "document/containers/zlib_stream.h"

#include <zlib.h>

#include <algorithm>

namespace quorvane {

namespace {

// zlib counts in 32-bit lengths; no state comes near that.
constexpr size_t kMaxZlibLength = 0x7FFFFFFF;

}  // namespace

InflateResult InflateStream(std::span<const uint8_t> in, int windowBits, size_t limit, Bytes& out,
                            size_t& consumed) {
    consumed = 0;
    if (in.size() > kMaxZlibLength || limit > kMaxZlibLength) {
        return InflateResult::TooLarge;
    }
    z_stream stream{};
    if (inflateInit2(&stream, windowBits) != Z_OK) {
        return InflateResult::Damaged;
    }
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());
    const size_t start = out.size();
    InflateResult result = InflateResult::Damaged;
    for (;;) {
        if (stream.avail_out == 0) {
            size_t produced = stream.total_out;
            if (produced > limit) {
                result = InflateResult::TooLarge;
                break;
            }
            // Room up to one byte beyond the limit, which tells a stream that is too
            // large from one that fills the limit exactly.
            size_t room = std::min(std::max<size_t>(produced, 0x10000), limit + 1 - produced);
            out.resize(start + produced + room);
            stream.next_out = out.data() + start + produced;
            stream.avail_out = static_cast<uInt>(room);
        }
        int status = inflate(&stream, Z_NO_FLUSH);
        if (status == Z_STREAM_END) {
            result = InflateResult::Ok;
            break;
        }
        // Every call that returns Z_OK made progress; anything else (Z_BUF_ERROR with
        // room to write: the input ended inside the stream) is a damaged stream.
        if (status != Z_OK) {
            break;
        }
    }
    out.resize(start + stream.total_out);
    if (result == InflateResult::Ok && out.size() - start > limit) {
        result = InflateResult::TooLarge;
    }
    consumed = in.size() - stream.avail_in;
    inflateEnd(&stream);
    return result;
}

bool DeflateStream(std::span<const uint8_t> in, int windowBits, int level, Bytes& out) {
    if (in.size() > kMaxZlibLength) {
        return false;
    }
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        return false;
    }
    const size_t start = out.size();
    const uLong bound = deflateBound(&stream, static_cast<uLong>(in.size()));
    out.resize(start + bound);
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());
    stream.next_out = out.data() + start;
    stream.avail_out = static_cast<uInt>(bound);
    bool done = deflate(&stream, Z_FINISH) == Z_STREAM_END;
    out.resize(start + stream.total_out);
    deflateEnd(&stream);
    return done;
}

}  // namespace quorvane
