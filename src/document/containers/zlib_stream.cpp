#include "document/containers/zlib_stream.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <memory>

namespace quorvane {

namespace {

// zlib's levels, as a gzip header or RetroArch's default names them, in
// libdeflate's terms: the default is 6, and 1 to 9 mean what they mean in zlib.
constexpr int kDefaultLevel = 6;
constexpr int kLevels = 10;
// Past the size of every emulator's state (the largest, bsnes's Balanced profile,
// is 375 KiB): a real state inflates into it at the first try.
constexpr size_t kFirstRoom = size_t{512} << 10;

struct CompressorDeleter {
    void operator()(libdeflate_compressor* compressor) const {
        libdeflate_free_compressor(compressor);
    }
};
struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* decompressor) const {
        libdeflate_free_decompressor(decompressor);
    }
};

// Made once per thread and level and used for every stream after: an RZIP state of
// one-byte chunks packs millions of streams, and setting one up is the cost.
libdeflate_compressor* Compressor(int level) {
    thread_local std::array<std::unique_ptr<libdeflate_compressor, CompressorDeleter>, kLevels>
        compressors;
    level = level < 1 || level >= kLevels ? kDefaultLevel : level;
    auto& compressor = compressors[static_cast<size_t>(level)];
    if (!compressor) {
        compressor.reset(libdeflate_alloc_compressor(level));
    }
    return compressor.get();
}

libdeflate_decompressor* Decompressor() {
    thread_local std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor;
    if (!decompressor) {
        decompressor.reset(libdeflate_alloc_decompressor());
    }
    return decompressor.get();
}

}  // namespace

InflateResult InflatedBytes::Append(std::span<const uint8_t> in, int windowBits, size_t limit,
                                    size_t& consumed) {
    consumed = 0;
    libdeflate_decompressor* decompressor = Decompressor();
    if (decompressor == nullptr) {
        throw std::bad_alloc();
    }
    // Room for what such streams usually hold, grown fourfold while the stream needs
    // more, up to one byte beyond the limit, which tells a stream that is too large
    // from one that fills the limit exactly. Room left by the streams before is used
    // as it is; clearing room the size of the limit for every stream would cost more
    // than inflating it.
    size_t room = std::min(limit + 1, std::max(kFirstRoom, in.size() * 4));
    for (;;) {
        if (m_out.size() - m_size < room) {
            m_out.resize(m_size + room);
        }
        const size_t available = std::min(limit + 1, m_out.size() - m_size);
        size_t produced = 0;
        uint8_t* to = m_out.data() + m_size;
        const libdeflate_result result =
            windowBits == kRawDeflate
                ? libdeflate_deflate_decompress_ex(decompressor, in.data(), in.size(), to,
                                                   available, &consumed, &produced)
                : libdeflate_zlib_decompress_ex(decompressor, in.data(), in.size(), to, available,
                                                &consumed, &produced);
        if (result == LIBDEFLATE_INSUFFICIENT_SPACE && available <= limit) {
            room = std::min(limit + 1, available * 4);
            continue;
        }
        if (result == LIBDEFLATE_INSUFFICIENT_SPACE ||
            (result == LIBDEFLATE_SUCCESS && produced > limit)) {
            return InflateResult::TooLarge;
        }
        if (result != LIBDEFLATE_SUCCESS) {
            return InflateResult::Damaged;
        }
        m_size += produced;
        return InflateResult::Ok;
    }
}

bool DeflateStream(std::span<const uint8_t> in, int windowBits, int level, Bytes& out) {
    libdeflate_compressor* compressor = Compressor(level);
    if (compressor == nullptr) {
        throw std::bad_alloc();
    }
    const bool raw = windowBits == kRawDeflate;
    const size_t start = out.size();
    const size_t bound = raw ? libdeflate_deflate_compress_bound(compressor, in.size())
                             : libdeflate_zlib_compress_bound(compressor, in.size());
    out.resize(start + bound);
    const size_t size =
        raw ? libdeflate_deflate_compress(compressor, in.data(), in.size(), out.data() + start,
                                          bound)
            : libdeflate_zlib_compress(compressor, in.data(), in.size(), out.data() + start, bound);
    out.resize(start + size);
    return size != 0;
}

}  // namespace quorvane
