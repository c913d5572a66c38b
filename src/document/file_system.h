#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quorvane {

using Bytes = std::vector<uint8_t>;

// The outcome of a file operation; `reason` says why it failed, in words a user
// understands: the system's own where it has one.
struct IoStatus {
    bool ok = true;
    std::string reason;
    // The write found another file at the path, or other bytes in it, than the ones
    // checked: another program wrote it meanwhile. Nothing was written; the caller
    // looks at the file again and asks the user again.
    bool changed = false;
    // The user asked the work to stop, and it did before it was done; nothing
    // changed, and there is nothing to tell.
    bool stopped = false;

    static IoStatus Success() { return {}; }
    static IoStatus Failure(std::string why) { return {false, std::move(why)}; }
    static IoStatus Changed() { return {false, {}, true}; }
    static IoStatus Stopped() { return {false, {}, false, true}; }
};

// Which file a path led to: where it led once every symbolic link was followed
// (empty where a file system has no links), and the file found there. Another file
// put in its place has another identity, even with the same bytes; so has a link
// turned elsewhere.
struct FileIdentity {
    std::string target;
    uint64_t device = 0;
    uint64_t inode = 0;

    bool operator==(const FileIdentity&) const = default;
};

// The file as a save last looked at it, before asking the user anything and before
// packing: the write compares the path with it once more at the moment it writes.
struct CheckedFile {
    FileIdentity identity;
    std::span<const uint8_t> bytes;
};

// No save state comes near this size; a larger file is refused before it is read.
inline constexpr size_t kLargestFile = size_t{64} << 20;

// Backups kept of each file.
inline constexpr size_t kKeptBackups = 10;

// Where save states are read from and written to. The real one works on disk;
// tests and fuzz targets use one in memory that can fail on demand.
class FileSystem {
  public:
    virtual ~FileSystem() = default;

    // All bytes of an existing regular file of at most kLargestFile bytes, as they
    // are now, and the file's identity. `bytes` may hold an earlier file's: its
    // storage is reused. Anything else at the path (a pipe, a device, a folder)
    // fails at once, without waiting.
    virtual IoStatus Read(const std::string& path, Bytes& bytes, FileIdentity& identity) = 0;

    // Makes the file hold `bytes`, which differ from the checked bytes only in
    // [first, end) (a longer `bytes` extends the file; a shorter one, with `end` at
    // its end, cuts it). At the moment it writes, the path must still lead to the
    // checked file, holding the checked bytes: another file or other bytes there
    // are Changed, and a path that now leads elsewhere (a symbolic link that
    // appeared or was turned) fails with the reason; neither writes anything. All
    // or nothing: a failure leaves the file as it was. A file the user may not
    // write fails. `identity` becomes that of the file now at the path.
    virtual IoStatus Write(const std::string& path, const Bytes& bytes, size_t first, size_t end,
                           const CheckedFile& checked, FileIdentity& identity) = 0;

    // Keeps `bytes`, the file at `file` (its full path) as it is before a save changes
    // it, in `folder`: in a folder of that file's own, named after its name and a tag
    // made from its full path, with a note that gives the full path; the backup is
    // named after the file's name and the time. Folders are made where missing.
    // `backup` becomes the backup's path; it stays only if EndBackup says so.
    virtual IoStatus WriteBackup(const std::string& folder, const std::string& file,
                                 const Bytes& bytes, std::string& backup) = 0;
    // The save that `backup` was kept for is over. If it `saved`, changing the file,
    // of that file's backups the newest kKeptBackups stay; if not, `backup` goes
    // again. Nothing in the folder but the backups of that file is ever removed.
    virtual void EndBackup(const std::string& backup, bool saved) = 0;

    // The names of what `folder` holds, in no order; none where it cannot be read.
    virtual std::vector<std::string> NamesIn(const std::string& folder) = 0;

    // The same, for a caller with no use for the identity.
    IoStatus Read(const std::string& path, Bytes& bytes) {
        FileIdentity ignored;
        return Read(path, bytes, ignored);
    }
    // Writes over the file as it is now: for a caller that asks no one first.
    IoStatus Write(const std::string& path, const Bytes& bytes, size_t first, size_t end) {
        FileIdentity identity;
        Bytes now;
        IoStatus status = Read(path, now, identity);
        if (!status.ok) {
            return status;
        }
        return Write(path, bytes, first, end, CheckedFile{identity, now}, identity);
    }
};

}  // namespace quorvane
