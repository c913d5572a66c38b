#pragma once

#include <sys/stat.h>

#include <optional>

#include "document/file_system.h"
#include "document/system_calls.h"

namespace quorvane {

// Save states on disk. Only a regular file is read or written: anything else at the
// path (a named pipe, a socket, a device, a folder) fails at once, and nothing is
// opened in a way that could wait. A file above kLargestFile is refused unread.
//
// A commit replaces the file atomically when that keeps the file as it was in every
// respect but its bytes: the folder is writable, the file has a single link, its
// owner and group can be kept, and every extended attribute (POSIX ACLs included)
// can be copied. The new file is written unnamed where the file system allows
// (O_TMPFILE), so that a kill leaves nothing behind, and otherwise under a short
// hidden name of fixed length, whose stale copies the next save removes; it is
// flushed, given the original's owner, group, attributes and permission bits, and
// swapped with the original in one step (RENAME_EXCHANGE): the original, out under
// the temporary name, is removed if it is still the file checked with the bytes
// checked, and swapped back otherwise. Otherwise, or where the rename cannot be done (a file
// that is a mount point of its own: EBUSY, EXDEV), it writes the changed range in
// place, in one write, flushed, and puts the old bytes back if that fails.
// Either way the file must be writable by the user: a rename never slips past a
// read-only file. A symbolic link that the path held when it was read is followed
// and its target written; the file is checked again, through the descriptor that
// is then written, at the moment of the write, and a link that appeared since is
// never followed.
class PosixFileSystem : public FileSystem {
  public:
    explicit PosixFileSystem(SystemCalls& calls = RealSystemCalls()) : m_calls(calls) {}

    using FileSystem::Read;
    using FileSystem::Write;
    IoStatus Read(const std::string& path, Bytes& bytes, FileIdentity& identity) override;
    IoStatus Write(const std::string& path, const Bytes& bytes, size_t first, size_t end,
                   const CheckedFile& checked, FileIdentity& identity) override;
    IoStatus WriteBackup(const std::string& folder, const std::string& file, const Bytes& bytes,
                         std::string& backup) override;
    void EndBackup(const std::string& backup, bool saved) override;
    std::vector<std::string> NamesIn(const std::string& folder) override;

  private:
    // How an attempt to replace the file ended: Done, with the status the save
    // reports (replaced, Changed, or failed, the file as it was either way), or
    // WriteInPlace: the file cannot be replaced without changing it in another
    // respect, nothing was changed, and the save writes it in place instead.
    struct Replacement {
        enum class Outcome { Done, WriteInPlace };
        Outcome outcome;
        IoStatus status;

        static Replacement Done(IoStatus status) { return {Outcome::Done, std::move(status)}; }
        static Replacement WriteInPlace() { return {Outcome::WriteInPlace, {}}; }
    };
    // A name in the file's folder that holds a file of the save's own: removed when
    // the save ends, unless it was let go because it holds another file now, or
    // none.
    class TemporaryName {
      public:
        TemporaryName(SystemCalls& calls, const std::string& path) : m_calls(calls), m_path(path) {}
        TemporaryName(const TemporaryName&) = delete;
        TemporaryName& operator=(const TemporaryName&) = delete;
        ~TemporaryName();

        const std::string& Path() const { return m_path; }
        bool Owned() const { return m_owned; }
        void Own() { m_owned = true; }
        void LetGo() { m_owned = false; }
        // Removes what the name holds now, and lets it go.
        void Remove();

      private:
        SystemCalls& m_calls;
        // The name itself may still change, in place, until it is owned.
        const std::string& m_path;
        bool m_owned = false;
    };

    IoStatus Failure();
    IoStatus ReadOpenFile(int fd, Bytes& bytes, FileIdentity& identity);
    bool CanReplace(const std::string& target, const struct stat& info);
    Replacement Replace(const std::string& target, int fd, const struct stat& info,
                        std::span<const uint8_t> expected, const Bytes& bytes,
                        FileIdentity& identity);
    // Success when the file holds the expected bytes; Changed when it holds others.
    IoStatus Holds(int fd, std::span<const uint8_t> expected);
    Replacement Swap(TemporaryName& name, const std::string& target, int fd,
                     const struct stat& info, std::span<const uint8_t> expected);
    // Writes the note in a file's own backups folder `own` that gives the file's
    // path, unless it is there; a note that gives another path fails.
    IoStatus WriteNote(const std::string& own, const std::string& file);
    // The names a replacement uses, made before its temporary file exists.
    struct Names {
        std::string folder;
        std::string prefix;  // of the editor's temporary files for this file
        std::string temporary;
    };
    Replacement CompleteReplace(const std::string& target, Names& names, int fd,
                                const struct stat& info, std::span<const uint8_t> expected,
                                const Bytes& bytes, OwnedDescriptor& temporary, TemporaryName& name,
                                FileIdentity& identity);
    bool CopyAttributes(int from, int to);
    std::optional<std::vector<std::string>> AttributeNames(int fd);
    void RemoveStaleTemporaries(const std::string& folder, const std::string& prefix);
    IoStatus WriteInPlace(const std::string& target, int fd, const struct stat& info,
                          const Bytes& bytes, size_t first, size_t end);
    bool WriteAll(int fd, const uint8_t* data, size_t size, off_t offset);

    SystemCalls& m_calls;
};

}  // namespace quorvane
