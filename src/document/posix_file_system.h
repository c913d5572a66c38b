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
// renamed over the original. Otherwise, or where the rename cannot be done (a file
// that is a mount point of its own: EBUSY, EXDEV), it writes the changed range in
// place, in one write, flushed, and puts the old bytes back if that fails.
// Either way the file must be writable by the user: a rename never slips past a
// read-only file. A symbolic link is followed and its target written.
class PosixFileSystem : public FileSystem {
  public:
    explicit PosixFileSystem(SystemCalls& calls = RealSystemCalls()) : m_calls(calls) {}

    using FileSystem::Read;
    using FileSystem::Write;
    IoStatus Read(const std::string& path, Bytes& bytes, FileIdentity& identity) override;
    IoStatus Write(const std::string& path, const Bytes& bytes, size_t first, size_t end,
                   FileIdentity& identity) override;

  private:
    IoStatus Failure();
    IoStatus ReadOpenFile(int fd, Bytes& bytes, FileIdentity& identity);
    bool CanReplace(const std::string& target, const struct stat& info);
    // Nothing when the file cannot be replaced without changing it in another
    // respect: the caller then writes in place.
    std::optional<IoStatus> Replace(const std::string& target, int fd, const struct stat& info,
                                    const Bytes& bytes, FileIdentity& identity);
    // The names a replacement uses, made before its temporary file exists.
    struct Names {
        std::string folder;
        std::string prefix;  // of the editor's temporary files for this file
        std::string temporary;
    };
    std::optional<IoStatus> CompleteReplace(const std::string& target, Names& names, int fd,
                                            const struct stat& info, const Bytes& bytes,
                                            int temporary, bool& named, FileIdentity& identity);
    bool CopyAttributes(int from, int to);
    std::optional<std::vector<std::string>> AttributeNames(int fd);
    void RemoveStaleTemporaries(const std::string& folder, const std::string& prefix);
    IoStatus WriteInPlace(int fd, const struct stat& info, const Bytes& bytes, size_t first,
                          size_t end);
    bool WriteAll(int fd, const uint8_t* data, size_t size, off_t offset);

    SystemCalls& m_calls;
};

}  // namespace quorvane
