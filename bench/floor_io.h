#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "document/file_system.h"

namespace quorvane {

// The floors the editor's file work is measured against: the plain system calls
// that any program needs to read a whole file, and to replace it safely.

inline Bytes ReadWhole(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    ::fstat(fd, &info);
    Bytes bytes(static_cast<size_t>(info.st_size));
    benchmark::DoNotOptimize(::read(fd, bytes.data(), bytes.size()));
    ::close(fd);
    return bytes;
}

// A temporary file in the same folder, flushed, renamed over the file, and the
// folder flushed.
inline void WriteAtomically(const std::string& path, const Bytes& bytes) {
    const std::filesystem::path target(path);
    const std::string folder = target.parent_path().string();
    std::string temporary = folder + "/." + target.filename().string() + ".XXXXXX";
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
    ::fchmod(fd, 0644);
    ::fsync(fd);
    ::close(fd);
    ::rename(temporary.c_str(), path.c_str());
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::fsync(dir);
    ::close(dir);
}

}  // namespace quorvane
