#pragma once

#include <sys/stat.h>

#include "document/file_system.h"
#include "document/system_calls.h"

namespace quorvane {

// Save states on disk. A commit replaces the file atomically (a temporary file in
// the same folder, flushed, renamed over the original, with its permission bits,
// owner and group) when that keeps the file as it was in every other respect: the
// folder is writable, the file has a single link, and its owner and group can be
// kept. Otherwise it writes the changed range in place, in one write, flushed, and
// puts the old bytes back if that fails.
// Either way the file must be writable by the user: a rename never slips past a
// read-only file. A symbolic link is followed and its target written.
class PosixFileSystem : public FileSystem {
  public:
    explicit PosixFileSystem(SystemCalls& calls = RealSystemCalls()) : m_calls(calls) {}

    IoStatus Read(const std::string& path, Bytes& bytes) override;
    IoStatus Write(const std::string& path, const Bytes& bytes, size_t first, size_t end) override;

  private:
    IoStatus Failure();
    bool CanReplace(const std::string& target, const struct stat& info);
    IoStatus Replace(const std::string& target, const struct stat& info, const Bytes& bytes);
    IoStatus WriteInPlace(int fd, const struct stat& info, const Bytes& bytes, size_t first,
                          size_t end);
    bool WriteAll(int fd, const uint8_t* data, size_t size, off_t offset);

    SystemCalls& m_calls;
};

}  // namespace quorvane
