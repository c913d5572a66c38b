#include "document/save_state_file.h"

#include <malloc.h>

#include <algorithm>

#include "document/containers/container_reasons.h"
#include "document/state_file_kinds.h"
#include "document/unknown_files.h"
#include "document/visible_text.h"

namespace quorvane {

namespace {

// Storage up to this size is kept from one open to the next; the largest save
// states are a few hundred KiB.
constexpr size_t kKeptStorage = size_t{4} << 20;

// Whether `bytes`, which differ from `file` only in [first, end), equal it.
bool WritesNothing(const Bytes& bytes, size_t first, size_t end, const Bytes& file) {
    if (bytes.size() != file.size()) {
        return false;
    }
    if (first >= end) {
        return true;
    }
    const auto at = [](const Bytes& b, size_t i) { return b.begin() + static_cast<long>(i); };
    return std::equal(at(bytes, first), at(bytes, end), at(file, first));
}

}  // namespace

void SaveStateFile::SetPath(std::string path, std::string title, std::string entry) {
    m_path = std::move(path);
    m_title = std::move(title);
    m_entry = std::move(entry);
    m_game = nullptr;
    m_runningGame.ForgetUnsettled();
}

void SaveStateFile::SetGame(RunningGame& game, std::string title) {
    m_path.clear();
    m_entry.clear();
    m_title = std::move(title);
    m_game = &game;
    m_runningGame.ForgetUnsettled();
}

IoStatus SaveStateFile::Open(RunningGame& game) {
    Close();
    m_source = &m_runningGame;
    IoStatus status = m_runningGame.Open(
        game, &game == m_game ? std::span<const uint8_t>(m_onDisk) : std::span<const uint8_t>(),
        m_bytes);
    if (!status.ok) {
        Close();
        return status;
    }
    m_identity = FileIdentity{};
    m_readBytes = nullptr;
    m_readPath.clear();
    m_readOpened = false;
    m_kind = "a game running in RetroArch";
    m_states.clear();
    m_stateName.clear();
    m_statePath.clear();
    return status;
}

IoStatus SaveStateFile::Open(const std::string& path, const std::string& entry,
                             const StopRequest& stop) {
    Close();
    m_states.clear();
    IoStatus status = m_fileSystem.Read(path, m_bytes, m_identity);
    m_readBytes = status.ok ? &m_bytes : nullptr;
    m_readPath = path;
    m_readOpened = false;
    if (status.ok) {
        status = ChooseSource(path, entry, stop);
    }
    if (!status.ok) {
        Close();
        return status;
    }
    m_openPath = path;
    m_readOpened = true;
    if (m_source != &m_archive) {
        m_stateName.clear();
        m_statePath.clear();
    }
    return status;
}

IoStatus SaveStateFile::ChooseSource(const std::string& path, const std::string& entry,
                                     const StopRequest& stop) {
    // A ZIP archive holds several states, each in layers of its own.
    if (IsZipArchive(m_bytes)) {
        m_source = &m_archive;
        IoStatus status = m_archive.Open(m_bytes, entry, stop);
        m_states = m_archive.States();
        if (status.ok) {
            m_kind = m_archive.Kind();
            m_stateName = m_archive.State().name;
            m_statePath = m_archive.State().path;
        }
        return status;
    }
    // A name for a state in an archive names none in a file of one state.
    if (!entry.empty()) {
        return IoStatus::Failure(std::string(kNotAnArchive) + VisibleText(entry) +
                                 std::string(kNotAnArchiveEnd));
    }
    const StateFileName name =
        IsRetroArchStateName(path) ? StateFileName::RetroArchState : StateFileName::Other;
    if (StateContainer::Recognises(m_bytes, name)) {
        m_source = &m_container;
        IoStatus status = m_container.Open(m_bytes, name, stop);
        if (status.ok) {
            m_kind = m_container.Kind();
        }
        return status;
    }
    if (std::optional<std::string> reason = NotAZsnesState(m_bytes)) {
        return IoStatus::Failure(std::move(*reason));
    }
    m_source = &m_plainFile;
    m_plainFile.Open(m_bytes);
    m_kind = "a ZSNES save state";
    return IoStatus::Success();
}

void SaveStateFile::BeginMerge() {
    m_merge.Begin(*m_source);
    m_source = &m_merge;
}

void SaveStateFile::EndMerge(const std::function<bool(const Field&)>& mayWrite) {
    m_merge.End(mayWrite);
    m_source = &m_merge.Source();
}

bool SaveStateFile::WouldChangeFile() {
    if (m_source == nullptr || m_game != nullptr) {
        return false;
    }
    bool changes = false;
    // The source keeps what it collected: a commit that fails changes nothing in it.
    m_source->Commit([&](const Bytes& bytes, size_t first, size_t end) {
        changes = !WritesNothing(bytes, first, end, m_bytes);
        return IoStatus::Stopped();
    });
    return changes;
}

IoStatus SaveStateFile::KeepBackup(const std::string& folder) {
    EndBackup(false);
    const std::string& file = m_identity.target.empty() ? m_openPath : m_identity.target;
    return m_fileSystem.WriteBackup(folder, file, m_bytes, m_backup);
}

void SaveStateFile::EndBackup(bool saved) {
    if (!m_backup.empty()) {
        m_fileSystem.EndBackup(m_backup, saved);
        m_backup.clear();
    }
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
    if (m_source != nullptr) {
        m_merge.RecordBase(*m_source);
    }
    // The two stores trade places: the next Open reads into the older one.
    m_onDisk.swap(m_bytes);
    m_onDiskIdentity = m_identity;
    if (m_readBytes == &m_bytes) {
        m_readBytes = &m_onDisk;
    }
    Close();
}

const Bytes& SaveStateFile::ReadBytes(Bytes& again) const {
    if (m_readBytes != nullptr) {
        return *m_readBytes;
    }
    if (!m_readPath.empty() && !m_fileSystem.Read(m_readPath, again).ok) {
        again.clear();
    }
    return again;
}

PictureFinding SaveStateFile::Picture() const {
    if (m_readPath.empty()) {
        return {};
    }
    Bytes again;
    const Bytes& bytes = ReadBytes(again);
    PictureFinding finding;
    if (!IsZipArchive(bytes)) {
        finding = PictureInState(bytes);
    } else if (m_readOpened) {
        return PictureOf(m_statePath);
    } else {
        return {};
    }
    if (finding.source == PictureSource::None) {
        finding = PictureBesideState(m_readPath, m_fileSystem);
    }
    return finding;
}

PictureFinding SaveStateFile::PictureOf(const std::string& statePath) const {
    const bool listed = std::any_of(m_states.begin(), m_states.end(),
                                    [&](const ArchivedState& s) { return s.path == statePath; });
    if (!listed || m_readPath.empty()) {
        return {};
    }
    Bytes again;
    Bytes state;
    if (!ReadArchivedState(ReadBytes(again), statePath, state).ok) {
        return {};
    }
    return PictureInState(state);
}

bool SaveStateFile::ChangedOnDisk() const {
    return m_identity != m_onDiskIdentity || m_bytes != m_onDisk;
}

uint8_t SaveStateFile::ReadByte(uint32_t offset) const {
    return m_source != nullptr ? m_source->ReadByte(offset) : 0;
}

int16_t SaveStateFile::ReadWord(uint32_t offset) const {
    auto word = static_cast<uint16_t>(ReadByte(offset) | (ReadByte(offset + 1) << 8));
    return static_cast<int16_t>(word);
}

void SaveStateFile::WriteByte(uint32_t offset, uint8_t value) {
    if (m_source != nullptr) {
        m_source->WriteByte(offset, value);
    }
}

void SaveStateFile::WriteCode(uint32_t offset, uint8_t value) {
    if (m_source != nullptr) {
        m_source->WriteCode(offset, value);
    }
}

void SaveStateFile::WriteWord(uint32_t offset, int16_t value) {
    auto word = static_cast<uint16_t>(value);
    WriteByte(offset, static_cast<uint8_t>(word & 0xFF));
    WriteByte(offset + 1, static_cast<uint8_t>(word >> 8));
}

IoStatus SaveStateFile::Commit() {
    if (m_source == nullptr) {
        return IoStatus::Failure("The file is not open.");
    }
    m_changedFile = false;
    IoStatus status = m_source->Commit([this](const Bytes& bytes, size_t first, size_t end) {
        const bool same = WritesNothing(bytes, first, end, m_bytes);
        // Equal bytes are not written again: the file is only checked.
        IoStatus written = m_fileSystem.Write(m_openPath, bytes, same ? 0 : first, same ? 0 : end,
                                              Checked(), m_identity);
        m_changedFile = written.ok && !same;
        return written;
    });
    EndBackup(m_changedFile);
    // The bytes are the document's as it now is, on disk or in the game.
    if (status.ok) {
        if (std::span<const uint8_t> saved = m_source->Saved(); saved.data() != m_bytes.data()) {
            m_bytes.assign(saved.begin(), saved.end());
        }
        RecordOnDisk();
        m_merge.RecordBase(*m_source);
    }
    return status;
}

void SaveStateFile::Close() {
    EndBackup(false);
    bool released = false;
    if (m_source != nullptr) {
        released = m_source->Close(kKeptStorage);
        m_source = nullptr;
    }
    m_openPath.clear();
    ReleaseLargeStorage(released);
}

void SaveStateFile::ReleaseLargeStorage(bool released) {
    if (ReleaseAbove(m_bytes, kKeptStorage)) {
        released = true;
        if (m_readBytes == &m_bytes) {
            m_readBytes = nullptr;
        }
    }
    // The document as last read or saved stays while it is the document's; a large
    // one is given back once a smaller one took its place.
    // Shrunk where memory allows: closing never fails.
    if (m_onDisk.capacity() > kKeptStorage && m_onDisk.size() <= kKeptStorage) {
        m_onDisk.shrink_to_fit();
        released = true;
    }
    if (released) {
        // Freed blocks of this size may stay with the allocator, in the arena of
        // the thread that unpacked them; the system gets them back.
        malloc_trim(0);
    }
}

}  // namespace quorvane
