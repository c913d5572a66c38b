#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "document/containers/archive_state_source.h"
#include "document/containers/container_source.h"
#include "document/field_map.h"
#include "document/file_system.h"
#include "document/merge_layer.h"
#include "document/pictures/state_picture.h"
#include "document/plain_file_source.h"
#include "document/running_game.h"
#include "document/running_game_source.h"
#include "document/stop_request.h"
#include "document/work_ram_source.h"

namespace quorvane {

// The document: the path and title of the chosen file, and, while a procedure has
// it open, its bytes. Opening reads the whole file in one go and chooses the source
// of its work RAM (WorkRamSource) by what the file holds: a file in one of today's
// containers (StateContainer) is unwrapped to its work RAM, any other is the
// original kind, addressed byte for byte. A running game is a source of its own.
// Writes are collected in the source and reach the disk or the game together when
// the procedure commits them, so a procedure that fails part way leaves the
// document as it was.
class SaveStateFile {
  public:
    explicit SaveStateFile(FileSystem& fileSystem) : m_fileSystem(fileSystem) {}

    const std::string& Path() const { return m_path; }
    const std::string& Title() const { return m_title; }
    bool IsLoaded() const { return !m_path.empty() || m_game != nullptr; }
    // A file is the document from now on; in an archive of several states, the state
    // `entry` (its path in the archive) in it.
    void SetPath(std::string path, std::string title, std::string entry = {});
    // `game` is the document from now on, under `title`.
    void SetGame(RunningGame& game, std::string title);
    bool IsLive() const { return m_game != nullptr; }

    // Reads the file's bytes as they are now. A missing file is a failure: it is
    // never created; so is a container that is damaged or holds no work RAM. Asked
    // to stop, it gives up unpacking: Stopped.
    // In an archive of several states it opens the one `entry` names, as the archive's
    // list names it or by its path there; with none named, the only one, and where
    // there are several it fails, and States() lists them.
    IoStatus Open(const std::string& path, const std::string& entry,
                  const StopRequest& stop = StopRequest::Never());
    IoStatus Open(const std::string& path, const StopRequest& stop = StopRequest::Never()) {
        return Open(path, {}, stop);
    }
    // Reads the fields' bytes of `game` as they are now.
    IoStatus Open(RunningGame& game);
    IoStatus Open(const StopRequest& stop = StopRequest::Never()) {
        return m_game != nullptr ? Open(*m_game) : Open(m_path, m_entry, stop);
    }
    bool IsOpen() const { return m_source != nullptr; }
    // What the document was last opened as: "a ZSNES save state", "a Snes9x freeze
    // file, in gzip compression", "a game running in RetroArch". It stays after the
    // close that ends every procedure.
    const std::string& Kind() const { return m_kind; }
    // The states in the archive of states that the last open read, newest first; empty
    // for any other file. They stay after the close, and after an open that failed.
    const std::vector<ArchivedState>& States() const { return m_states; }
    // The state that the last successful open read in an archive of states, as the
    // archive's list names it ("Slot 1"), and its path there; empty for any other file.
    const std::string& StateName() const { return m_stateName; }
    const std::string& StatePath() const { return m_statePath; }

    // The picture the emulator kept with the state last opened, from the bytes as read
    // or last saved (in an archive of states, of the state opened), or beside its
    // file; none for a running game. Nothing is decoded before it is asked for.
    PictureFinding Picture() const;
    // The picture of the state `statePath` (its path in the archive) of the archive
    // of states that the last open read, as States() lists them, even where that open
    // failed; none for a state it does not list.
    PictureFinding PictureOf(const std::string& statePath) const;

    // Whether the file just opened differs from the one the document was read from
    // or last saved to: another file at the path now (replaced, or a symbolic link
    // turned elsewhere), another size, or other bytes. Asked before any write.
    bool ChangedOnDisk() const;

    // Saving over a file that another program changed: between BeginMerge and
    // EndMerge a MergeLayer lies over the source, and the writes come out as the
    // user's changes alone.
    void BeginMerge();
    void EndMerge(const std::function<bool(const Field&)>& mayWrite);

