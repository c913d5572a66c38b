#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "document/containers/state_container.h"
#include "document/field_map.h"
#include "document/file_system.h"
#include "document/stop_request.h"
#include "document/work_ram_source.h"

namespace quorvane {

// The field map's offsets are those of the original kind of save state, which holds
// the console's work RAM whole from this offset on; in every other container the
// field at offset F is the work-RAM byte at address F - kWorkRamOffset.
inline constexpr uint32_t kWorkRamOffset = 0xC13;

// The document: the path and title of the chosen file, and, while a procedure has
// it open, its bytes. Opening reads the whole file in one go; writes are collected
// in memory and reach the disk together when the procedure commits them, so a
// procedure that fails part way leaves the file as it was.
// A file in one of today's containers (StateContainer) is unwrapped to its work
// RAM, which reads and writes address; a commit rewrites the whole file in the same
// layers. Any other file is the original kind, addressed byte for byte.
class SaveStateFile {
  public:
    explicit SaveStateFile(FileSystem& fileSystem) : m_fileSystem(fileSystem) {}

    const std::string& Path() const { return m_path; }
    const std::string& Title() const { return m_title; }
    bool IsLoaded() const { return !m_path.empty() || m_source != nullptr; }
    // A file is the document from now on.
    void SetPath(std::string path, std::string title);
    // The game behind `source` is the document from now on, under `title`.
    void SetSource(WorkRamSource& source, std::string title);
    bool IsLive() const { return m_source != nullptr; }

    // Reads the file's bytes as they are now. A missing file is a failure: it is
    // never created; so is a container that is damaged or holds no work RAM. Asked
    // to stop, it gives up unpacking: Stopped.
    IoStatus Open(const std::string& path, const StopRequest& stop = StopRequest::Never());
    // Reads the fields' bytes of the game behind `source` as they are now.
    IoStatus Open(WorkRamSource& source);
    IoStatus Open(const StopRequest& stop = StopRequest::Never()) {
        return m_source != nullptr ? Open(*m_source) : Open(m_path, stop);
    }
    bool IsOpen() const { return m_open; }

    // Whether the file just opened differs from the one the document was read from
    // or last saved to: another file at the path now (replaced, or a symbolic link
    // turned elsewhere), another size, or other bytes. Asked before any write.
    bool ChangedOnDisk() const;

    // Saving over a file that another program changed: between BeginMerge and
    // EndMerge the mapped bytes read and written are those the document was read
    // from or last saved to, which the window shows, so that the writes come out as
    // the user's changes alone. EndMerge then carries onto the file as it is now
    // only the fields whose bytes those writes changed, and of those only the ones
    // `mayWrite` allows: whole numbers and codes whole, bit sets bit by bit, maps
    // byte by byte. Every other byte keeps the newer file's value.
    void BeginMerge();
    void EndMerge(const std::function<bool(const Field&)>& mayWrite);

    // Past the end of a short file a read yields 0; a write past it extends the
    // file, filling the gap with zero bytes. The field map lies wholly inside the
    // work RAM; a write outside it would fail the commit.
    uint8_t ReadByte(uint32_t offset) const;
    int16_t ReadWord(uint32_t offset) const;
    void WriteByte(uint32_t offset, uint8_t value);
    void WriteWord(uint32_t offset, int16_t value);
    // Writes a byte that holds one code, not a set of bits: a merge carries it
    // whole onto the newer file, whatever that file holds there.
    void WriteCode(uint32_t offset, uint8_t value);

    // Writes what was collected since Open, all or nothing, if the file is still the
    // one Open read, with the bytes it read: a status marked `changed` otherwise.
    IoStatus Commit();
    // Keeps the file's bytes as the document read them at its open, or last saved
    // them, in `folder`, named after the file and the time.
    IoStatus KeepBackup(const std::string& folder);
    // Forgets whatever was collected. The storage stays for the next open, unless
    // it grew beyond any save state's size: then it is given back.
    void Close();
    // Closes, taking the bytes read by Open as the file that the document was read
    // from, without copying them.
    void CloseAsOnDisk();
    // The memory the document holds between procedures.
    size_t StorageBytes() const {
        return m_bytes.capacity() + m_onDisk.capacity() + m_read.capacity();
    }

  private:
    static size_t RamAddress(uint32_t offset);
    CheckedFile Checked() const;
    IoStatus CommitContainer();
    IoStatus CommitToSource();
    void RecordOnDisk();
    // The mapped bytes as the document now holds them, as the base of a merge.
    void RecordBase();
    void ReleaseLargeStorage();

    FileSystem& m_fileSystem;
    std::string m_path;
    std::string m_title;
    std::string m_openPath;
    bool m_open = false;
    size_t m_originalSize = 0;
    Bytes m_bytes;
    FileIdentity m_identity;
    // The file as the document last read or wrote it.
    Bytes m_onDisk;
    FileIdentity m_onDiskIdentity;
    // The file as Open read it, for a file not in a container, whose m_bytes the
    // writes change.
    Bytes m_checked;
    // The mapped bytes, in the order of the field map, as the document was read or
    // last saved; while merging, m_mine holds the writes made onto them.
    Bytes m_base;
    Bytes m_mine;
    // The mapped bytes written as codes while merging, in the same order.
    std::vector<bool> m_codes;
    bool m_merging = false;
    // The range that writes may have changed since Open: [first, end).
    size_t m_changedFirst = SIZE_MAX;
    size_t m_changedEnd = 0;
    // A file in a container: m_bytes stay the file as read, and fields address the
    // work RAM inside m_container.
    bool m_inContainer = false;
    StateContainer m_container;
    bool m_ramChanged = false;
    bool m_writeOutsideRam = false;
    Bytes m_wrapped;
    // A running game: m_bytes are its work RAM, of which only the fields' bytes are
    // read; m_read holds them as the game held them at Open, and the commit writes
    // every byte that differs.
    WorkRamSource* m_source = nullptr;
    WorkRamSource* m_openSource = nullptr;
    Bytes m_read;
    // The bytes, by address, that a failed save of the running game wrote and could
    // not put back. A later Open finds the game holding one of them as the editor's
    // own byte, not another program's change: it takes the byte the document last
    // knew there instead, and the save writes that byte again.
    std::set<std::pair<uint32_t, uint8_t>> m_unsettled;
};

}  // namespace quorvane
