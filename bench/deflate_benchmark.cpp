// zlib against libdeflate on the whole-buffer jobs of a save: inflating and
// deflating a gzip state's content at level 9 (an 8 MiB content, as a hostile but
// valid header asks for), and the chunks of an RZIP state of one-byte chunks. Each
// library makes the same kind of stream: raw deflate inside gzip, zlib streams
// inside RZIP.
#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

#include "ratio_reporter.h"

namespace quorvane {
namespace {

using Bytes = std::vector<uint8_t>;

// Work RAM-like content: runs of one value, short repeats and noise.
Bytes Content(size_t size) {
    // Blocks of 512 bytes take the four kinds in turn, since the kind is (i >> 9) % 4: i = 1000
    // gives kind 1 and the byte 1000 & 0x3F = 40, while i = 1536 gives kind 3 and (1536 * 7) >> 3
    // = 1344, stored as 64.
    Bytes bytes(size);
    uint32_t seed = 12345;
    for (size_t i = 0; i < size; ++i) {
        // The seed advances on every byte, whatever the kind, so the noise in a block depends on
        // its position and every call with the same size yields the same bytes.
        seed = seed * 1103515245 + 12345;
        const uint32_t kind = (i >> 9) % 4;
        bytes[i] = kind == 0   ? 0
                   : kind == 1 ? static_cast<uint8_t>(i & 0x3F)
                   : kind == 2 ? static_cast<uint8_t>(seed >> 24)
                               : static_cast<uint8_t>((i * 7) >> 3);
    }
    return bytes;
}

// Built once, on the first call, and shared by every gzip benchmark, so all of them work on the
// same 8 MiB.
const Bytes& Large() {
    static const Bytes content = Content(size_t{8} << 20);
    return content;
}

// A negative windowBits makes zlib write raw deflate, and 15 a zlib stream. The output is sized by
// deflateBound so that one Z_FINISH call finishes the stream, and is then cut to total_out.
Bytes ZlibDeflate(const Bytes& in, int windowBits, int level) {
    z_stream stream{};
    deflateInit2(&stream, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    Bytes out(deflateBound(&stream, in.size()));
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Writes into the caller's buffer without resizing it, so `out` must already hold the inflated
// size; the benchmarks make it one byte larger than the content and reuse it across iterations.
void ZlibInflate(const Bytes& in, int windowBits, Bytes& out) {
    z_stream stream{};
    inflateInit2(&stream, windowBits);
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
}

void GzipDeflateZlib(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(ZlibDeflate(Large(), -15, 9));
    }
}

void GzipDeflateLibdeflate(benchmark::State& state) {
    for (auto _ : state) {
        // The compressor is made and freed inside the loop, so its setup is timed just as
        // deflateInit2 and deflateEnd are in the zlib benchmark.
        libdeflate_compressor* compressor = libdeflate_alloc_compressor(9);
        Bytes out(libdeflate_deflate_compress_bound(compressor, Large().size()));
        out.resize(libdeflate_deflate_compress(compressor, Large().data(), Large().size(),
                                               out.data(), out.size()));
        libdeflate_free_compressor(compressor);
        benchmark::DoNotOptimize(out);
    }
}

void GzipInflateZlib(benchmark::State& state) {
    // Both inflate benchmarks decode the same stream, which zlib packs outside the timed loop.
    const Bytes packed = ZlibDeflate(Large(), -15, 9);
    Bytes out(Large().size() + 1);
    for (auto _ : state) {
        ZlibInflate(packed, -15, out);
    }
}

void GzipInflateLibdeflate(benchmark::State& state) {
    const Bytes packed = ZlibDeflate(Large(), -15, 9);
    Bytes out(Large().size() + 1);
    for (auto _ : state) {
        libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
        size_t consumed = 0;
        size_t produced = 0;
        // The _ex form reports the bytes it produced, so the output buffer may be larger than the
        // content.
        libdeflate_deflate_decompress_ex(decompressor, packed.data(), packed.size(), out.data(),
                                         out.size(), &consumed, &produced);
        libdeflate_free_decompressor(decompressor);
    }
}

// One-byte chunks of a 256 KiB content: the cost is the setting up per chunk.
constexpr size_t kChunks = 256 << 10;

// Each of the 262144 bytes goes into a stream of its own and is inflated back. windowBits 15 gives
// the zlib wrapper that RZIP uses, and ZlibDeflate also allocates a new output for each chunk.
void RzipChunksZlib(benchmark::State& state) {
    const Bytes content = Content(kChunks);
    for (auto _ : state) {
        Bytes chunk(1);
        Bytes back(2);
        for (uint8_t byte : content) {
            chunk[0] = byte;
            Bytes packed = ZlibDeflate(chunk, 15, Z_DEFAULT_COMPRESSION);
            ZlibInflate(packed, 15, back);
        }
    }
}

void RzipChunksLibdeflate(benchmark::State& state) {
    const Bytes content = Content(kChunks);
    for (auto _ : state) {
        // Level 6 matches zlib's Z_DEFAULT_COMPRESSION. Unlike the zlib benchmark, one compressor
        // and one decompressor serve every chunk of an iteration.
        libdeflate_compressor* compressor = libdeflate_alloc_compressor(6);
        libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
        // Sized once, by the bound for a one-byte input, which every chunk here is.
        Bytes packed(libdeflate_zlib_compress_bound(compressor, 1));
        Bytes back(2);
        for (uint8_t byte : content) {
            size_t size =
                libdeflate_zlib_compress(compressor, &byte, 1, packed.data(), packed.size());
            size_t consumed = 0;
            size_t produced = 0;
            libdeflate_zlib_decompress_ex(decompressor, packed.data(), size, back.data(),
                                          back.size(), &consumed, &produced);
        }
        libdeflate_free_compressor(compressor);
        libdeflate_free_decompressor(decompressor);
    }
}

BENCHMARK(GzipDeflateZlib)->Unit(benchmark::kMillisecond);
BENCHMARK(GzipDeflateLibdeflate)->Unit(benchmark::kMillisecond);
BENCHMARK(GzipInflateZlib)->Unit(benchmark::kMillisecond);
BENCHMARK(GzipInflateLibdeflate)->Unit(benchmark::kMillisecond);
BENCHMARK(RzipChunksZlib)->Unit(benchmark::kMillisecond);
BENCHMARK(RzipChunksLibdeflate)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvane

int main(int argc, char** argv) {
    // Each ratio is libdeflate's time over zlib's, so a value below 1 means libdeflate was faster.
    return quorvane::RunAndReportRatios(
        argc, argv,
        {{"8 MiB deflated at level 9: libdeflate / zlib", "GzipDeflateLibdeflate",
          "GzipDeflateZlib"},
         {"8 MiB inflated: libdeflate / zlib", "GzipInflateLibdeflate", "GzipInflateZlib"},
         {"256 Ki one-byte RZIP chunks packed and unpacked: libdeflate / zlib",
          "RzipChunksLibdeflate", "RzipChunksZlib"}});
}
