#pragma once

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "document/containers/container_reasons.h"
#include "document/containers/state_container.h"
#include "document/file_system.h"
#include "support/temp_folder.h"

namespace quorvane::testing {

// Save states in the containers of today's emulators, built with zlib alone, and
// taken apart again the same way: the tests' own writer and reader, independent of
// the editor's container layer.

inline constexpr size_t kRamSize = 0x20000;
inline constexpr size_t kRamInOriginal = 0xC13;

inline Bytes Text(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

inline void Append(Bytes& to, const Bytes& bytes) {
    to.insert(to.end(), bytes.begin(), bytes.end());
}

inline void AppendLittle(Bytes& to, uint64_t value, size_t width) {
    for (size_t i = 0; i < width; ++i) {
        to.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

// One block of a freeze file: a six-digit length, or "--" and a big-endian length
// for a payload above 999,999 bytes.
inline Bytes FreezeBlock(const std::string& name, const Bytes& payload) {
    Bytes block = Text(name + ":");
    if (payload.size() > 999999) {
        Append(block, Text("--"));
        for (int shift : {24, 16, 8, 0}) {
            block.push_back(static_cast<uint8_t>(payload.size() >> shift));
        }
    } else {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%06zu", payload.size());
        Append(block, Text(digits));
    }
    block.push_back(':');
    Append(block, payload);
    return block;
}

// A freeze file around `ram` with blocks before and after it; `large` adds a block
// too long for six digits.
inline Bytes FreezeFile(const Bytes& ram, bool older = false, bool large = false) {
    Bytes file = Text(older ? "#!snes9x:0001\n" : "#!s9xsnp:0011\n");
    Append(file, FreezeBlock("NAM", Text("C:\\games\\quest.sfc")));
    Append(file, FreezeBlock("CPU", PatternedBytes(48)));
    Append(file, FreezeBlock("VRA", PatternedBytes(0x10000)));
    Append(file, FreezeBlock("RAM", ram));
    Append(file, FreezeBlock("SRA", Bytes(0x2000, 0xA5)));
    if (large) {
        Append(file, FreezeBlock("BIG", PatternedBytes(1000001)));
    }
    Append(file, FreezeBlock("TIM", PatternedBytes(12)));
    return file;
}

// A gzip file of one member, with a file name in its header.
inline Bytes Gzip(const Bytes& content, int level = Z_DEFAULT_COMPRESSION) {
    z_stream stream{};
    deflateInit2(&stream, level, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    gz_header header{};
    char name[] = "quest.000";
    header.name = reinterpret_cast<Bytef*>(name);
    header.time = 1700000000;
    header.os = 3;
    deflateSetHeader(&stream, &header);
    Bytes out(deflateBound(&stream, content.size()) + 64);
    stream.next_in = const_cast<Bytef*>(content.data());
    stream.avail_in = static_cast<uInt>(content.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

inline Bytes ZlibCompress(const uint8_t* data, size_t size) {
    uLongf length = compressBound(size);
    Bytes out(length);
    compress2(out.data(), &length, data, size, Z_DEFAULT_COMPRESSION);
    out.resize(length);
    return out;
}

inline Bytes Rzip(const Bytes& content, uint32_t chunkSize) {
    Bytes file = Text("#RZIPv");
    file.push_back(1);
    file.push_back('#');
    AppendLittle(file, chunkSize, 4);
    AppendLittle(file, content.size(), 8);
    for (size_t done = 0; done < content.size(); done += chunkSize) {
        Bytes chunk =
            ZlibCompress(content.data() + done, std::min<size_t>(chunkSize, content.size() - done));
        AppendLittle(file, chunk.size(), 4);
        Append(file, chunk);
    }
    return file;
}

// A block container: the blocks in order, each padded to a multiple of 8 with
// zero bytes, and the end block.
inline Bytes Rastate(const std::vector<std::pair<std::string, Bytes>>& blocks) {
    Bytes file = Text("RASTATE");
    file.push_back(1);
    for (const auto& [id, payload] : blocks) {
        Append(file, Text(id));
        AppendLittle(file, payload.size(), 4);
        Append(file, payload);
        file.resize((file.size() + 7) / 8 * 8, 0);
    }
    Append(file, Text("END "));
    AppendLittle(file, 0, 4);
    return file;
}

inline Bytes RastateAround(const Bytes& core) {
    return Rastate({{"ACHV", PatternedBytes(13)}, {"MEM ", core}, {"RPLY", PatternedBytes(1001)}});
}

inline uint64_t ReadLittle(const Bytes& bytes, size_t at, size_t width) {
    uint64_t value = 0;
    for (size_t i = width; i-- > 0;) {
        value = value << 8 | bytes.at(at + i);
    }
    return value;
}

// The content inside the compression, if any.
inline Bytes Decompress(const Bytes& file) {
    if (file.size() >= 2 && file[0] == 0x1F && file[1] == 0x8B) {
        z_stream stream{};
        inflateInit2(&stream, 31);
        Bytes out(16 << 20);
        stream.next_in = const_cast<Bytef*>(file.data());
        stream.avail_in = static_cast<uInt>(file.size());
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        int status = inflate(&stream, Z_FINISH);
        out.resize(stream.total_out);
        inflateEnd(&stream);
        if (status != Z_STREAM_END) {
            throw std::runtime_error("not a whole gzip stream");
        }
        return out;
    }
    if (file.size() >= 20 && std::string(file.begin(), file.begin() + 6) == "#RZIPv") {
        const uint64_t chunkSize = ReadLittle(file, 8, 4);
        const uint64_t total = ReadLittle(file, 12, 8);
        Bytes out;
        size_t at = 20;
        while (out.size() < total) {
            const size_t length = ReadLittle(file, at, 4);
            uLongf size = std::min<uint64_t>(chunkSize, total - out.size());
            Bytes chunk(size);
            if (at + 4 + length > file.size() ||
                uncompress(chunk.data(), &size, file.data() + at + 4, length) != Z_OK) {
                throw std::runtime_error("a chunk does not inflate");
            }
            Append(out, chunk);
            at += 4 + length;
        }
        return out;
    }
    return file;
}

// The work RAM of a decompressed state, found by the block names; throws if there
// is none.
inline Bytes RamOf(const Bytes& content) {
    size_t at = 0;
    size_t end = content.size();
    if (std::string(content.begin(), content.begin() + 7) == "RASTATE") {
        at = 8;
        while (std::string(content.begin() + at, content.begin() + at + 4) != "MEM ") {
            at += 8 + (ReadLittle(content, at + 4, 4) + 7) / 8 * 8;
        }
        end = at + 8 + ReadLittle(content, at + 4, 4);
        at += 8;
    }
    at += 14;
    while (at < end) {
        std::string name(content.begin() + at, content.begin() + at + 3);
        size_t length = 0;
        if (content.at(at + 4) == '-') {
            for (size_t i = 6; i < 10; ++i) {
                length = length << 8 | content[at + i];
            }
        } else {
            length = std::stoul(std::string(content.begin() + at + 4, content.begin() + at + 10));
        }
        if (name == "RAM") {
            return Bytes(content.begin() + at + 11, content.begin() + at + 11 + length);
        }
        at += 11 + length;
    }
    throw std::runtime_error("no RAM block");
}

// What RetroArch hands its core from a decompressed state: the `MEM ` block of a
// RASTATE file, or the whole of anything else.
inline Bytes CoreStateIn(const Bytes& content) {
    if (content.size() < 8 || std::string(content.begin(), content.begin() + 7) != "RASTATE") {
        return content;
    }
    for (size_t at = 8; at + 8 <= content.size();) {
        const size_t size = ReadLittle(content, at + 4, 4);
        if (std::string(content.begin() + at, content.begin() + at + 4) == "MEM ") {
            return Bytes(content.begin() + at + 8, content.begin() + at + 8 + size);
        }
        at += 8 + (size + 7) / 8 * 8;
    }
    throw std::runtime_error("no MEM block");
}

// The offset of the work RAM in a decompressed state.
inline size_t RamOffsetIn(const Bytes& content, const Bytes& ram) {
    auto found = std::search(content.begin(), content.end(), ram.begin(), ram.end());
    return static_cast<size_t>(found - content.begin());
}

// One way a state can be stored: its name (also a file name) and how to build it
// around a work RAM.
struct ContainerCase {
    std::string name;
    std::function<Bytes(const Bytes& ram)> make;
};

// Every container and setting the editor reads: gzip and plain freeze files of both
// header kinds, RZIP with and without RASTATE at several chunk sizes (the last
// chunk short), RASTATE with extra blocks and padding.
inline std::vector<ContainerCase> ContainerCases() {
    return {
        {"plain.000", [](const Bytes& ram) { return FreezeFile(ram); }},
        {"older-plain.frz", [](const Bytes& ram) { return FreezeFile(ram, true); }},
        {"gzip.001", [](const Bytes& ram) { return Gzip(FreezeFile(ram)); }},
        {"older-gzip-best.002", [](const Bytes& ram) { return Gzip(FreezeFile(ram, true), 9); }},
        {"gzip-large-block-fast.oops",
         [](const Bytes& ram) { return Gzip(FreezeFile(ram, false, true), 1); }},
        {"rzip-core.state", [](const Bytes& ram) { return Rzip(FreezeFile(ram), 0x20000); }},
        {"rzip-rastate.state1",
         [](const Bytes& ram) { return Rzip(RastateAround(FreezeFile(ram)), 0x20000); }},
        {"rzip-rastate-64k.state.auto",
         [](const Bytes& ram) { return Rzip(RastateAround(FreezeFile(ram)), 0x10000); }},
        {"rzip-rastate-odd-chunks.state9",
         [](const Bytes& ram) { return Rzip(RastateAround(FreezeFile(ram)), 100000); }},
        {"rzip-core-4k.state2", [](const Bytes& ram) { return Rzip(FreezeFile(ram), 4096); }},
        {"rzip-one-short-chunk.state3",
         [](const Bytes& ram) { return Rzip(RastateAround(FreezeFile(ram)), 0x100000); }},
        {"rastate.state4", [](const Bytes& ram) { return RastateAround(FreezeFile(ram)); }},
    };
}

// Containers that are not what they claim, or hold no state the editor reads, with
// the reason the user reads.
struct DamagedCase {
    std::string name;
    Bytes file;
    std::string_view reason;
};

inline Bytes Cut(Bytes bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

inline Bytes With(Bytes bytes, size_t at, std::initializer_list<uint8_t> values) {
    for (uint8_t value : values) {
        bytes.at(at++) = value;
    }
    return bytes;
}

inline std::vector<DamagedCase> DamagedCases() {
    const Bytes freeze = FreezeFile(PatternedBytes(kRamSize));
    const Bytes gzip = Gzip(freeze);
    const Bytes rzip = Rzip(RastateAround(freeze), 0x20000);
    const Bytes otherCore = Text("another core's state, of another console");
    const size_t firstChunk = ReadLittle(rzip, 20, 4);
    Bytes noRam = Text("#!s9xsnp:0011\n");
    Append(noRam, FreezeBlock("CPU", PatternedBytes(40)));
    Bytes shortRam = Text("#!s9xsnp:0011\n");
    Append(shortRam, FreezeBlock("RAM", PatternedBytes(0x10000)));
    Bytes rastatePastEnd = RastateAround(freeze);
    rastatePastEnd = With(rastatePastEnd, 12, {0xFF, 0xFF, 0xFF, 0x00});
    return {
        {"truncated gzip", Cut(gzip, gzip.size() / 2), kGzipDamaged},
        {"gzip magic alone", Bytes{0x1F, 0x8B}, kGzipDamaged},
        {"gzip with a wrong checksum", With(gzip, gzip.size() - 8, {0, 0, 0, 0}), kGzipDamaged},
        {"gzip of no freeze file", Gzip(Text("hello")), kGzipNotFreezeFile},
        {"gzip far beyond any state", Gzip(Bytes(kMaxStateSize + 1, 0)), kTooLarge},
        {"RZIP total beyond its chunks", With(rzip, 12, {0xFF, 0xFF, 0x04}), kRzipDamaged},
        {"RZIP total short of its chunks", With(rzip, 12, {0x00, 0x00, 0x01}), kRzipDamaged},
        {"RZIP chunk length past the end", With(rzip, 20, {0xFF, 0xFF, 0xFF, 0x7F}), kRzipDamaged},
        {"RZIP chunk that does not inflate",
         With(rzip, 24 + firstChunk / 2, {0xFF, 0x00, 0xFF, 0x00, 0xFF}), kRzipDamaged},
        {"RZIP chunk size 0", With(rzip, 8, {0, 0, 0, 0}), kRzipDamaged},
        {"RZIP truncated", Cut(rzip, rzip.size() - 10), kRzipDamaged},
        {"RZIP header alone", Cut(rzip, 12), kRzipDamaged},
        {"RZIP of another version", With(rzip, 6, {2}), kRzipVersion},
        {"RZIP far beyond any state", With(rzip, 12, {0, 0, 0, 0x40}), kTooLarge},
        {"RASTATE block length past the end", rastatePastEnd, kRastateDamaged},
        {"RASTATE of another version", With(RastateAround(freeze), 7, {2}), kRastateVersion},
        {"RASTATE without MEM", Rastate({{"ACHV", PatternedBytes(9)}}), kRastateNoCoreState},
        {"RASTATE of another core", RastateAround(otherCore), kOtherCore},
        {"RZIP of another core", Rzip(otherCore, 0x20000), kOtherCore},
        {"RZIP of RASTATE of another core", Rzip(RastateAround(otherCore), 0x20000), kOtherCore},
        {"freeze file without RAM", noRam, kFreezeNoWorkRam},
        {"freeze file with a short RAM", shortRam, kFreezeNoWorkRam},
        {"freeze file cut in a block", Cut(freeze, freeze.size() - 3), kFreezeDamaged},
        {"freeze file cut in a block header", Cut(freeze, 20), kFreezeDamaged},
        {"freeze file with a wrong version", With(freeze, 10, {'x'}), kFreezeDamaged},
        {"freeze block length not a number", With(freeze, 18, {'a'}), kFreezeDamaged},
        {"gzip of a damaged freeze file", Gzip(Cut(freeze, freeze.size() - 3)), kFreezeDamaged},
    };
}

}  // namespace quorvane::testing
