#include "document/containers/state_archive.h"

#include <zip.h>

#include <strings.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "document/containers/byte_order.h"
#include "document/containers/container_reasons.h"
#include "document/containers/state_container.h"

namespace quorvane {

namespace {

constexpr std::string_view kLocalHeader{"PK\x03\x04", 4};
constexpr std::string_view kQuickFolder = "Quick/";
constexpr std::string_view kManagedFolder = "Managed/";
constexpr std::string_view kExtension = ".bst";
constexpr std::string_view kQuickNames[] = {"Slot 1", "Slot 2", "Slot 3", "Slot 4",
                                            "Slot 5", "Slot 6", "Slot 7", "Slot 8",
                                            "Slot 9", "Undo",   "Redo"};
// The fixed parts of what bsnes writes: each entry's local header and its record in
// the central directory, and the end record.
constexpr uint64_t kLocalHeaderSize = 30;
constexpr uint64_t kCentralRecordSize = 46;
constexpr uint64_t kEndRecordSize = 22;

struct ZipDiscard {
    void operator()(zip_t* zip) const { zip_discard(zip); }
};
using Zip = std::unique_ptr<zip_t, ZipDiscard>;

struct SourceFree {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using Source = std::unique_ptr<zip_source_t, SourceFree>;

IoStatus Damaged() {
    return IoStatus::Failure(std::string(kArchiveDamaged));
}

// The name bsnes gives the state in the entry `path`; empty for an entry that holds
// none.
std::string StateName(std::string_view path) {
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

// `archive` opened where it lies, to be read; libzip checks that every entry's local
// header agrees with the central directory. Null, with the reason in `status`, for a
// damaged archive.
Zip OpenToRead(std::span<const uint8_t> archive, IoStatus& status) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
    zip_t* zip = nullptr;
    if (source != nullptr) {
        zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
        if (zip == nullptr) {
            zip_source_free(source);
        }
    }
    if (zip_error_code_zip(&error) == ZIP_ER_MEMORY) {
        zip_error_fini(&error);
        throw std::bad_alloc();
    }
    zip_error_fini(&error);
    if (zip == nullptr) {
        status = Damaged();
    }
    return Zip(zip);
}

bool Stat(zip_t* zip, zip_uint64_t index, zip_stat_t& stat) {
    zip_stat_init(&stat);
    return zip_stat_index(zip, index, ZIP_FL_ENC_RAW, &stat) == 0 &&
           (stat.valid & ZIP_STAT_NAME) != 0 && (stat.valid & ZIP_STAT_COMP_SIZE) != 0 &&
           (stat.valid & ZIP_STAT_SIZE) != 0;
}

bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Whether the archive is exactly what bsnes writes: entries without extra fields,
// each local header followed by its data and the next, then the central directory and
// its end record, nothing before, between or after (no data descriptor, no ZIP64
// record). libzip keeps such entries byte for byte when it writes the archive again;
// the extra fields of other programs it puts in another order.
bool AsBsnesWritesIt(zip_t* zip, uint64_t size) {
    int commentLength = 0;
    if (zip_get_archive_comment(zip, &commentLength, ZIP_FL_ENC_RAW) == nullptr) {
        commentLength = 0;
    }
    uint64_t expected = kEndRecordSize + static_cast<uint64_t>(commentLength);
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        const auto entry = static_cast<zip_uint64_t>(index);
        zip_stat_t stat;
        if (!Stat(zip, entry, stat) || zip_file_extra_fields_count(zip, entry, ZIP_FL_LOCAL) != 0 ||
            zip_file_extra_fields_count(zip, entry, ZIP_FL_CENTRAL) != 0) {
            return false;
        }
        zip_uint32_t fileComment = 0;
        zip_file_get_comment(zip, entry, &fileComment, ZIP_FL_ENC_RAW);
        const uint64_t name = std::strlen(stat.name);
        expected +=
            kLocalHeaderSize + name + stat.comp_size + kCentralRecordSize + name + fileComment;
    }
    return expected == size;
}

}  // namespace

bool IsZipArchive(std::span<const uint8_t> file) {
    return StartsWith(file, kLocalHeader);
}

IoStatus ListArchivedStates(std::span<const uint8_t> archive, std::vector<ArchivedState>& states) {
    states.clear();
    IoStatus status;
    Zip zip = OpenToRead(archive, status);
    if (!zip) {
        return status;
    }
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        zip_stat_t stat;
        if (!Stat(zip.get(), static_cast<zip_uint64_t>(index), stat)) {
            return Damaged();
        }
        std::string name = StateName(stat.name);
        if (!name.empty()) {
            const int64_t saved = (stat.valid & ZIP_STAT_MTIME) != 0 ? stat.mtime : 0;
            states.push_back(ArchivedState{stat.name, std::move(name), saved});
        }
    }
    if (states.empty()) {
        return IoStatus::Failure(std::string(kArchiveNoState));
    }
    std::stable_sort(
        states.begin(), states.end(),
        [](const ArchivedState& a, const ArchivedState& b) { return a.saved > b.saved; });
    return IoStatus::Success();
}

