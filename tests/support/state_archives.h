#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "document/file_system.h"
#include "support/state_containers.h"

namespace quorvane::testing {

// The bsnes program's archive of a game's states (.bsz), written and taken apart by
// the tests alone, header by header: the editor's own ZIP code is what they check.

// One entry, as its local header and central record give it.
struct ZipEntry {
    std::string name;
    // What the entry holds, uncompressed.
    Bytes data;
    // The DOS time and date: (hour << 11) | (minute << 5) | (second / 2), and
    // ((year - 1980) << 9) | (month << 5) | day.
    uint16_t time = 0;
    uint16_t date = 0;
    // 0 stored, 8 deflated.
    uint16_t method = 0;
    // An extra field in the local header and the central record, as zip writes them.
    Bytes extra = {};
};

inline uint16_t DosTime(int hour, int minute, int second) {
    return static_cast<uint16_t>(hour << 11 | minute << 5 | second / 2);
}

inline uint16_t DosDate(int year, int month, int day) {
    return static_cast<uint16_t>((year - 1980) << 9 | month << 5 | day);
}

inline uint32_t Crc32(const Bytes& bytes) {
    return static_cast<uint32_t>(
        crc32(crc32(0, nullptr, 0), bytes.data(), static_cast<uInt>(bytes.size())));
}

// A raw deflate stream, as method 8 holds it.
inline Bytes RawDeflate(const Bytes& bytes) {
    z_stream stream{};
    deflateInit2(&stream, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    return DeflateAll(stream, bytes);
}

inline Bytes RawInflate(const Bytes& bytes, size_t size) {
    z_stream stream{};
    inflateInit2(&stream, -15);
    Bytes out(size);
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    if (result != Z_STREAM_END || stream.total_out != size) {
        throw std::runtime_error("the entry does not inflate to its size");
    }
    return out;
}

// A ZIP archive as bsnes writes it (version 2.0, no flags, CRC-32 and sizes in both
// headers), of these entries in this order.
inline Bytes ZipArchive(const std::vector<ZipEntry>& entries) {
    Bytes archive;
    Bytes central;
    for (const ZipEntry& entry : entries) {
        const Bytes stored = entry.method == 8 ? RawDeflate(entry.data) : entry.data;
        const uint32_t crc = Crc32(entry.data);
        auto header = [&](Bytes& to, bool local) {
            AppendLittle(to, local ? 0x04034B50 : 0x02014B50, 4);
            if (!local) {
                AppendLittle(to, 20, 2);  // made by
            }
            AppendLittle(to, 20, 2);  // needed
            AppendLittle(to, 0, 2);   // flags
            AppendLittle(to, entry.method, 2);
            AppendLittle(to, entry.time, 2);
            AppendLittle(to, entry.date, 2);
            AppendLittle(to, crc, 4);
            AppendLittle(to, stored.size(), 4);
            AppendLittle(to, entry.data.size(), 4);
            AppendLittle(to, entry.name.size(), 2);
            AppendLittle(to, entry.extra.size(), 2);
            if (!local) {
                AppendLittle(to, 0, 2);  // comment
                AppendLittle(to, 0, 2);  // disk
                AppendLittle(to, 0, 2);  // internal attributes
                AppendLittle(to, 0, 4);  // external attributes
                AppendLittle(to, archive.size(), 4);
            }
            Append(to, Text(entry.name));
            Append(to, entry.extra);
        };
        header(central, false);
        header(archive, true);
        Append(archive, stored);
    }
    const size_t centralAt = archive.size();
    Append(archive, central);
    AppendLittle(archive, 0x06054B50, 4);
    AppendLittle(archive, 0, 4);  // disks
    AppendLittle(archive, entries.size(), 2);
    AppendLittle(archive, entries.size(), 2);
    AppendLittle(archive, central.size(), 4);
    AppendLittle(archive, centralAt, 4);
    AppendLittle(archive, 0, 2);  // comment
    return archive;
}

// An archive of `hidden` and then `shown` whose end record's comment holds a second
// central directory and end record: bsnes, unzip and Python's zipfile take the last
// end record and find `shown` alone; libzip took the first and found `hidden`.
inline Bytes SecondEndRecordInTheComment(const ZipEntry& hidden, const ZipEntry& shown) {
    const Bytes both = ZipArchive({hidden, shown});
    const size_t centralAt = ReadLittle(both, both.size() - 22 + 16, 4);
    const size_t firstRecord = 46 + hidden.name.size();
    const size_t secondRecord = 46 + shown.name.size();
    Bytes archive(both.begin(),
                  both.begin() + static_cast<std::ptrdiff_t>(centralAt + firstRecord));
    auto end = [&](size_t recordAt, size_t recordSize, size_t comment) {
        AppendLittle(archive, 0x06054B50, 4);
        AppendLittle(archive, 0, 4);  // disks
        AppendLittle(archive, 1, 2);
        AppendLittle(archive, 1, 2);
        AppendLittle(archive, recordSize, 4);
        AppendLittle(archive, recordAt, 4);
        AppendLittle(archive, comment, 2);
    };
    end(centralAt, firstRecord, secondRecord + 22);
    const size_t secondAt = archive.size();
    archive.insert(
        archive.end(), both.begin() + static_cast<std::ptrdiff_t>(centralAt + firstRecord),
        both.begin() + static_cast<std::ptrdiff_t>(centralAt + firstRecord + secondRecord));
    end(secondAt, secondRecord, 0);
    return archive;
}

// The clock's time zone set to `zone` for the life of the object, then put back.
class ClockZone {
  public:
    explicit ClockZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            m_old = old;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ClockZone() {
        if (m_old) {
            setenv("TZ", m_old->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    ClockZone(const ClockZone&) = delete;
    ClockZone& operator=(const ClockZone&) = delete;

  private:
    std::optional<std::string> m_old;
};

// One entry of an archive as the file holds it.
struct ZipPart {
    std::string name;
    // The local header, its name and extra field, and the data as stored.
    Bytes local;
    // The central record, with its name, extra field and comment; the local header's
    // offset in it, which moves when an entry before it changes length, left 0.
    Bytes central;
    uint32_t crc = 0;
    uint16_t method = 0;
    uint16_t time = 0;
    uint16_t date = 0;
    // What the entry holds, inflated where it is deflated.
    Bytes data;
};

// The entries of `archive`, as its central directory lists them; throws where the
// headers do not agree.
inline std::vector<ZipPart> ZipParts(const Bytes& archive) {
    size_t end = archive.size() - 22;
    while (ReadLittle(archive, end, 4) != 0x06054B50) {
        if (end-- == 0) {
            throw std::runtime_error("no end record");
        }
    }
    const size_t count = ReadLittle(archive, end + 10, 2);
    size_t at = ReadLittle(archive, end + 16, 4);
    if (at + ReadLittle(archive, end + 12, 4) != end) {
        throw std::runtime_error("the central directory is not where the end record says");
    }
    std::vector<ZipPart> parts;
    for (size_t i = 0; i < count; ++i) {
        if (ReadLittle(archive, at, 4) != 0x02014B50) {
            throw std::runtime_error("no central record");
        }
        ZipPart part;
        part.method = static_cast<uint16_t>(ReadLittle(archive, at + 10, 2));
        part.time = static_cast<uint16_t>(ReadLittle(archive, at + 12, 2));
        part.date = static_cast<uint16_t>(ReadLittle(archive, at + 14, 2));
        part.crc = static_cast<uint32_t>(ReadLittle(archive, at + 16, 4));
        const size_t stored = ReadLittle(archive, at + 20, 4);
        const size_t size = ReadLittle(archive, at + 24, 4);
        const size_t nameLength = ReadLittle(archive, at + 28, 2);
        const size_t skipped = ReadLittle(archive, at + 30, 2) + ReadLittle(archive, at + 32, 2);
        const size_t local = ReadLittle(archive, at + 42, 4);
        part.name.assign(archive.begin() + static_cast<std::ptrdiff_t>(at + 46),
                         archive.begin() + static_cast<std::ptrdiff_t>(at + 46 + nameLength));
        part.central.assign(
            archive.begin() + static_cast<std::ptrdiff_t>(at),
            archive.begin() + static_cast<std::ptrdiff_t>(at + 46 + nameLength + skipped));
        std::fill(part.central.begin() + 42, part.central.begin() + 46, 0);
        at += 46 + nameLength + skipped;
        if (ReadLittle(archive, local, 4) != 0x04034B50 ||
            ReadLittle(archive, local + 14, 4) != part.crc ||
            ReadLittle(archive, local + 18, 4) != stored ||
            ReadLittle(archive, local + 22, 4) != size) {
            throw std::runtime_error("a local header disagrees with its central record");
        }
        const size_t dataAt =
            local + 30 + ReadLittle(archive, local + 26, 2) + ReadLittle(archive, local + 28, 2);
        part.local.assign(archive.begin() + static_cast<std::ptrdiff_t>(local),
                          archive.begin() + static_cast<std::ptrdiff_t>(dataAt + stored));
        const Bytes data(archive.begin() + static_cast<std::ptrdiff_t>(dataAt),
                         archive.begin() + static_cast<std::ptrdiff_t>(dataAt + stored));
        part.data = part.method == 8 ? RawInflate(data, size) : data;
        parts.push_back(std::move(part));
    }
    return parts;
}

// The bsnes v115 state inside a .bst, the work RAM `ram` in it.
inline Bytes SlotOf(const Bytes& ram) {
    return BstFile(BsnesV115State(ram));
}

// The work RAM of a .bst entry, decoded by the tests' own code.
inline Bytes RamOfSlot(const Bytes& bst) {
    const Bytes core = RunLengthDecode(bst, 12);
    return Bytes(core.begin() + 0x2284, core.begin() + 0x2284 + kRamSize);
}

}  // namespace quorvane::testing
