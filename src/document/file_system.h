#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quorvane {

using Bytes = std::vector<uint8_t>;

// The outcome of a file operation; `reason` says why it failed, in words a user
// understands: the system's own where it has one.
struct IoStatus {
    bool ok = true;
    std::string reason;

    static IoStatus Success() { return {}; }
    static IoStatus Failure(std::string why) { return {false, std::move(why)}; }
};

// Which file a path led to, after following symbolic links: another file put in
// its place has another identity, even with the same bytes.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;

    bool operator==(const FileIdentity&) const = default;
};

// No save state comes near this size; a larger file is refused before it is read.
inline constexpr size_t kLargestFile = size_t{64} << 20;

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

    // Makes the file hold `bytes`, which differ from what it holds now only in
    // [first, end) (a longer `bytes` extends the file; a shorter one, with `end` at
    // its end, cuts it). All or nothing: a failure leaves the file as it was. A file
    // the user may not write fails. `identity` becomes that of the file now at the
    // path.
    virtual IoStatus Write(const std::string& path, const Bytes& bytes, size_t first, size_t end,
                           FileIdentity& identity) = 0;

    // The same, for a caller with no use for the identity.
    IoStatus Read(const std::string& path, Bytes& bytes) {
        FileIdentity ignored;
        return Read(path, bytes, ignored);
    }
    IoStatus Write(const std::string& path, const Bytes& bytes, size_t first, size_t end) {
        FileIdentity ignored;
        return Write(path, bytes, first, end, ignored);
    }
};

}  // namespace quorvane
