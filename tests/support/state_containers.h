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

inline void WriteLittle(Bytes& to, size_t at, uint64_t value, size_t width) {
    for (size_t i = 0; i < width; ++i) {
        to.at(at + i) = static_cast<uint8_t>(value >> (8 * i));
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

// A bsnes-mercury v094 core's state of a profile: its base size plus the battery
// RAM, with the work RAM 10315 bytes after the battery RAM.
inline constexpr size_t kBsnesBatteryAt = 0x258;
inline constexpr size_t kBsnesRamAfterBattery = 10315;

inline size_t BsnesBase(const std::string& profile) {
    return profile == "Accuracy" ? 289684 : profile == "Balanced" ? 375848 : 320941;
}

inline Bytes BsnesState(const Bytes& ram, const std::string& profile = "Performance",
                        size_t battery = 0x2000, uint32_t version = 27) {
    Bytes state = Text("BST1");
    AppendLittle(state, version, 4);
    Append(state, Text(std::string(64, 'c')));
    state.resize(0x248, 0);
    Append(state, Text(profile));
    state.resize(kBsnesBatteryAt, 0);
    Append(state, Bytes(battery, 0x5A));
    Append(state, PatternedBytes(kBsnesRamAfterBattery));
    Append(state, ram);
    Bytes rest = PatternedBytes(BsnesBase(profile) + battery - state.size());
    Append(state, rest);
    return state;
}

// A bsnes v115 state (its libretro core's, and the program's inside a .bst): its
// size at 4, the version text at 8, the fast-PPU flag at 0x219, the work RAM 0x284
// bytes plus the battery RAM in. Its size is 282231 bytes plus the battery RAM with
// the fast PPU, 287612 plus it with the accurate one.
inline Bytes BsnesV115State(const Bytes& ram, bool fastPpu = true, size_t battery = 0x2000,
                            const std::string& version = "115.1") {
    Bytes state = Text("BST1");
    AppendLittle(state, 0, 4);
    Append(state, Text(version));
    state.resize(0x218, 0);
    state.push_back(1);
    state.push_back(fastPpu ? 1 : 0);
    Append(state, PatternedBytes(8));
    Append(state, Bytes(battery, 0x5A));
    Append(state, PatternedBytes(0x284 + battery - state.size()));
    Append(state, ram);
    Append(state, PatternedBytes((fastPpu ? 282231 : 287612) + battery - state.size()));
    const size_t size = state.size();
    for (size_t i = 0; i < 4; ++i) {
        state[4 + i] = static_cast<uint8_t>(size >> (8 * i));
    }
    return state;
}

// One of Snes9x 2005's eight DMA channels as every state the cores wrote of the test
// ROM holds it (22 bytes): after the core's reset, a fixed A address and transfer
// mode 7, the other flags clear.
inline const Bytes kSnes9x2005DmaChannel = {0x00, 0x01, 0x00, 0x07, 0xFF, 0x00, 0xFF, 0xFF,
                                            0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0x00, 0x00,
                                            0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00};

// What every Snes9x 2005 state holds where the core dumps it, in `state`, whose work
// RAM is at `ramAt`: the eight DMA channels, which end where the 64 KiB of video RAM
// before the work RAM begin, and the CPU's version 2 with the NMI flag in the register
// mirror's byte for $4210, after the work RAM and 128 KiB of battery RAM.
inline void PlantSnes9x2005Layout(Bytes& state, size_t ramAt) {
    for (size_t channel = 0; channel < 8; ++channel) {
        std::copy(kSnes9x2005DmaChannel.begin(), kSnes9x2005DmaChannel.end(),
                  state.begin() + static_cast<long>(ramAt - 0x10000 - (8 - channel) * 22));
    }
    state.at(ramAt + 0x40000 + 0x4210) = 0x82;
}

inline Bytes Snes9x2005StateOf(const Bytes& ram, size_t ramAt, size_t size) {
    Bytes state = PatternedBytes(ramAt);
    Append(state, ram);
    Append(state, PatternedBytes(size - state.size()));
    PlantSnes9x2005Layout(state, ramAt);
    return state;
}

// A Snes9x 2005 core's state, as the 64-bit builds write it: 562192 bytes, or 564544
// of the Plus core, with the work RAM at 0x10C4C, and no signature.
inline Bytes Snes9x2005State(const Bytes& ram, bool plus = false) {
    return Snes9x2005StateOf(ram, 0x10C4C, plus ? 564544 : 562192);
}

// The same core's state as the 32-bit ARM builds write it: 529132 bytes, or 531668
// of the Plus core, with the work RAM at 0x10C10.
inline Bytes Snes9x2005ArmState(const Bytes& ram, bool plus = false) {
    return Snes9x2005StateOf(ram, 0x10C10, plus ? 531668 : 529132);
}

// The bsnes program's run-length code: a 64-bit length, then groups: c < 128 and
// c + 1 bytes, or c >= 128 and one byte for (c & 127) + 4 of them. Runs of four and
// more are one group of at most 131; shorter ones join the plain bytes, 128 at most.
inline Bytes RunLengthCode(const Bytes& bytes) {
    Bytes code;
    AppendLittle(code, bytes.size(), 8);
    Bytes plain;
    auto flushPlain = [&] {
        if (!plain.empty()) {
            code.push_back(static_cast<uint8_t>(plain.size() - 1));
            Append(code, plain);
            plain.clear();
        }
    };
    for (size_t at = 0; at < bytes.size();) {
        size_t run = 1;
        while (at + run < bytes.size() && bytes[at + run] == bytes[at] && run < 131) {
            ++run;
        }
        if (run >= 4) {
            flushPlain();
            code.push_back(static_cast<uint8_t>(0x80 + run - 4));
            code.push_back(bytes[at]);
            at += run;
        } else {
            plain.push_back(bytes[at++]);
            if (plain.size() == 128) {
                flushPlain();
            }
        }
    }
    flushPlain();
    return code;
}

inline Bytes RunLengthDecode(const Bytes& code, size_t from) {
    size_t length = 0;
    for (size_t i = 8; i-- > 0;) {
        length = length << 8 | code.at(from + i);
    }
    Bytes bytes;
    for (size_t at = from + 8; bytes.size() < length;) {
        const uint8_t c = code.at(at++);
        if (c < 128) {
            for (int i = 0; i <= c; ++i) {
                bytes.push_back(code.at(at++));
            }
        } else {
            bytes.insert(bytes.end(), (c & 127u) + 4, code.at(at++));
        }
    }
    return bytes;
}

// A .bst of the bsnes program around a core's state: signature, the coded state's
// length, the preview's length, the coded state, the preview.
inline Bytes BstFile(const Bytes& core, const Bytes& preview = PatternedBytes(3000)) {
    Bytes file = {0x00, 0x00, 0x22, 0x5A};
    const Bytes code = RunLengthCode(core);
    AppendLittle(file, code.size(), 4);
    AppendLittle(file, preview.size(), 4);
    Append(file, code);
    Append(file, preview);
    return file;
}

// An ares v126 state: its size is fixed for a cartridge, 274140 bytes with 8 KiB of
// battery RAM.
inline constexpr size_t kAresBatteryAt = 0x229;
inline constexpr size_t kAresRamAfterBattery = 0x62;
inline constexpr size_t kAresBase = 274140 - 0x2000;

inline Bytes AresState(const Bytes& ram, size_t battery = 0x2000,
                       const std::string& version = "125") {
    Bytes state = Text("BST1");
    state.push_back(1);
    Append(state, Text(version));
    state.resize(0x15, 0);
    Append(state, Text("quest"));
    state.resize(0x215, 0);
    Append(state, PatternedBytes(20));
    Append(state, Bytes(battery, 0x5A));
    Append(state, PatternedBytes(kAresRamAfterBattery));
    Append(state, ram);
    Append(state, PatternedBytes(kAresBase + battery - state.size()));
    return state;
}

// A mednafen state: the header, a preview image, then sections of entries. The
// snes_faust module keeps the work RAM as the entry "WRAM" of the section "SNES";
// the snes module inside the entry "OmniCat" of the section "DATA", 524 bytes in.
struct MednafenEntry {
    std::string name;
    Bytes data;
};

inline Bytes MednafenSection(const std::string& name, const std::vector<MednafenEntry>& entries) {
    Bytes body;
    for (const MednafenEntry& entry : entries) {
        body.push_back(static_cast<uint8_t>(entry.name.size()));
        Append(body, Text(entry.name));
        AppendLittle(body, entry.data.size(), 4);
        Append(body, entry.data);
    }
    Bytes section = Text(name);
    section.resize(32, 0);
    AppendLittle(section, body.size(), 4);
    Append(section, body);
    return section;
}

inline Bytes MednafenState(const Bytes& ram, bool faust = true, uint32_t width = 8,
                           uint32_t height = 4) {
    Bytes state = Text("MDFNSVST");
    AppendLittle(state, 1700000000, 8);
    AppendLittle(state, 0x00102900, 4);
    AppendLittle(state, 0, 4);
    AppendLittle(state, width, 4);
    AppendLittle(state, height, 4);
    Append(state, PatternedBytes(size_t{3} * width * height));
    if (faust) {
        Append(state, MednafenSection("SNES", {{"CPU", PatternedBytes(40)},
                                               {"WRAM", ram},
                                               {"WRAMAddr", PatternedBytes(4)}}));
    } else {
        Bytes omniCat = Text("BST1");
        AppendLittle(omniCat, 4, 4);
        AppendLittle(omniCat, 0x12345678, 4);
        omniCat.resize(524, 0);
        Append(omniCat, ram);
        Append(omniCat, PatternedBytes(70000));
        Append(state, MednafenSection("DATA", {{"OmniCat", omniCat}}));
    }
    Append(state, MednafenSection("MDFNRINP", {{"PI", PatternedBytes(16)}}));
    WriteLittle(state, 0x14, state.size(), 4);
    return state;
}

// All of `content` through a deflate stream set up by the caller, which it ends.
inline Bytes DeflateAll(z_stream& stream, const Bytes& content) {
    Bytes out(deflateBound(&stream, static_cast<uLong>(content.size())) + 64);
    stream.next_in = const_cast<Bytef*>(content.data());
    stream.avail_in = static_cast<uInt>(content.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// A gzip file of one member, with a file name and a time in its header as Snes9x
// writes them, or with neither (`name` null) as mednafen does.
inline Bytes Gzip(const Bytes& content, int level = Z_DEFAULT_COMPRESSION,
                  const char* name = "quest.000", bool headerCrc = false) {
    z_stream stream{};
    deflateInit2(&stream, level, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    gz_header header{};
    header.hcrc = headerCrc ? 1 : 0;
    std::string nameText = name ? name : "";
    header.name = name ? reinterpret_cast<Bytef*>(nameText.data()) : Z_NULL;
    header.time = name ? 1700000000 : 0;
    header.os = 3;
    deflateSetHeader(&stream, &header);
    return DeflateAll(stream, content);
}

// The header then ends in its own checksum, at offset 20.
inline Bytes GzipWithHeaderCrc(const Bytes& content) {
    return Gzip(content, Z_DEFAULT_COMPRESSION, "quest.000", true);
}

// Two gzip members, as `cat a.gz b.gz` makes them: gzip reads them as one stream.
inline Bytes GzipInTwoMembers(const Bytes& content, size_t split) {
    Bytes file = Gzip(Bytes(content.begin(), content.begin() + static_cast<long>(split)));
    Append(file, Gzip(Bytes(content.begin() + static_cast<long>(split), content.end()),
                      Z_BEST_SPEED, nullptr));
    return file;
}

inline Bytes MednafenGzip(const Bytes& content) {
    return Gzip(content, Z_DEFAULT_COMPRESSION, nullptr);
}

inline Bytes ZlibCompress(const uint8_t* data, size_t size) {
    uLongf length = compressBound(size);
    Bytes out(length);
    compress2(out.data(), &length, data, size, Z_DEFAULT_COMPRESSION);
    out.resize(length);
    return out;
}

// Mesen 2's state data: records of a NUL-terminated name, a 32-bit size and the
// bytes, the work RAM among others of the console.
inline void AppendMesenRecord(Bytes& records, const std::string& name, const Bytes& value) {
    Append(records, Text(name));
    records.push_back(0);
    AppendLittle(records, value.size(), 4);
    Append(records, value);
}

inline Bytes MesenRecords(const Bytes& ram, size_t workRamSize = 0x20000) {
    Bytes records;
    AppendMesenRecord(records, "cpu.a", {0x34, 0x12});
    AppendMesenRecord(records, "cpu.cycleCount", PatternedBytes(8));
    AppendMesenRecord(records, "memoryManager.workRam",
                      Bytes(ram.begin(), ram.begin() + static_cast<long>(workRamSize)));
    AppendMesenRecord(records, "ppu.vram", PatternedBytes(0x10000));
    AppendMesenRecord(records, "cart.saveRam", Bytes(0x2000, 0x5A));
    return records;
}

// A Mesen 2 file (.mss) around state data: its header, a picture, the ROM's name,
// the compressed flag, and the data's sizes and zlib stream.
inline Bytes MesenFile(const Bytes& records, uint32_t formatVersion = 4, uint32_t console = 0,
                       uint8_t compressed = 1) {
    Bytes file = Text("MSS");
    AppendLittle(file, 0x020101, 4);
    AppendLittle(file, formatVersion, 4);
    AppendLittle(file, console, 4);
    const Bytes picture = Bytes(256 * 239 * 2, 0);
    const Bytes packedPicture = ZlibCompress(picture.data(), picture.size());
    for (uint32_t value : {uint32_t{256 * 239 * 2}, uint32_t{256}, uint32_t{239}, uint32_t{100},
                           static_cast<uint32_t>(packedPicture.size())}) {
        AppendLittle(file, value, 4);
    }
    Append(file, packedPicture);
    AppendLittle(file, 9, 4);
    Append(file, Text("quest.sfc"));
    file.push_back(compressed);
    const Bytes packed = ZlibCompress(records.data(), records.size());
    AppendLittle(file, records.size(), 4);
    AppendLittle(file, packed.size(), 4);
    Append(file, packed);
    return file;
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

// `first` followed by empty gzip members until the file is `size` bytes long, or
// as near below it as whole members come: gzip reads them all as one stream.
inline Bytes GzipMemberBomb(const Bytes& first, size_t size) {
    const Bytes empty = Gzip({}, Z_DEFAULT_COMPRESSION, nullptr);
    Bytes file = first;
    file.reserve(size);
    while (file.size() + empty.size() <= size) {
        Append(file, empty);
    }
    return file;
}

// RetroArch's compression in chunks of one byte, each byte's stream made once.
inline Bytes RzipOfOneByteChunks(const Bytes& content) {
    Bytes file = Rzip({}, 1);
    WriteLittle(file, 12, content.size(), 8);
    std::vector<Bytes> streams(256);
    for (uint8_t byte : content) {
        Bytes& stream = streams[byte];
        if (stream.empty()) {
            stream = ZlibCompress(&byte, 1);
        }
        AppendLittle(file, stream.size(), 4);
        Append(file, stream);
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
    if (file.size() >= 3 && std::string(file.begin(), file.begin() + 3) == "MSS") {
        size_t at = 35 + ReadLittle(file, 31, 4);
        at += 4 + ReadLittle(file, at, 4) + 1;
        uLongf size = ReadLittle(file, at, 4);
        Bytes out(size);
        if (uncompress(out.data(), &size, file.data() + at + 8, ReadLittle(file, at + 4, 4)) !=
                Z_OK ||
            size != out.size()) {
            throw std::runtime_error("a Mesen state that does not inflate");
        }
        return out;
    }
    if (file.size() >= 12 && Bytes(file.begin(), file.begin() + 4) == Bytes{0, 0, 0x22, 0x5A}) {
        return RunLengthDecode(file, 12);
    }
    if (file.size() >= 2 && file[0] == 0x1F && file[1] == 0x8B) {
        // Every member, as gzip reads them.
        z_stream stream{};
        inflateInit2(&stream, 31);
        Bytes out(16 << 20);
        stream.next_in = const_cast<Bytef*>(file.data());
        stream.avail_in = static_cast<uInt>(file.size());
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        int status = Z_OK;
        while ((status = inflate(&stream, Z_FINISH)) == Z_STREAM_END && stream.avail_in >= 2 &&
               stream.next_in[0] == 0x1F && stream.next_in[1] == 0x8B) {
            inflateReset(&stream);
        }
        out.resize(static_cast<size_t>(stream.next_out - out.data()));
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

// The work RAM of an emulator core's state that starts with "BST1": ares's, whose
// size is fixed, or bsnes's, whose size is fixed for a profile; each after the
// battery RAM, which makes up the rest of the size.
inline Bytes RamOfBst1(const Bytes& core) {
    size_t at = 0;
    if (core.at(4) == 1 && core.at(5) == '1') {
        at = kAresBatteryAt + (core.size() - kAresBase) + kAresRamAfterBattery;
    } else if (std::string(reinterpret_cast<const char*>(&core.at(8)), 6) ==
               std::string("115.1\0", 6)) {
        at = 0x284 + (core.size() - (core.at(0x219) != 0 ? 282231 : 287612));
    } else {
        const std::string profile(reinterpret_cast<const char*>(&core.at(0x248)));
        at = kBsnesBatteryAt + (core.size() - BsnesBase(profile)) + kBsnesRamAfterBattery;
    }
    return Bytes(core.begin() + static_cast<long>(at),
                 core.begin() + static_cast<long>(at + kRamSize));
}

// The work RAM of a mednafen state, walking its sections and entries.
inline Bytes RamOfMednafen(const Bytes& state) {
    size_t at = 32 + 3 * ReadLittle(state, 0x18, 4) * ReadLittle(state, 0x1C, 4);
    while (at < state.size()) {
        const std::string section(reinterpret_cast<const char*>(&state.at(at)));
        const size_t end = at + 36 + ReadLittle(state, at + 32, 4);
        at += 36;
        while (at < end) {
            const size_t length = state.at(at);
            const std::string entry(state.begin() + static_cast<long>(at + 1),
                                    state.begin() + static_cast<long>(at + 1 + length));
            const size_t size = ReadLittle(state, at + 1 + length, 4);
            at += 5 + length;
            const size_t ram = section == "SNES" && entry == "WRAM"      ? at
                               : section == "DATA" && entry == "OmniCat" ? at + 524
                                                                         : 0;
            if (ram != 0) {
                return Bytes(state.begin() + static_cast<long>(ram),
                             state.begin() + static_cast<long>(ram + kRamSize));
            }
            at += size;
        }
    }
    throw std::runtime_error("no work RAM entry");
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
    const Bytes core(content.begin() + static_cast<long>(at),
                     content.begin() + static_cast<long>(end));
    if (std::string(core.begin(), core.begin() + 4) == "BST1") {
        return RamOfBst1(core);
    }
    if (std::string(core.begin(), core.begin() + 8) == "MDFNSVST") {
        return RamOfMednafen(core);
    }
    const std::string mesenWorkRam = std::string("memoryManager.workRam") + '\0';
    if (auto found =
            std::search(core.begin(), core.end(), mesenWorkRam.begin(), mesenWorkRam.end());
        found != core.end()) {
        const auto ram = found + static_cast<long>(mesenWorkRam.size() + 4);
        return Bytes(ram, ram + kRamSize);
    }
    if (core.size() == 562192 || core.size() == 564544) {
        return Bytes(core.begin() + 0x10C4C, core.begin() + 0x10C4C + kRamSize);
    }
    if (core.size() == 529132 || core.size() == 531668) {
        return Bytes(core.begin() + 0x10C10, core.begin() + 0x10C10 + kRamSize);
    }
    at = 14;
    end = core.size();
    while (at < end) {
        std::string name(core.begin() + at, core.begin() + at + 3);
        size_t length = 0;
        if (core.at(at + 4) == '-') {
            for (size_t i = 6; i < 10; ++i) {
                length = length << 8 | core[at + i];
            }
        } else {
            length = std::stoul(std::string(core.begin() + at + 4, core.begin() + at + 10));
        }
        if (name == "RAM") {
            return Bytes(core.begin() + at + 11, core.begin() + at + 11 + length);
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
// chunk short), RASTATE with extra blocks and padding, around Snes9x's and
// bsnes's states of each profile; mednafen's states of both modules, gzip and
// plain; ares's states.
inline std::vector<ContainerCase> ContainerCases() {
    return {
        {"plain.000", [](const Bytes& ram) { return FreezeFile(ram); }},
        {"older-plain.frz", [](const Bytes& ram) { return FreezeFile(ram, true); }},
        {"gzip.001", [](const Bytes& ram) { return Gzip(FreezeFile(ram)); }},
        {"gzip-two-members.003",
         [](const Bytes& ram) { return GzipInTwoMembers(FreezeFile(ram), 5000); }},
        {"gzip-empty-first-member.004",
         [](const Bytes& ram) { return GzipInTwoMembers(FreezeFile(ram), 0); }},
        {"gzip-header-crc.005",
         [](const Bytes& ram) { return GzipWithHeaderCrc(FreezeFile(ram)); }},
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
        {"bsnes-performance.state", [](const Bytes& ram) { return BsnesState(ram); }},
        {"rastate-bsnes-accuracy.state5",
         [](const Bytes& ram) { return RastateAround(BsnesState(ram, "Accuracy")); }},
        {"rzip-rastate-bsnes-balanced.state6",
         [](const Bytes& ram) {
             return Rzip(RastateAround(BsnesState(ram, "Balanced")), 0x20000);
         }},
        {"rzip-bsnes-64k.state7",
         [](const Bytes& ram) { return Rzip(BsnesState(ram, "Performance"), 0x10000); }},
        {"mednafen-faust.mc0", [](const Bytes& ram) { return MednafenGzip(MednafenState(ram)); }},
        {"mednafen-snes.mc1",
         [](const Bytes& ram) { return MednafenGzip(MednafenState(ram, false)); }},
        {"mednafen-faust-plain.mc2",
         [](const Bytes& ram) { return MednafenState(ram, true, 0, 0); }},
        {"mednafen-snes-plain.mc3", [](const Bytes& ram) { return MednafenState(ram, false); }},
        {"ares.bs1", [](const Bytes& ram) { return AresState(ram); }},
        {"bsnes-v115.state", [](const Bytes& ram) { return BsnesV115State(ram); }},
        {"rastate-bsnes-v115-accurate-ppu.state8",
         [](const Bytes& ram) { return RastateAround(BsnesV115State(ram, false)); }},
        {"rastate-snes9x2005.state",
         [](const Bytes& ram) { return RastateAround(Snes9x2005State(ram)); }},
        {"rzip-rastate-snes9x2005-plus.state1",
         [](const Bytes& ram) { return Rzip(RastateAround(Snes9x2005State(ram, true)), 0x20000); }},
        {"rzip-snes9x2005.state2",
         [](const Bytes& ram) { return Rzip(Snes9x2005State(ram), 0x20000); }},
        {"rastate-snes9x2005-arm.state3",
         [](const Bytes& ram) { return RastateAround(Snes9x2005ArmState(ram)); }},
        {"rzip-rastate-snes9x2005-plus-arm.state4",
         [](const Bytes& ram) {
             return Rzip(RastateAround(Snes9x2005ArmState(ram, true)), 0x20000);
         }},
        {"bsnes-program-slot.bst", [](const Bytes& ram) { return BstFile(BsnesV115State(ram)); }},
        {"bsnes-program-no-preview.bst",
         [](const Bytes& ram) { return BstFile(BsnesV115State(ram, false), {}); }},
        {"mesen.mss", [](const Bytes& ram) { return MesenFile(MesenRecords(ram)); }},
        {"rzip-rastate-bsnes-v115.state",
         [](const Bytes& ram) { return Rzip(RastateAround(BsnesV115State(ram)), 0x20000); }},
    };
}

// Containers that are not what they claim, or hold no state the editor reads, with
// the reason the user reads.
struct DamagedCase {
    std::string name;
    Bytes file;
    std::string_view reason;
};

inline Bytes Append2(Bytes bytes, const Bytes& more) {
    Append(bytes, more);
    return bytes;
}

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
    const Bytes ram = PatternedBytes(kRamSize);
    const Bytes bsnes = BsnesState(ram);
    const Bytes ares = AresState(ram);
    const Bytes bsnesV115 = BsnesV115State(ram);
    const Bytes bst = BstFile(bsnesV115);
    const Bytes mesen = MesenFile(MesenRecords(ram));
    // The state data's size: after the header, the picture, the name and the flag.
    const size_t mesenSizeAt = 35 + ReadLittle(mesen, 31, 4) + 4 + 9 + 1;
    Bytes mesenNoWorkRam;
    AppendMesenRecord(mesenNoWorkRam, "cpu.a", {0x34, 0x12});
    AppendMesenRecord(mesenNoWorkRam, "ppu.vram", PatternedBytes(0x10000));
    Bytes mesenRecordsPastTheEnd = MesenRecords(ram);
    AppendMesenRecord(mesenRecordsPastTheEnd, "spc.ram", PatternedBytes(0x100));
    mesenRecordsPastTheEnd.resize(mesenRecordsPastTheEnd.size() - 1);
    const auto mesenWithSecondWorkRam = [&](size_t size) {
        Bytes records = MesenRecords(ram);
        AppendMesenRecord(records, "memoryManager.workRam", Bytes(size, 0xA5));
        return MesenFile(records);
    };
    Bytes mesenShortThenWhole = MesenRecords(ram, 0x10000);
    AppendMesenRecord(mesenShortThenWhole, "memoryManager.workRam", ram);
    // The coded state one byte short, the preview gone: the last group lacks a byte.
    Bytes bstCut = Cut(bst, 12 + ReadLittle(bst, 4, 4) - 1);
    bstCut = With(
        bstCut, 4,
        {static_cast<uint8_t>(bstCut.size() - 12), static_cast<uint8_t>((bstCut.size() - 12) >> 8),
         static_cast<uint8_t>((bstCut.size() - 12) >> 16), 0});
    bstCut = With(bstCut, 8, {0, 0, 0, 0});
    const Bytes mednafen = MednafenState(ram);
    const Bytes mednafenGzip = MednafenGzip(mednafen);
    // The "WRAM" entry's data size, after the preview and the "CPU" entry.
    const size_t wramSizeAt = 32 + 3 * 8 * 4 + 36 + 1 + 3 + 4 + 40 + 1 + 4;
    Bytes omniCatVersion5 = MednafenState(ram, false);
    omniCatVersion5.at(32 + 3 * 8 * 4 + 36 + 1 + 7 + 4 + 4) = 5;
    Bytes badHeaderCrc = GzipWithHeaderCrc(freeze);
    badHeaderCrc.at(20) ^= 0xFF;
    constexpr std::string_view bsnesVersion30 =
        "This is a bsnes state of serializer version 30, which the editor cannot read.";
    return {
        {"truncated gzip", Cut(gzip, gzip.size() / 2), kGzipDamaged},
        {"gzip magic alone", Bytes{0x1F, 0x8B}, kGzipDamaged},
        {"gzip with a wrong checksum", With(gzip, gzip.size() - 8, {0, 0, 0, 0}), kGzipDamaged},
        {"gzip of no state", Gzip(Text("hello")), kGzipNoState},
        {"gzip whose header checksum does not match", badHeaderCrc, kGzipHeaderCrc},
        {"gzip of nothing", Gzip({}), kGzipEmpty},
        {"gzip of two empty members", Append2(Gzip({}), Gzip({})), kGzipEmpty},
        {"gzip whose second member is cut short", Cut(GzipInTwoMembers(freeze, 5000), gzip.size()),
         kGzipDamaged},
        {"RZIP of nothing", Rzip({}, 0x20000), kRzipEmpty},
        {"RASTATE with an empty MEM block", RastateAround({}), kRastateEmptyCoreState},
        {"RZIP of RASTATE with an empty MEM block", Rzip(RastateAround({}), 0x20000),
         kRastateEmptyCoreState},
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
        {"RZIP of no state, as of a battery save", Rzip(Bytes(0x2000, 0xFF), 0x20000),
         kRzipNoState},
        {"RZIP of RASTATE of another core", Rzip(RastateAround(otherCore), 0x20000), kOtherCore},
        {"freeze file without RAM", noRam, kFreezeNoWorkRam},
        {"freeze file with a short RAM", shortRam, kFreezeNoWorkRam},
        {"freeze file cut in a block", Cut(freeze, freeze.size() - 3), kFreezeDamaged},
        {"freeze file cut in a block header", Cut(freeze, 20), kFreezeDamaged},
        {"freeze file with a wrong version", With(freeze, 10, {'x'}), kFreezeDamaged},
        {"freeze block length not a number", With(freeze, 18, {'a'}), kFreezeDamaged},
        {"gzip of a damaged freeze file", Gzip(Cut(freeze, freeze.size() - 3)), kFreezeDamaged},
        {"bsnes state of another serializer version", BsnesState(ram, "Performance", 0x2000, 30),
         bsnesVersion30},
        {"RZIP of RASTATE of a bsnes state of another version",
         Rzip(RastateAround(BsnesState(ram, "Accuracy", 0x2000, 30)), 0x20000), bsnesVersion30},
        {"bsnes state of another profile", BsnesState(ram, "Turbo"), kBsnesProfile},
        {"bsnes state cut short", Cut(bsnes, bsnes.size() - 100), kBsnesSize},
        {"bsnes state cut after the work RAM", Cut(bsnes, 0x258 + 0x2000 + 10315 + kRamSize),
         kBsnesSize},
        {"bsnes state with bytes added", Append2(bsnes, Bytes(16, 0)), kBsnesSize},
        {"bsnes state's header alone", Cut(bsnes, 0x100), kBsnesDamaged},
        {"bsnes state cut by as much as its battery RAM", Cut(bsnes, bsnes.size() - 0x2000),
         kBsnesSize},
        {"bsnes state of a cartridge with 32 KiB of battery RAM",
         BsnesState(ram, "Accuracy", 0x8000), kBsnesSize},
        {"bsnes signature alone", Text("BST1"), kBsnesDamaged},
        {"bsnes v115 state of another version", BsnesV115State(ram, true, 0x2000, "115.2"),
         "This is a state of bsnes version 115.2, which the editor cannot read: it reads those "
         "of version 115.1."},
        {"RZIP of RASTATE of a bsnes state of a later version",
         Rzip(RastateAround(BsnesV115State(ram, true, 0x2000, "116")), 0x20000),
         "This is a state of bsnes version 116, which the editor cannot read: it reads those of "
         "version 115.1."},
        {"bsnes v115 state cut short", Cut(bsnesV115, bsnesV115.size() - 1), kBsnesDamaged},
        {"bsnes v115 state with a byte added", Append2(bsnesV115, Bytes(1, 0)), kBsnesDamaged},
        {"bsnes v115 state whose size field is one more", With(bsnesV115, 4, {0x78}),
         kBsnesDamaged},
        {"bsnes v115 state's header alone", Cut(bsnesV115, 0x100), kBsnesDamaged},
        {"bsnes v115 state of a cartridge with 2 KiB of battery RAM",
         BsnesV115State(ram, true, 0x800), kBsnesV115Size},
        {"bsnes v115 state with the accurate PPU's flag and the fast PPU's size",
         With(bsnesV115, 0x219, {0}), kBsnesV115Size},
        {"bsnes v115 state whose version text is damaged", With(bsnesV115, 9, {'x'}),
         kBsnesNoVersion},
        {"RASTATE of a Snes9x 2005 state one byte short",
         RastateAround(Cut(Snes9x2005State(ram), 562191)), kOtherCore},
        {"RASTATE of a 32-bit ARM Snes9x 2005 Plus state one byte long",
         RastateAround(Append2(Snes9x2005ArmState(ram, true), Bytes(1, 0))), kOtherCore},
        {"RZIP of a Snes9x 2005 Plus state with a byte added",
         Rzip(Append2(Snes9x2005State(ram, true), Bytes(1, 0)), 0x20000), kRzipNoState},
        {"gzip of a Snes9x 2005 state", Gzip(Snes9x2005State(ram)), kGzipNoState},
        {"Mesen state's header alone", Cut(mesen, 35), kMesenDamaged},
        {"Mesen signature alone", Text("MSS"), kMesenDamaged},
        {"Mesen state cut in its stream", Cut(mesen, mesen.size() - 10), kMesenDamaged},
        {"Mesen state whose stream does not inflate", With(mesen, mesen.size() - 200, {1, 2, 3}),
         kMesenDamaged},
        {"Mesen state whose size is not its stream's", With(mesen, mesenSizeAt, {0x01}),
         kMesenDamaged},
        {"Mesen state whose size is beyond any state", With(mesen, mesenSizeAt + 3, {0x40}),
         kTooLarge},
        {"Mesen state whose picture runs past the end", With(mesen, 31, {0xFF, 0xFF, 0xFF, 0x00}),
         kMesenDamaged},
        {"Mesen state of file format version 3", MesenFile(MesenRecords(ram), 3), kMesenVersion},
        {"Mesen state of another console", MesenFile(MesenRecords(ram), 4, 1), kMesenConsole},
        {"Mesen state stored uncompressed", MesenFile(MesenRecords(ram), 4, 0, 0),
         kMesenUncompressed},
        {"Mesen state without work RAM", MesenFile(mesenNoWorkRam), kMesenNoWorkRam},
        {"Mesen state whose work RAM is short", MesenFile(MesenRecords(ram, 0x10000)),
         kMesenNoWorkRam},
        {"Mesen state whose last record runs past the end", MesenFile(mesenRecordsPastTheEnd),
         kMesenDamaged},
        {"Mesen state with a second work RAM record at the end", mesenWithSecondWorkRam(0x20000),
         kMesenTwoWorkRams},
        {"Mesen state with a second, short, work RAM record", mesenWithSecondWorkRam(0x100),
         kMesenTwoWorkRams},
        {"Mesen state with a short work RAM record, then a whole one",
         MesenFile(mesenShortThenWhole), kMesenTwoWorkRams},
        {".bst header alone", Cut(bst, 12), kBstDamaged},
        {".bst signature alone", Bytes{0x00, 0x00, 0x22, 0x5A}, kBstDamaged},
        {".bst whose coded state runs past its end", With(bst, 4, {0xFF, 0xFF, 0xFF, 0x00}),
         kBstDamaged},
        {".bst whose coded state is cut short", bstCut, kBstDamaged},
        {".bst whose coded state says more than any state", With(bst, 12 + 4, {0x40}), kTooLarge},
        {".bst of no state", BstFile(Text("hello, world")), kBstNoState},
        {".bst of a bsnes state of another version",
         BstFile(BsnesV115State(ram, true, 0x2000, "115.2")),
         "This is a state of bsnes version 115.2, which the editor cannot read: it reads those "
         "of version 115.1."},
        {"ares state of another version", AresState(ram, 0x2000, "126"),
         "This is an ares state of version 126, which the editor cannot read."},
        {"bsnes state whose serializer version reads as an ares version text",
         BsnesState(ram, "Performance", 0x2000, 12544),
         "This is a bsnes state of serializer version 12544, which the editor cannot read."},
        {"ares state whose version text goes on after its NUL", With(ares, 9, {'x', 'y'}),
         "This ares state is damaged: its version text is not a version."},
        {"ares state whose version text is no number", AresState(ram, 0x2000, "125junk"),
         "This ares state is damaged: its version text is not a version."},
        {"ares state cut after the work RAM", Cut(ares, 0x28B + 0x2000 + kRamSize), kAresSize},
        {"ares state's header alone", Cut(ares, 0x100), kAresDamaged},
        {"ares state of a cartridge with 2 KiB of battery RAM", AresState(ram, 0x800), kAresSize},
        {"mednafen state cut short", Cut(mednafen, mednafen.size() - 10), kMednafenDamaged},
        {"mednafen gzip cut short", Cut(mednafenGzip, mednafenGzip.size() - 4), kGzipDamaged},
        {"mednafen gzip with a wrong trailer", With(mednafenGzip, mednafenGzip.size() - 1, {0x7F}),
         kGzipDamaged},
        {"mednafen state whose WRAM entry is of the wrong size",
         With(mednafen, wramSizeAt, {0x00, 0x00, 0x01, 0x00}), kMednafenDamaged},
        {"mednafen state of another module", MednafenState(PatternedBytes(0x10000)),
         kMednafenNoWorkRam},
        {"mednafen snes state of another OmniCat version", omniCatVersion5,
         kMednafenOmniCatVersion},
        {"mednafen state with a preview larger than the state",
         With(mednafen, 0x18, {0, 0x10, 0, 0, 0, 0x10}), kMednafenDamaged},
        {"mednafen header alone", Cut(mednafen, 20), kMednafenDamaged},
    };
}

}  // namespace quorvane::testing
