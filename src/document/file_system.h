#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quorvane {

using Bytes = std::vector<uint8_t>;

// The outcome of a file operation; `reason` says why it failed, as the system put it.
struct IoStatus {
    bool ok = true;
    std::string reason;

    static IoStatus Success() { return {}; }
    static IoStatus Failure(std::string why) { return {false, std::move(why)}; }
};

// Where save states are read from and written to. The real one works on disk;
// tests and fuzz targets use one in memory that can fail on demand.
class FileSystem {
  public:
    virtual ~FileSystem() = default;

    // All bytes of an existing regular file, as they are now. `bytes` may hold an
    // earlier file's: its storage is reused.
    virtual IoStatus Read(const std::string& path, Bytes& bytes) = 0;

    // Makes the file hold `bytes`, which differ from what it holds now only in
    // [first, end) (a longer `bytes` extends the file; a shorter one, with `end` at
    // its end, cuts it). All or nothing: a failure leaves the file as it was. A file
    // the user may not write fails.
    virtual IoStatus Write(const std::string& path, const Bytes& bytes, size_t first,
                           size_t end) = 0;
};

}  // namespace quorvane
