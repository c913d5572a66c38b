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

// Below this many bytes, libdeflate stores a stream's bytes as they are, where zlib
// codes them: a byte takes 12 bytes as a zlib stream rather than 9, and an RZIP
// state of one-byte chunks would come out a third larger than RetroArch wrote it,
// past the largest file the editor reads.
constexpr size_t kSmallStream = 32;

// Bits onto the end of a deflate stream, the first in the lowest bit of a byte.
class BitWriter {
  public:
    explicit BitWriter(Bytes& out) : m_out(out) {}
    void Put(uint32_t bits, int count) {
        for (int i = 0; i < count; ++i, ++m_used) {
            if (m_used % 8 == 0) {
                m_out.push_back(0);
            }
            m_out.back() = static_cast<uint8_t>(m_out.back() | (((bits >> i) & 1) << (m_used % 8)));
        }
    }
    // A Huffman code goes out from its highest bit.
    void PutCode(uint32_t code, int length) {
        uint32_t reversed = 0;
        for (int i = 0; i < length; ++i) {
            reversed |= ((code >> i) & 1) << (length - 1 - i);
        }
        Put(reversed, length);
    }

  private:
    Bytes& m_out;
    size_t m_used = 0;
};

// A few bytes as one final block of literals in the fixed Huffman codes: as small
// as zlib makes them, and with nothing to set up.
void DeflateSmallStream(std::span<const uint8_t> in, int windowBits, int level, Bytes& out) {
    if (windowBits != kRawDeflate) {
        // zlib's header: a 32 KiB window, and the level in the two bits zlib gives it.
        level = level < 0 || level >= kLevels ? kDefaultLevel : level;
        const int levelBits = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
        constexpr int kMethod = 0x78;
        const int flags = levelBits << 6;
        out.push_back(static_cast<uint8_t>(kMethod));
        out.push_back(static_cast<uint8_t>(flags + 31 - (kMethod * 256 + flags) % 31));
    }
    BitWriter bits(out);
    bits.Put(1, 1);  // the final block
    bits.Put(1, 2);  // fixed Huffman codes
    for (uint8_t byte : in) {
        if (byte < 144) {
            bits.PutCode(0x30 + byte, 8);
        } else {
            bits.PutCode(0x190 + (byte - 144), 9);
        }
    }
    bits.PutCode(0, 7);  // the end of the block
    if (windowBits != kRawDeflate) {
        const uint32_t check = libdeflate_adler32(1, in.data(), in.size());
        for (int shift = 24; shift >= 0; shift -= 8) {
            out.push_back(static_cast<uint8_t>(check >> shift));
        }
    }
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
    if (in.size() < kSmallStream) {
        DeflateSmallStream(in, windowBits, level, out);
        return true;
    }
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
