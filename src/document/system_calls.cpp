#include "document/system_calls.h"

#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace quorvane {

int SystemCalls::Open(const char* path, int flags) {
    return ::open(path, flags | O_CLOEXEC);
}

int SystemCalls::MakeTemporary(std::string& pathTemplate) {
    return ::mkostemp(pathTemplate.data(), O_CLOEXEC);
}

ssize_t SystemCalls::Read(int fd, void* buffer, size_t size) {
    return ::read(fd, buffer, size);
}

ssize_t SystemCalls::ReadAt(int fd, void* buffer, size_t size, off_t offset) {
    return ::pread(fd, buffer, size, offset);
}

int SystemCalls::Truncate(int fd, off_t size) {
    return ::ftruncate(fd, size);
}

ssize_t SystemCalls::WriteAt(int fd, const void* buffer, size_t size, off_t offset) {
    return ::pwrite(fd, buffer, size, offset);
}

int SystemCalls::Stat(int fd, struct stat& info) {
    return ::fstat(fd, &info);
}

int SystemCalls::ChangeOwner(int fd, uid_t owner, gid_t group) {
    return ::fchown(fd, owner, group);
}

int SystemCalls::ChangeMode(int fd, mode_t mode) {
    return ::fchmod(fd, mode);
}

int SystemCalls::Sync(int fd) {
    return ::fsync(fd);
}

int SystemCalls::Close(int fd) {
    return ::close(fd);
}

int SystemCalls::Rename(const char* from, const char* to) {
    return ::rename(from, to);
}

int SystemCalls::Unlink(const char* path) {
    return ::unlink(path);
}

bool SystemCalls::CanWriteFolder(const char* path) {
    return ::faccessat(AT_FDCWD, path, W_OK | X_OK, AT_EACCESS) == 0;
}

std::string SystemCalls::ResolvePath(const char* path) {
    char resolved[PATH_MAX];
    if (::realpath(path, resolved) == nullptr) {
        return {};
    }
    return resolved;
}

SystemCalls& RealSystemCalls() {
    static SystemCalls calls;
    return calls;
}

}  // namespace quorvane
