#include "document/containers/mesen_state.h"

#include <zlib.h>

#include <string>

#include "document/containers/byte_order.h"
#include "document/containers/container_reasons.h"
#include "document/containers/zlib_stream.h"

namespace quorvane {

namespace {

constexpr size_t kFormatVersionAt = 7;
constexpr uint32_t kFormatVersion = 4;
constexpr size_t kConsoleAt = 11;
constexpr uint32_t kGamesConsole = 0;
constexpr size_t kPictureSizeAt = 31;
constexpr size_t kPictureAt = 35;
// Mesen deflates at its fastest level; a state deflated at another reads the same.
constexpr int kLevel = 1;
constexpr std::string_view kWorkRamRecord = "memoryManager.workRam";
// Longer than any record's name; a name that runs on is no record.
constexpr size_t kLongestName = 256;

IoStatus Damaged() {
    return IoStatus::Failure(std::string(kMesenDamaged));
}

class MesenHeader : public Packing {
  public:
    bool Pack(std::span<const uint8_t> content, Bytes& file) const override {
        file.assign(header.begin(), header.end());
        AppendLittleEndian(file, content.size(), 4);
        const size_t sizeAt = file.size();
        AppendLittleEndian(file, 0, 4);
        if (!DeflateStream(content, kZlibStream, kLevel, file)) {
            return false;
        }
        WriteLittleEndian(file, sizeAt, file.size() - sizeAt - 4, 4);
        file.insert(file.end(), rest.begin(), rest.end());
        return true;
    }

    // The bytes up to the state's sizes, and any after its stream.
    Bytes header;
    Bytes rest;
};

class MesenFile : public StateFormat {
  public:
    FormatLayer Layer() const override { return FormatLayer::Compression; }
    std::string_view Name() const override { return "Mesen 2's file (.mss)"; }
    bool Recognises(std::span<const uint8_t> file) const override {
        return StartsWith(file, kMesenFileSignature);
    }
    IoStatus Unpack(std::span<const uint8_t> file, size_t limit, Bytes& content,
                    std::unique_ptr<Packing>& packing, const StopRequest& stop) const override;
    bool HoldsOnlyCoreStates() const override { return true; }
    std::string_view HoldsNoState() const override { return kMesenNoWorkRam; }
};

IoStatus MesenFile::Unpack(std::span<const uint8_t> file, size_t limit, Bytes& content,
                           std::unique_ptr<Packing>& packing, const StopRequest&) const {
    if (file.size() < kPictureAt) {
        return Damaged();
    }
    if (ReadLittleEndian(file, kFormatVersionAt, 4) != kFormatVersion) {
        return IoStatus::Failure(std::string(kMesenVersion));
    }
    if (ReadLittleEndian(file, kConsoleAt, 4) != kGamesConsole) {
        return IoStatus::Failure(std::string(kMesenConsole));
    }
    size_t at = kPictureAt;
    const uint64_t picture = ReadLittleEndian(file, kPictureSizeAt, 4);
    if (file.size() - at < picture + 4) {
        return Damaged();
    }
    at += picture;
    const uint64_t name = ReadLittleEndian(file, at, 4);
    at += 4;
    if (file.size() - at < name + 9) {
        return Damaged();
    }
    at += name;
    if (file[at] != 1) {
        return IoStatus::Failure(std::string(kMesenUncompressed));
    }
    auto kept = std::make_unique<MesenHeader>();
    kept->header.assign(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(at + 1));
    const uint64_t size = ReadLittleEndian(file, at + 1, 4);
    const uint64_t compressed = ReadLittleEndian(file, at + 5, 4);
    at += 9;
    if (size > limit) {
        return IoStatus::Failure(std::string(kTooLarge));
    }
    if (file.size() - at < compressed) {
        return Damaged();
    }
    {
        InflatedBytes inflated(content);
        size_t consumed = 0;
        if (inflated.Append(file.subspan(at, compressed), kZlibStream, limit, consumed) !=
                InflateResult::Ok ||
            consumed != compressed || inflated.size() != size) {
            return Damaged();
        }
    }
    at += compressed;
    kept->rest.assign(file.begin() + static_cast<std::ptrdiff_t>(at), file.end());
    packing = std::move(kept);
    return IoStatus::Success();
}

// The work RAM's records, as Mesen reads the state: a name of printable
// characters, its size and bytes, record after record to the end. Mesen loads no
// state whose records do not run whole to the end: it is damaged.
struct WorkRamRecords {
    bool whole = false;
    size_t count = 0;
    // Where the first holds its bytes, and how many.
    size_t at = 0;
    size_t size = 0;
};

WorkRamRecords FindWorkRam(std::span<const uint8_t> state) {
    WorkRamRecords found;
    size_t at = 0;
    while (at < state.size()) {
        const size_t nameAt = at;
        while (at < state.size() && state[at] != 0) {
            if (state[at] < 0x21 || state[at] > 0x7E || at - nameAt >= kLongestName) {
                return found;
            }
            ++at;
        }
        if (at == nameAt || state.size() - at < 5) {
            return found;
        }
        const std::string_view name(reinterpret_cast<const char*>(&state[nameAt]), at - nameAt);
        const uint64_t size = ReadLittleEndian(state, at + 1, 4);
        at += 5;
        if (state.size() - at < size) {
            return found;
        }
        if (name == kWorkRamRecord && found.count++ == 0) {
            found.at = at;
            found.size = size;
        }
        at += size;
    }
    found.whole = true;
    return found;
}

class MesenState : public StateFormat {
  public:
    FormatLayer Layer() const override { return FormatLayer::CoreState; }
    std::string_view Name() const override { return "a Mesen 2 state"; }
    bool HasSignature() const override { return false; }
    bool Recognises(std::span<const uint8_t> state) const override {
        const WorkRamRecords found = FindWorkRam(state);
        return found.count > 1 || (found.count == 1 && found.size == kWorkRamSize);
    }
    // Mesen writes each record once. Of two of one name, Mesen 2 since it writes
    // this file format version keeps the first (it puts records into a map that
    // keeps the first of a key), while earlier builds kept the last: which one a
    // Mesen loads is no part of its format, so an edit could land where it reads
    // nothing.
    IoStatus Find(std::span<const uint8_t> state, size_t& offset, size_t& size) const override {
        const WorkRamRecords found = FindWorkRam(state);
        if (!found.whole) {
            return Damaged();
        }
        if (found.count > 1) {
            return IoStatus::Failure(std::string(kMesenTwoWorkRams));
        }
        offset = found.at;
        size = kWorkRamSize;
        return IoStatus::Success();
    }
};

}  // namespace

const StateFormat& MesenFileFormat() {
    static const MesenFile format;
    return format;
}

const StateFormat& MesenStateFormat() {
    static const MesenState format;
    return format;
}

}  // namespace quorvane
