#pragma once

#include <cstddef>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "document/file_system.h"
#include "support/state_containers.h"
#include "support/test_rom.h"

namespace quorvane::testing {

// Where the state's sizes lie in a Mesen 2 file (.mss), by the tests' own walk: the
// header (signature, versions, console), the picture's 20-byte description with its
// compressed size C at 31, C bytes of picture, a 32-bit length and the ROM's name,
// and the byte that says the state is compressed. The state's size, its compressed
// size and its zlib stream follow.
inline size_t MesenSizesAt(const Bytes& file) {
    if (file.size() < 35 || std::string(file.begin(), file.begin() + 3) != "MSS") {
        throw std::runtime_error("no Mesen state");
    }
    const size_t nameAt = 35 + ReadLittle(file, 31, 4);
    const size_t flagAt = nameAt + 4 + ReadLittle(file, nameAt, 4);
    if (file.at(flagAt) != 1) {
        throw std::runtime_error("a Mesen state stored uncompressed");
    }
    return flagAt + 1;
}

// One record of Mesen's state data: a NUL-terminated name, a 32-bit size, the value.
struct MesenRecordSpan {
    std::string name;
    size_t value;
    size_t size;

    bool operator==(const MesenRecordSpan&) const = default;
};

inline void PrintTo(const MesenRecordSpan& record, std::ostream* out) {
    *out << record.name << " at " << record.value << ", " << record.size << " bytes";
}

inline std::vector<MesenRecordSpan> MesenRecordLayout(const Bytes& data) {
    std::vector<MesenRecordSpan> records;
    for (size_t at = 0; at < data.size();) {
        size_t end = at;
        while (end < data.size() && data[end] != 0) {
            ++end;
        }
        if (end == at || data.size() - end < 5) {
            throw std::runtime_error("a record without a name or a size");
        }
        const size_t size = ReadLittle(data, end + 1, 4);
        const size_t value = end + 5;
        if (data.size() - value < size) {
            throw std::runtime_error("a record runs past the state");
        }
        records.push_back({std::string(data.begin() + static_cast<long>(at),
                                       data.begin() + static_cast<long>(end)),
                           value, size});
        at = value + size;
    }
    return records;
}

// Where the record `memoryManager.workRam` holds the console's work RAM.
inline size_t MesenWorkRamAt(const Bytes& data) {
    for (const MesenRecordSpan& record : MesenRecordLayout(data)) {
        if (record.name == "memoryManager.workRam") {
            if (record.size != kRamSize) {
                throw std::runtime_error("a work RAM record of another size");
            }
            return record.value;
        }
    }
    throw std::runtime_error("no work RAM record");
}

}  // namespace quorvane::testing
