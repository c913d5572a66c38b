#include "document/containers/zip_directory.h"

#include <algorithm>
#include <set>

#include "document/containers/byte_order.h"
#include "document/containers/container_reasons.h"

namespace quorvane {

namespace {

constexpr uint32_t kLocalSignature = 0x04034B50;
constexpr uint32_t kCentralSignature = 0x02014B50;
constexpr uint32_t kEndSignature = 0x06054B50;
constexpr uint32_t kZip64LocatorSignature = 0x07064B50;
constexpr size_t kLocalHeaderSize = 30;
constexpr size_t kCentralRecordSize = 46;
constexpr size_t kEndRecordSize = 22;
constexpr size_t kZip64LocatorSize = 20;
constexpr size_t kLongestComment = 0xFFFF;
// Where the fields a local header shares with its central record start in each, and
// their length: version needed, flags, method, time, date, checksum, sizes, name
// length.
constexpr size_t kLocalShared = 4;
constexpr size_t kCentralShared = 6;
constexpr size_t kSharedLength = 24;
// General purpose flags that change neither where an entry's bytes lie nor how they
// read: deflate's options and names in UTF-8.
constexpr uint16_t kHarmlessFlags = 0x0806;
constexpr uint16_t kDataDescriptor = 0x0008;

uint32_t Read(std::span<const uint8_t> bytes, size_t at, size_t width) {
    return static_cast<uint32_t>(ReadLittleEndian(bytes, at, width));
}

bool Fits(std::span<const uint8_t> bytes, size_t at, size_t length) {
    return at <= bytes.size() && length <= bytes.size() - at;
}

// The end record as nall's decoder finds it: going back from the end, the first
// signature whose comment ends where the file ends. It stops short of the 23rd byte.
bool FindEndRecord(std::span<const uint8_t> archive, size_t& endAt) {
    if (archive.size() < kEndRecordSize) {
        return false;
    }
    for (size_t at = archive.size() - kEndRecordSize; at > kEndRecordSize; --at) {
        if (Read(archive, at, 4) == kEndSignature &&
            at + kEndRecordSize + Read(archive, at + 20, 2) == archive.size()) {
            endAt = at;
            return true;
        }
    }
    return false;
}

// The entry whose central record starts at `at`, its local header checked against it.
bool ReadRecord(std::span<const uint8_t> archive, size_t at, ZipRecord& record) {
    if (!Fits(archive, at, kCentralRecordSize)) {
        return false;
    }
    record.central = at;
    record.flags = static_cast<uint16_t>(Read(archive, at + 8, 2));
    record.method = static_cast<uint16_t>(Read(archive, at + 10, 2));
    record.time = static_cast<uint16_t>(Read(archive, at + 12, 2));
    record.date = static_cast<uint16_t>(Read(archive, at + 14, 2));
    record.crc = Read(archive, at + 16, 4);
    record.storedSize = Read(archive, at + 20, 4);
    record.size = Read(archive, at + 24, 4);
    record.nameLength = Read(archive, at + 28, 2);
    record.centralExtra = Read(archive, at + 30, 2);
    record.comment = Read(archive, at + 32, 2);
    record.local = Read(archive, at + 42, 4);
    record.centralSize =
        kCentralRecordSize + record.nameLength + record.centralExtra + record.comment;
    if (!Fits(archive, at, record.centralSize) ||
        !Fits(archive, record.local, kLocalHeaderSize + record.nameLength) ||
        Read(archive, record.local, 4) != kLocalSignature ||
        Read(archive, record.local + 26, 2) != record.nameLength) {
        return false;
    }
    const auto name = archive.subspan(at + kCentralRecordSize, record.nameLength);
    if (!std::ranges::equal(name,
                            archive.subspan(record.local + kLocalHeaderSize, record.nameLength))) {
        return false;
    }
    record.name.assign(name.begin(), std::find(name.begin(), name.end(), uint8_t{0}));
    // With a data descriptor, the local header's checksum and sizes may be left 0.
    const bool described = (record.flags & kDataDescriptor) != 0;
    if (Read(archive, record.local + 6, 2) != record.flags ||
        Read(archive, record.local + 8, 2) != record.method ||
        (!described && (Read(archive, record.local + 14, 4) != record.crc ||
                        Read(archive, record.local + 18, 4) != record.storedSize ||
                        Read(archive, record.local + 22, 4) != record.size))) {
        return false;
    }
    record.localExtra = Read(archive, record.local + 28, 2);
    record.data = record.local + kLocalHeaderSize + record.nameLength + record.localExtra;
    return Fits(archive, record.data, record.storedSize);
}

bool SameSharedFields(std::span<const uint8_t> archive, const ZipRecord& record) {
    return std::ranges::equal(archive.subspan(record.local + kLocalShared, kSharedLength),
                              archive.subspan(record.central + kCentralShared, kSharedLength));
}

// Whether the end record's signature stands anywhere but at the end record, after
// the entries' data, where a reader that looks for it from the end (unzip,
// Python's zipfile) or tries each in the last 64 KiB could take it; or a ZIP64
// locator stands before it. The entries' data is not searched:
// a state's bytes may hold the signature by chance, and no reader takes a record
// there whose directory does not lead back to the entries.
bool OtherEndRecords(std::span<const uint8_t> archive, size_t dataEnd, size_t endAt) {
    const size_t last = archive.size() > kEndRecordSize + kLongestComment
                            ? archive.size() - kEndRecordSize - kLongestComment
                            : 0;
    for (size_t at = std::max(last, dataEnd); at + 4 <= archive.size(); ++at) {
        if (at != endAt && Read(archive, at, 4) == kEndSignature) {
            return true;
        }
    }
    return endAt >= kZip64LocatorSize &&
           Read(archive, endAt - kZip64LocatorSize, 4) == kZip64LocatorSignature;
}

}  // namespace

bool ReadZipDirectory(std::span<const uint8_t> archive, ZipDirectory& directory) {
    directory = ZipDirectory{};
    size_t endAt = 0;
    if (!FindEndRecord(archive, endAt)) {
        return false;
    }
    const size_t count = Read(archive, endAt + 10, 2);
    if (Read(archive, endAt + 8, 2) != count) {
        return false;
    }
    directory.endAt = endAt;
    directory.centralAt = Read(archive, endAt + 16, 4);
    size_t at = directory.centralAt;
    while (Fits(archive, at, 4) && Read(archive, at, 4) == kCentralSignature) {
        ZipRecord record;
        if (directory.records.size() == count || !ReadRecord(archive, at, record)) {
            return false;
        }
        at += record.centralSize;
        directory.records.push_back(std::move(record));
    }
    directory.centralEnd = at;
    return directory.records.size() == count;
}

std::string_view WhyNotWritable(std::span<const uint8_t> archive, const ZipDirectory& directory) {
    const size_t endAt = directory.endAt;
    size_t dataEnd = 0;
    for (const ZipRecord& record : directory.records) {
        dataEnd = std::max(dataEnd, record.data + record.storedSize);
    }
    if (OtherEndRecords(archive, dataEnd, endAt) || directory.centralEnd != endAt ||
        Read(archive, endAt + 12, 4) != endAt - directory.centralAt ||
        Read(archive, endAt + 4, 4) != 0) {
        return kArchiveReadersDisagree;
    }
    std::set<std::string_view> names;
    for (const ZipRecord& record : directory.records) {
        if (record.name.size() != record.nameLength || !names.insert(record.name).second) {
            return kArchiveReadersDisagree;
        }
    }
    size_t next = 0;
    for (const ZipRecord& record : directory.records) {
        if (record.local != next || record.localExtra != 0 || record.centralExtra != 0 ||
            record.comment != 0 || (record.flags & ~kHarmlessFlags) != 0 ||
            !SameSharedFields(archive, record)) {
            return kArchiveNotAsBsnesWrites;
        }
        next = record.data + record.storedSize;
    }
    return directory.centralAt == next ? std::string_view() : kArchiveNotAsBsnesWrites;
}

void SpliceZipEntry(std::span<const uint8_t> archive, const ZipDirectory& directory, size_t index,
                    std::span<const uint8_t> stored, uint32_t size, uint32_t crc, Bytes& result) {
    const ZipRecord& entry = directory.records[index];
    const size_t after = entry.data + entry.storedSize;
    result.clear();
    result.reserve(archive.size() - entry.storedSize + stored.size());
    result.insert(result.end(), archive.begin(), archive.begin() + entry.data);
    result.insert(result.end(), stored.begin(), stored.end());
    result.insert(result.end(), archive.begin() + after, archive.end());
    // Everything after the entry's data moved by the same length.
    auto moved = [&](size_t at) { return at - after + entry.data + stored.size(); };
    for (size_t at : {entry.local + 14, moved(entry.central) + 16}) {
        WriteLittleEndian(result, at, crc, 4);
        WriteLittleEndian(result, at + 4, stored.size(), 4);
        WriteLittleEndian(result, at + 8, size, 4);
    }
    for (size_t i = index + 1; i < directory.records.size(); ++i) {
        const ZipRecord& record = directory.records[i];
        WriteLittleEndian(result, moved(record.central) + 42, moved(record.local), 4);
    }
    WriteLittleEndian(result, moved(directory.endAt) + 16, moved(directory.centralAt), 4);
}

}  // namespace quorvane
