#include "document/save_state_file.h"

#include <malloc.h>

#include <algorithm>
#include <cstdint>

#include "document/field_merge.h"
#include "document/unknown_files.h"

namespace quorvane {

namespace {

// Storage up to this size is kept from one open to the next; the largest save
// states are a few hundred KiB.
constexpr size_t kKeptStorage = size_t{4} << 20;

}  // namespace

void SaveStateFile::SetPath(std::string path, std::string title) {
    m_path = std::move(path);
    m_title = std::move(title);
    m_source = nullptr;
    m_unsettled.clear();
}

void SaveStateFile::SetSource(WorkRamSource& source, std::string title) {
    m_path.clear();
    m_title = std::move(title);
    m_source = &source;
    m_unsettled.clear();
}

IoStatus SaveStateFile::Open(WorkRamSource& source) {
    Close();
    // Bytes outside the fields stay zero, so that two reads compare by the fields.
    m_bytes.assign(kWorkRamSize, 0);
    IoStatus status = source.Read(FieldRamRanges(), m_bytes);
    if (!status.ok) {
        Close();
        return status;
    }
    m_read.assign(m_bytes.begin(), m_bytes.end());
    if (&source == m_source) {
        for (const auto& [address, value] : m_unsettled) {
            if (m_bytes[address] == value && address < m_onDisk.size()) {
                m_bytes[address] = m_onDisk[address];
            }
        }
    }
    m_identity = FileIdentity{};
    m_originalSize = m_bytes.size();
    m_openSource = &source;
    m_open = true;
    return status;
}

IoStatus SaveStateFile::Open(const std::string& path, const StopRequest& stop) {
    Close();
    IoStatus status = m_fileSystem.Read(path, m_bytes, m_identity);
    if (!status.ok) {
        Close();
        return status;
    }
    m_inContainer = StateContainer::Recognises(m_bytes);
    if (m_inContainer) {
        status = m_container.Unwrap(m_bytes, stop);
        if (!status.ok) {
            Close();
            return status;
        }
    }
    if (!m_inContainer) {
        if (std::optional<std::string> reason = NotAZsnesState(m_bytes)) {
            Close();
            return IoStatus::Failure(std::move(*reason));
        }
        m_checked.assign(m_bytes.begin(), m_bytes.end());
    }
    m_originalSize = m_bytes.size();
    m_openPath = path;
    m_open = true;
    return status;
}

CheckedFile SaveStateFile::Checked() const {
    return CheckedFile{m_identity, m_inContainer ? m_bytes : m_checked};
}

void SaveStateFile::RecordBase() {
    m_base.resize(MappedByteCount());
    for (const Field& field : kFieldMap) {
        const size_t at = MappedIndexOf(field);
        for (uint32_t i = 0; i < field.width; ++i) {
            m_base[at + i] = ReadByte(field.offset + i);
        }
    }
}

void SaveStateFile::BeginMerge() {
    m_mine = m_base;
    m_mine.resize(MappedByteCount());
    m_codes.assign(MappedByteCount(), false);
    m_merging = true;
}

void SaveStateFile::EndMerge(const std::function<bool(const Field&)>& mayWrite) {
    m_merging = false;
    m_base.resize(MappedByteCount());
    for (const Field& field : kFieldMap) {
        const size_t at = MappedIndexOf(field);
        const MergeUnit unit = MergeUnitOf(field);
        const auto first = static_cast<long>(at);
        const auto end = static_cast<long>(at + field.width);
        const bool changed =
            !std::equal(m_mine.begin() + first, m_mine.begin() + end, m_base.begin() + first) ||
            std::find(m_codes.begin() + first, m_codes.begin() + end, true) !=
                m_codes.begin() + end;
        if (!changed || !mayWrite(field)) {
            continue;
        }
        for (uint32_t i = 0; i < field.width; ++i) {
            const uint8_t mine = m_mine[at + i];
            const uint8_t mask = static_cast<uint8_t>(mine ^ m_base[at + i]);
            if (unit == MergeUnit::Whole || m_codes[at + i]) {
                WriteByte(field.offset + i, mine);
            } else if (mask != 0) {
                const uint8_t theirs = ReadByte(field.offset + i);
                WriteByte(field.offset + i,
                          unit == MergeUnit::Byte
                              ? mine
                              : static_cast<uint8_t>((theirs & ~mask) | (mine & mask)));
            }
        }
    }
}

IoStatus SaveStateFile::KeepBackup(const std::string& folder) {
    const size_t slash = m_path.rfind('/');
    return m_fileSystem.WriteBackup(
        folder, slash == std::string::npos ? m_path : m_path.substr(slash + 1), m_onDisk);
}

void SaveStateFile::RecordOnDisk() {
    // The storage is reused, as that of the bytes is, unless it is a large file's.
    if (m_onDisk.capacity() > kKeptStorage && m_bytes.size() <= kKeptStorage) {
        Bytes().swap(m_onDisk);
    }
    m_onDisk.assign(m_bytes.begin(), m_bytes.end());
    m_onDiskIdentity = m_identity;
}

void SaveStateFile::CloseAsOnDisk() {
    RecordBase();
    // The two stores trade places: the next Open reads into the older one.
    m_onDisk.swap(m_bytes);
    m_onDiskIdentity = m_identity;
    Close();
}

bool SaveStateFile::ChangedOnDisk() const {
    return m_identity != m_onDiskIdentity || m_bytes != m_onDisk;
}

// The one place where the field map's offsets become work-RAM addresses; kWorkRamSize
// for an offset outside the work RAM.
size_t SaveStateFile::RamAddress(uint32_t offset) {
    if (offset < kWorkRamOffset || offset - kWorkRamOffset >= kWorkRamSize) {
        return kWorkRamSize;
    }
    return offset - kWorkRamOffset;
}

uint8_t SaveStateFile::ReadByte(uint32_t offset) const {
    if (m_merging) {
        if (size_t index = MappedIndex(offset); index < m_mine.size()) {
            return m_mine[index];
        }
    }
    if (m_openSource != nullptr) {
        size_t address = RamAddress(offset);
        return address < kWorkRamSize ? m_bytes[address] : 0;
    }
    if (m_inContainer) {
        size_t address = RamAddress(offset);
        return address < kWorkRamSize ? m_container.WorkRam()[address] : 0;
    }
    return offset < m_bytes.size() ? m_bytes[offset] : 0;
}

int16_t SaveStateFile::ReadWord(uint32_t offset) const {
    auto word = static_cast<uint16_t>(ReadByte(offset) | (ReadByte(offset + 1) << 8));
    return static_cast<int16_t>(word);
}

void SaveStateFile::WriteByte(uint32_t offset, uint8_t value) {
    if (m_merging) {
        if (size_t index = MappedIndex(offset); index < m_mine.size()) {
            m_mine[index] = value;
            return;
        }
    }
    if (m_openSource != nullptr) {
        size_t address = RamAddress(offset);
        if (address == kWorkRamSize) {
            m_writeOutsideRam = true;
        } else {
            m_bytes[address] = value;
        }
        return;
    }
    if (m_inContainer) {
        size_t address = RamAddress(offset);
        if (address == kWorkRamSize) {
            m_writeOutsideRam = true;
        } else if (uint8_t& byte = m_container.WorkRam()[address]; byte != value) {
            byte = value;
            m_ramChanged = true;
        }
        return;
    }
    if (offset >= m_bytes.size()) {
        // The zero bytes of the gap are new too.
        m_changedFirst = std::min(m_changedFirst, m_bytes.size());
        m_bytes.resize(size_t{offset} + 1, 0);
    }
    if (m_bytes[offset] != value || offset >= m_originalSize) {
        m_bytes[offset] = value;
        m_changedFirst = std::min(m_changedFirst, size_t{offset});
        m_changedEnd = std::max(m_changedEnd, size_t{offset} + 1);
    }
}

void SaveStateFile::WriteCode(uint32_t offset, uint8_t value) {
    if (m_merging) {
        if (size_t index = MappedIndex(offset); index < m_codes.size()) {
            m_codes[index] = true;
        }
    }
    WriteByte(offset, value);
}

void SaveStateFile::WriteWord(uint32_t offset, int16_t value) {
    auto word = static_cast<uint16_t>(value);
    WriteByte(offset, static_cast<uint8_t>(word & 0xFF));
    WriteByte(offset + 1, static_cast<uint8_t>(word >> 8));
}

IoStatus SaveStateFile::Commit() {
    if (!m_open) {
        return IoStatus::Failure("The file is not open.");
    }
    IoStatus status;
    if (m_openSource != nullptr) {
        status = CommitToSource();
    } else if (m_inContainer) {
        status = CommitContainer();
    } else {
        // A file that grew is written from its first change to its new end.
        size_t end = m_bytes.size() > m_originalSize ? m_bytes.size() : m_changedEnd;
        size_t first = std::min(m_changedFirst, end);
        status = m_fileSystem.Write(m_openPath, m_bytes, first, end, Checked(), m_identity);
        if (status.ok) {
            m_originalSize = m_bytes.size();
            m_changedFirst = SIZE_MAX;
            m_changedEnd = 0;
        }
    }
    // The bytes are the file's as it now is on disk, in its container too.
    if (status.ok) {
        RecordOnDisk();
        RecordBase();
    }
    return status;
}

IoStatus SaveStateFile::CommitContainer() {
    if (m_writeOutsideRam) {
        return IoStatus::Failure("A field lies outside the work RAM.");
    }
    if (!m_ramChanged) {
        return m_fileSystem.Write(m_openPath, m_bytes, 0, 0, Checked(), m_identity);
    }
    // The compressed bytes may all differ, and may be fewer than before.
    IoStatus status = m_container.Wrap(m_wrapped);
    if (status.ok) {
        status =
            m_fileSystem.Write(m_openPath, m_wrapped, 0, m_wrapped.size(), Checked(), m_identity);
    }
    if (status.ok) {
        m_bytes.swap(m_wrapped);
        m_originalSize = m_bytes.size();
        m_ramChanged = false;
    }
    return status;
}

// Only the bytes that differ from the game's, as the save's Open read them, are
// written.
IoStatus SaveStateFile::CommitToSource() {
    if (m_writeOutsideRam) {
        return IoStatus::Failure("A field lies outside the work RAM.");
    }
    std::vector<uint32_t> changed;
    for (uint32_t address = 0; address < m_bytes.size(); ++address) {
        if (m_bytes[address] != m_read[address]) {
            changed.push_back(address);
        }
    }
    std::vector<RamRange> unsettled;
    IoStatus status = m_openSource->Write(RunsOf(changed), m_bytes, m_read, unsettled);
    if (status.ok) {
        // The game holds every byte of the document now, checked.
        m_unsettled.clear();
    }
    for (const RamRange& range : unsettled) {
        for (uint32_t address = range.address; address < range.address + range.size; ++address) {
            m_unsettled.emplace(address, m_bytes[address]);
        }
    }
    return status;
}

void SaveStateFile::Close() {
    m_open = false;
    m_merging = false;
    m_openSource = nullptr;
    m_inContainer = false;
    m_ramChanged = false;
    m_writeOutsideRam = false;
    m_openPath.clear();
    m_originalSize = 0;
    m_changedFirst = SIZE_MAX;
    m_changedEnd = 0;
    ReleaseLargeStorage();
}

void SaveStateFile::ReleaseLargeStorage() {
    bool released = m_container.ReleaseLargeStorage(kKeptStorage);
    for (Bytes* storage : {&m_bytes, &m_checked, &m_wrapped}) {
        if (storage->capacity() > kKeptStorage) {
            Bytes().swap(*storage);
            released = true;
        }
    }
    // The file as last read or saved stays while it is the document's; a large
    // one is given back once a smaller file took its place.
    if (m_onDisk.capacity() > kKeptStorage && m_onDisk.size() <= kKeptStorage) {
        Bytes(m_onDisk).swap(m_onDisk);
        released = true;
    }
    if (released) {
        // Freed blocks of this size may stay with the allocator, in the arena of
        // the thread that unpacked them; the system gets them back.
        malloc_trim(0);
    }
}

}  // namespace quorvane