const ArchivedState* FindArchivedState(std::span<const ArchivedState> states,
                                       const std::string& wanted) {
    for (const ArchivedState& state : states) {
        if (SameLetters(state.path, wanted)) {
            return &state;
        }
    }
    for (const ArchivedState& state : states) {
        if (SameLetters(state.name, wanted)) {
            return &state;
        }
    }
    return nullptr;
}

IoStatus ReadArchivedState(std::span<const uint8_t> archive, const std::string& path,
                           Bytes& state) {
    IoStatus status;
    Zip zip = OpenToRead(archive, status);
    if (!zip) {
        return status;
    }
    const zip_int64_t index = zip_name_locate(zip.get(), path.c_str(), ZIP_FL_ENC_RAW);
    zip_stat_t stat;
    if (index < 0 || !Stat(zip.get(), static_cast<zip_uint64_t>(index), stat)) {
        return Damaged();
    }
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE) {
        return IoStatus::Failure(std::string(kArchiveStateEncrypted));
    }
    if (stat.comp_method != ZIP_CM_STORE && stat.comp_method != ZIP_CM_DEFLATE) {
        return IoStatus::Failure(std::string(kArchiveStateMethod));
    }
    if (stat.size > kMaxStateSize) {
        return IoStatus::Failure(std::string(kTooLarge));
    }
    zip_file_t* file = zip_fopen_index(zip.get(), static_cast<zip_uint64_t>(index), 0);
    if (file == nullptr) {
        return Damaged();
    }
    // Read to its end, where libzip compares the checksum: one byte more than the
    // entry says it holds tells a damaged one.
    state.resize(static_cast<size_t>(stat.size) + 1);
    size_t filled = 0;
    zip_int64_t read = 0;
    while (filled < state.size() &&
           (read = zip_fread(file, state.data() + filled, state.size() - filled)) > 0) {
        filled += static_cast<size_t>(read);
    }
    const bool badChecksum = read < 0 && zip_error_code_zip(zip_file_get_error(file)) == ZIP_ER_CRC;
    const bool closed = zip_fclose(file) == 0;
    if (badChecksum) {
        return IoStatus::Failure(std::string(kArchiveStateDamaged));
    }
    if (read < 0 || !closed || filled != stat.size) {
        return Damaged();
    }
    state.resize(filled);
    return IoStatus::Success();
}

IoStatus ReplaceArchivedState(std::span<const uint8_t> archive, const std::string& path,
                              std::span<const uint8_t> state, Bytes& result) {
    // libzip writes the new archive over the bytes it was given: a copy of its own.
    void* copy = std::malloc(std::max<size_t>(archive.size(), 1));
    if (copy == nullptr) {
        throw std::bad_alloc();
    }
    std::memcpy(copy, archive.data(), archive.size());
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* raw = zip_source_buffer_create(copy, archive.size(), 1, &error);
    zip_error_fini(&error);
    if (raw == nullptr) {
        std::free(copy);
        throw std::bad_alloc();
    }
    // Kept past the archive's close, to read what it wrote.
    Source source(raw);
    zip_source_keep(raw);
    Zip zip(zip_open_from_source(raw, ZIP_CHECKCONS, nullptr));
    if (!zip) {
        zip_source_free(raw);
        return Damaged();
    }
    if (!AsBsnesWritesIt(zip.get(), archive.size())) {
        return IoStatus::Failure(std::string(kArchiveNotAsBsnesWrites));
    }
    const zip_int64_t index = zip_name_locate(zip.get(), path.c_str(), ZIP_FL_ENC_RAW);
    zip_stat_t stat;
    if (index < 0 || !Stat(zip.get(), static_cast<zip_uint64_t>(index), stat)) {
        return Damaged();
    }
    const auto entry = static_cast<zip_uint64_t>(index);
    zip_source_t* data = zip_source_buffer(zip.get(), state.data(), state.size(), 0);
    if (data == nullptr) {
        throw std::bad_alloc();
    }
    if (zip_file_replace(zip.get(), entry, data, ZIP_FL_ENC_RAW) != 0) {
        zip_source_free(data);
        return Damaged();
    }
    if (zip_set_file_compression(zip.get(), entry, static_cast<zip_int32_t>(stat.comp_method), 0) !=
            0 ||
        zip_file_set_mtime(zip.get(), entry, stat.mtime, 0) != 0 || zip_close(zip.get()) != 0) {
        return IoStatus::Failure(std::string("The archive could not be written again: ") +
                                 zip_strerror(zip.get()));
    }
    static_cast<void>(zip.release());
    zip_stat_t written;
    zip_stat_init(&written);
    if (zip_source_stat(raw, &written) != 0 || (written.valid & ZIP_STAT_SIZE) == 0 ||
        zip_source_open(raw) != 0) {
        return IoStatus::Failure("The archive could not be written again.");
    }
    result.resize(written.size);
    const zip_int64_t read = zip_source_read(raw, result.data(), result.size());
    zip_source_close(raw);
    if (read < 0 || static_cast<zip_uint64_t>(read) != written.size) {
        return IoStatus::Failure("The archive could not be written again.");
    }
    return IoStatus::Success();
}

}  // namespace quorvane
