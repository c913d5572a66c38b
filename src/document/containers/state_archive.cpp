/*
 * Lists, reads and rewrites the states in a bsnes ZIP archive, reading the archive's directory
 * afresh on each call, so nothing is shared between calls. ListArchivedStates keeps the entries
 * StateName accepts and sorts them by time stamp. ReadArchivedState looks up one entry with Find
 * and checks its flags, method, size and CRC-32, inflating it if needed. ReplaceArchivedState
 * first asks WhyNotWritable, deflates the new state again if the entry was deflated, and lets
 * SpliceZipEntry rebuild the archive.
 */
#include "document/containers/state_archive.h"

#include <zlib.h>

#include <algorithm>
#include <ctime>

#include "document/containers/byte_order.h"
#include "document/containers/container_reasons.h"
#include "document/containers/state_container.h"
#include "document/containers/zip_directory.h"
#include "document/containers/zlib_stream.h"

namespace quorvane {

namespace {

constexpr std::string_view kLocalHeader{"PK\x03\x04", 4};
constexpr std::string_view kQuickFolder = "Quick/";
constexpr std::string_view kManagedFolder = "Managed/";
constexpr std::string_view kExtension = ".bst";
constexpr std::string_view kQuickNames[] = {"Slot 1", "Slot 2", "Slot 3", "Slot 4",
                                            "Slot 5", "Slot 6", "Slot 7", "Slot 8",
                                            "Slot 9", "Undo",   "Redo"};
// ZIP method numbers for an entry kept as it is and for deflate; any other method is refused.
constexpr uint16_t kStored = 0;
constexpr uint16_t kDeflated = 8;
// General-purpose flag bit 0 marks an encrypted entry.
constexpr uint16_t kEncrypted = 0x0001;
// zlib's default, which a deflated entry is given again.
constexpr int kDeflateLevel = 6;

IoStatus Damaged() {
    return IoStatus::Failure(std::string(kArchiveDamaged));
}

// The name bsnes gives the state in the entry `path`; empty for an entry that holds
// none.
std::string StateName(std::string_view path) {
    // "Quick/Slot 3.bst" gives "Slot 3"; "Quick/Slot 10.bst" and "Managed/.bst" give empty;
    // "Managed/a/b.bst" gives "a/b".
    if (!path.ends_with(kExtension)) {
        return {};
    }
    path.remove_suffix(kExtension.size());
    if (path.starts_with(kQuickFolder)) {
        path.remove_prefix(kQuickFolder.size());
        const bool quick = std::find(std::begin(kQuickNames), std::end(kQuickNames), path) !=
                           std::end(kQuickNames);
        return quick ? std::string(path) : std::string();
    }
    if (path.starts_with(kManagedFolder) && path.size() > kManagedFolder.size()) {
        return std::string(path.substr(kManagedFolder.size()));
    }
    return {};
}

// A DOS time stamp read as local time, as bsnes reads it: a time that the clock
// skipped or showed twice is taken as mktime takes it.
int64_t LocalTime(uint16_t time, uint16_t date) {
    std::tm fields{};
    // DOS time keeps seconds halved in bits 0-4, minutes in 5-10 and hours in 11-15; the date
    // keeps the day in bits 0-4, the month from 1 in 5-8 and years since 1980 in 9-15, so 80 is
    // added for tm_year's count from 1900.
    fields.tm_sec = (time & 31) * 2;
    fields.tm_min = time >> 5 & 63;
    fields.tm_hour = time >> 11 & 31;
    fields.tm_mday = date & 31;
    fields.tm_mon = (date >> 5 & 15) - 1;
    fields.tm_year = (date >> 9 & 127) + 80;
    // -1 lets mktime decide whether daylight saving applies.
    fields.tm_isdst = -1;
    return std::mktime(&fields);
}

uint32_t Crc32(std::span<const uint8_t> bytes) {
    uLong crc = crc32(0, nullptr, 0);
    for (size_t done = 0; done < bytes.size();) {
        // crc32 takes a uInt length, so the bytes go through in pieces of at most 1 GiB, each
        // continuing the running value.
        const size_t length = std::min<size_t>(bytes.size() - done, 1u << 30);
        crc = crc32(crc, bytes.data() + done, static_cast<uInt>(length));
        done += length;
    }
    return static_cast<uint32_t>(crc);
}

// The entry bsnes loads for `path`: the first of that name.
const ZipRecord* Find(const ZipDirectory& directory, const std::string& path) {
    // With two entries of one name, the earlier one in the central directory wins.
    for (const ZipRecord& record : directory.records) {
        if (record.name == path) {
            return &record;
        }
    }
    return nullptr;
}

}  // namespace

bool IsZipArchive(std::span<const uint8_t> file) {
    return StartsWith(file, kLocalHeader);
}

IoStatus ListArchivedStates(std::span<const uint8_t> archive, std::vector<ArchivedState>& states) {
    // Cleared first, so any failure leaves `states` empty.
    states.clear();
    ZipDirectory directory;
    if (!ReadZipDirectory(archive, directory)) {
        return Damaged();
    }
    for (const ZipRecord& record : directory.records) {
        std::string name = StateName(record.name);
        if (!name.empty()) {
            states.push_back(
                ArchivedState{record.name, std::move(name), LocalTime(record.time, record.date)});
        }
    }
    if (states.empty()) {
        return IoStatus::Failure(std::string(kArchiveNoState));
    }
    // Newest first; stable_sort keeps directory order among equal time stamps.
    std::stable_sort(
        states.begin(), states.end(),
        [](const ArchivedState& a, const ArchivedState& b) { return a.saved > b.saved; });
    return IoStatus::Success();
}

IoStatus ReadArchivedState(std::span<const uint8_t> archive, const std::string& path,
                           Bytes& state) {
    ZipDirectory directory;
    if (!ReadZipDirectory(archive, directory)) {
        return Damaged();
    }
    const ZipRecord* record = Find(directory, path);
    if (record == nullptr) {
        return Damaged();
    }
    if ((record->flags & kEncrypted) != 0) {
        return IoStatus::Failure(std::string(kArchiveStateEncrypted));
    }
    if (record->method != kStored && record->method != kDeflated) {
        return IoStatus::Failure(std::string(kArchiveStateMethod));
    }
    // The declared size is refused before any inflating is done.
    if (record->size > kMaxStateSize) {
        return IoStatus::Failure(std::string(kTooLarge));
    }
    // ReadZipDirectory has checked that these bytes lie within the archive.
    const auto stored = archive.subspan(record->data, record->storedSize);
    if (record->method == kStored) {
        // A stored entry's two sizes must agree.
        if (record->storedSize != record->size) {
            return Damaged();
        }
        state.assign(stored.begin(), stored.end());
    } else {
        InflateResult result = InflateResult::Ok;
        {
            InflatedBytes inflated(state);
            size_t consumed = 0;
            // Inflating stops at kMaxStateSize, reported as TooLarge.
            result = inflated.Append(stored, kRawDeflate, kMaxStateSize, consumed);
        }
        if (result == InflateResult::TooLarge) {
            return IoStatus::Failure(std::string(kTooLarge));
        }
        // Both the outcome of inflating and the resulting length must match the record.
        if (result != InflateResult::Ok || state.size() != record->size) {
            return Damaged();
        }
    }
    // The checksum covers the uncompressed bytes, whichever method was used.
    if (Crc32(state) != record->crc) {
        return IoStatus::Failure(std::string(kArchiveStateDamaged));
    }
    return IoStatus::Success();
}

IoStatus ReplaceArchivedState(std::span<const uint8_t> archive, const std::string& path,
                              std::span<const uint8_t> state, Bytes& result) {
    ZipDirectory directory;
    if (!ReadZipDirectory(archive, directory)) {
        return Damaged();
    }
    // The archive's layout is checked before any work is done on the state.
    const std::string_view refused = WhyNotWritable(archive, directory);
    if (!refused.empty()) {
        return IoStatus::Failure(std::string(refused));
    }
    const ZipRecord* record = Find(directory, path);
    if (record == nullptr) {
        return Damaged();
    }
    if (record->method != kStored && record->method != kDeflated) {
        return IoStatus::Failure(std::string(kArchiveStateMethod));
    }
    // This also keeps the uint32_t casts below exact, since 8 MiB fits in 32 bits.
    if (state.size() > kMaxStateSize) {
        return IoStatus::Failure(std::string(kTooLarge));
    }
    Bytes deflated;
    // Only a deflated entry is compressed again; a stored one takes `state` as it is.
    if (record->method == kDeflated &&
        !DeflateStream(state, kRawDeflate, kDeflateLevel, deflated)) {
        return IoStatus::Failure("The archive could not be written again.");
    }
    const auto stored = record->method == kDeflated ? std::span<const uint8_t>(deflated) : state;
    // Find returns a pointer into directory.records, so its distance from the start is the entry's
    // index.
    const auto index = static_cast<size_t>(record - directory.records.data());
    // The new uncompressed size and CRC-32 go into both the local header and the central record.
    SpliceZipEntry(archive, directory, index, stored, static_cast<uint32_t>(state.size()),
                   Crc32(state), result);
    return IoStatus::Success();
}

}  // namespace quorvane
