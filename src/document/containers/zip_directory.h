#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "document/file_system.h"

namespace quorvane {

// The directory of a ZIP archive as the bsnes program reads it (nall's ZIP decoder):
// the end record is the last one in the file whose comment ends where the file ends,
// the central directory is where it says, records follow one another for as long as
// they start with their signature, and each entry's data follows its local header.
// Any other reader could be pointed elsewhere by an archive made to differ, and the
// editor shows and writes the state bsnes loads.

// One entry, as its central record gives it.
struct ZipRecord {
    // The name bsnes sees: its bytes as they stand, up to a NUL byte if any.
    std::string name;
    // Where its central record, its local header and its data start.
    size_t central = 0;
    size_t centralSize = 0;
    size_t local = 0;
    size_t data = 0;
    uint16_t flags = 0;
    uint16_t method = 0;
    // The DOS time and date.
    uint16_t time = 0;
    uint16_t date = 0;
    uint32_t crc = 0;
    uint32_t storedSize = 0;
    uint32_t size = 0;
    // Lengths of the central record's variable parts, and of the whole name.
    size_t nameLength = 0;
    size_t centralExtra = 0;
    size_t comment = 0;
    size_t localExtra = 0;
};

struct ZipDirectory {
    std::vector<ZipRecord> records;
    // Where the central directory starts, where its records stop, and where the end
    // record starts.
    size_t centralAt = 0;
    size_t centralEnd = 0;
    size_t endAt = 0;
};

// Reads `archive`'s directory as bsnes does, checking each local header against its
// central record and that every part lies inside the file; false for an archive that
// bsnes could not read or that is damaged.
bool ReadZipDirectory(std::span<const uint8_t> archive, ZipDirectory& directory);

// Why `archive`, whose directory is `directory`, cannot be written again as it is,
// its entries spliced: empty where it is laid out exactly as bsnes writes an archive
// (local headers one after another from the start, without extra fields or data
// descriptors, then the central directory, then one end record) and no other reader
// could read it otherwise.
std::string_view WhyNotWritable(std::span<const uint8_t> archive, const ZipDirectory& directory);

// `archive` with the entry `index` of `directory` holding `stored` (as its method
// stores it, `size` bytes with the checksum `crc` once unpacked) into `result`:
// every other entry's bytes copied as they are, the entry's own header fields kept
// but for its checksum and sizes, the central directory's offsets moved after it.
void SpliceZipEntry(std::span<const uint8_t> archive, const ZipDirectory& directory, size_t index,
                    std::span<const uint8_t> stored, uint32_t size, uint32_t crc, Bytes& result);

}  // namespace quorvane