    // Addressed by the field map's offsets, in the source the open chose. The field
    // map lies wholly inside the work RAM; in a container or a game a write outside
    // it would fail the commit.
    uint8_t ReadByte(uint32_t offset) const;
    int16_t ReadWord(uint32_t offset) const;
    void WriteByte(uint32_t offset, uint8_t value);
    void WriteWord(uint32_t offset, int16_t value);
    // Writes a byte that holds one code, not a set of bits: a merge carries it
    // whole onto the newer file, whatever that file holds there.
    void WriteCode(uint32_t offset, uint8_t value);

    // Whether the commit would change the file: what was collected is packed as the
    // commit packs it and compared with the file's bytes, and nothing is written. A
    // collection that cannot be packed changes nothing; the commit says why. Not for
    // a running game.
    bool WouldChangeFile();
    // Keeps the file's bytes as Open read them, the file as it is before the commit
    // changes it, in `folder` (FileSystem::WriteBackup). The backup stays only if the
    // commit that follows changes the file.
    IoStatus KeepBackup(const std::string& folder);
    // Writes what was collected since Open, all or nothing, if the file is still the
    // one Open read, with the bytes it read: a status marked `changed` otherwise. New
    // bytes equal to the file's are not written.
    IoStatus Commit();
    // Whether the last commit changed the file.
    bool ChangedFile() const { return m_changedFile; }
    // Forgets whatever was collected. The storage stays for the next open, unless
    // it grew beyond any save state's size: then it is given back.
    void Close();
    // Closes, taking the bytes read by Open as the file that the document was read
    // from, without copying them.
    void CloseAsOnDisk();
    // The memory the document holds between procedures.
    size_t StorageBytes() const {
        return m_bytes.capacity() + m_onDisk.capacity() + m_runningGame.StorageBytes();
    }

  private:
    CheckedFile Checked() const { return CheckedFile{m_identity, m_bytes}; }
    // The source of a file's work RAM, chosen by what `m_bytes` holds (in an archive,
    // the state `entry`) and, for a state that only its size tells, by the file's
    // name at `path`; or a reason the file cannot be used.
    IoStatus ChooseSource(const std::string& path, const std::string& entry,
                          const StopRequest& stop);
    void RecordOnDisk();
    // Ends the backup that KeepBackup kept for this commit, if any: it stays if the
    // commit `saved`.
    void EndBackup(bool saved);
    // The bytes the last open read or the last commit wrote, for the pictures: kept
    // where they are, or read again where their storage was given back.
    const Bytes& ReadBytes(Bytes& again) const;
    // Gives back storage above what is kept from one open to the next; `released`
    // tells that a source gave some back already.
    void ReleaseLargeStorage(bool released);

    FileSystem& m_fileSystem;
    std::string m_path;
    std::string m_title;
    std::string m_kind;
    std::string m_entry;
    std::vector<ArchivedState> m_states;
    std::string m_stateName;
    std::string m_statePath;
    // The game that is the document, when it is one.
    RunningGame* m_game = nullptr;
    // Where the open document came from and what it held then: a file's path,
    // identity and bytes, or a game's work RAM. After a commit, what it now holds.
    std::string m_openPath;
    Bytes m_bytes;
    FileIdentity m_identity;
    // The document as it was last read or saved.
    Bytes m_onDisk;
    // Which of the two stores holds the bytes of the file last opened, and its path;
    // null where neither does any more.
    const Bytes* m_readBytes = nullptr;
    std::string m_readPath;
    // Whether that open succeeded: in an archive, a state was opened.
    bool m_readOpened = false;
    FileIdentity m_onDiskIdentity;
    // The sources, each kept with its storage from one open to the next; m_source
    // is the one the open chose, or the merge over it, and null while closed.
    PlainFileSource m_plainFile;
    ContainerSource m_container;
    ArchiveStateSource m_archive;
    RunningGameSource m_runningGame;
    MergeLayer m_merge;
    WorkRamSource* m_source = nullptr;
    // The backup kept for the coming commit, until that commit is over.
    std::string m_backup;
    bool m_changedFile = false;
};

}  // namespace quorvane
