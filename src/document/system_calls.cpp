/*
 * Carries out each SystemCalls virtual with its POSIX or Linux call, returning its result and
 * leaving errno as the call set it. Every descriptor opened here gets O_CLOEXEC, new files get
 * mode 0600 and new folders 0700, so only the owner can reach them. Two calls have a second route:
 * OpenNoLinks falls back to open with O_NOFOLLOW on kernels without openat2, and LinkUnnamed falls
 * back to AT_EMPTY_PATH when /proc is missing. RealSystemCalls hands out one shared instance, and
 * the two free functions change process-wide allocator and signal settings.
 */
#include "document/system_calls.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <malloc.h>
#include <stdio.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>

namespace quorvane {

int SystemCalls::Open(const char* path, int flags) {
    return ::open(path, flags | O_CLOEXEC, 0600);
}

int SystemCalls::OpenNoLinks(const char* path, int flags) {
    open_how how{};
    how.flags = static_cast<uint64_t>(flags | O_CLOEXEC);
    // openat2 refuses a nonzero mode unless the file may be created, so the mode is set only with
    // O_CREAT.
    how.mode = (flags & O_CREAT) ? 0600 : 0;
    how.resolve = RESOLVE_NO_SYMLINKS;
    long fd = ::syscall(SYS_openat2, AT_FDCWD, path, &how, sizeof how);
    // Only ENOSYS, a kernel without openat2, takes the fallback; any other failure, ELOOP from a
    // link included, is returned as it is.
    if (fd >= 0 || errno != ENOSYS) {
        return static_cast<int>(fd);
    }
    // A kernel before openat2: the last part of the path at least is no link.
    return ::open(path, flags | O_CLOEXEC | O_NOFOLLOW, 0600);
}

int SystemCalls::MakeTemporary(std::string& pathTemplate) {
    // mkostemp replaces the template's trailing XXXXXX in place, so the caller's string holds the
    // new file's name afterwards.
    return ::mkostemp(pathTemplate.data(), O_CLOEXEC);
}

int SystemCalls::OpenUnnamedTemporary(const char* folder) {
    return ::open(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
}

int SystemCalls::LinkUnnamed(int fd, const char* path) {
    // Through /proc any user may name the file; AT_EMPTY_PATH serves where /proc is
    // not mounted, but may need privileges.
    std::string self = "/proc/self/fd/" + std::to_string(fd);
    // AT_SYMLINK_FOLLOW makes linkat name the open file that the /proc entry leads to, not the
    // entry itself.
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path, AT_SYMLINK_FOLLOW) == 0) {
        return 0;
    }
    // Any error but ENOENT stays the result, with errno from this first linkat.
    if (errno != ENOENT) {
        return -1;
    }
    return ::linkat(fd, "", AT_FDCWD, path, AT_EMPTY_PATH);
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

int SystemCalls::StatPath(const char* path, struct stat& info) {
    return ::stat(path, &info);
}

int SystemCalls::StatLink(const char* path, struct stat& info) {
    return ::lstat(path, &info);
}

int SystemCalls::ChangeOwner(int fd, uid_t owner, gid_t group) {
    return ::fchown(fd, owner, group);
}

int SystemCalls::ChangeMode(int fd, mode_t mode) {
    return ::fchmod(fd, mode);
}

ssize_t SystemCalls::ListAttributes(int fd, char* names, size_t size) {
    return ::flistxattr(fd, names, size);
}

ssize_t SystemCalls::GetAttribute(int fd, const char* name, void* value, size_t size) {
    return ::fgetxattr(fd, name, value, size);
}

int SystemCalls::SetAttribute(int fd, const char* name, const void* value, size_t size) {
    return ::fsetxattr(fd, name, value, size, 0);
}

int SystemCalls::RemoveAttribute(int fd, const char* name) {
    return ::fremovexattr(fd, name);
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

int SystemCalls::Exchange(const char* from, const char* to) {
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_EXCHANGE);
}

int SystemCalls::MakeFolder(const char* path) {
    return ::mkdir(path, 0700);
}

int SystemCalls::Unlink(const char* path) {
    return ::unlink(path);
}

bool SystemCalls::CanWriteFolder(const char* path) {
    // AT_EACCESS checks with the effective IDs; creating or renaming a file in the folder needs
    // both write and search rights.
    return ::faccessat(AT_FDCWD, path, W_OK | X_OK, AT_EACCESS) == 0;
}

std::vector<std::string> SystemCalls::NamesIn(const char* folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder);
    if (dir == nullptr) {
        return names;
    }
    // readdir gives null both at the end and on an error, so a failed read ends the list with the
    // names found so far.
    while (const dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(std::move(name));
        }
    }
    ::closedir(dir);
    return names;
}

std::string SystemCalls::ResolvePath(const char* path) {
    char resolved[PATH_MAX];
    // On failure (a missing part, a loop, a path too long) the empty string is returned and errno
    // says why.
    if (::realpath(path, resolved) == nullptr) {
        return {};
    }
    return resolved;
}

SystemCalls& RealSystemCalls() {
    // A function-local static is built once, on the first call, even when threads race to it.
    static SystemCalls calls;
    return calls;
}

void ReturnLargeBlocksAtOnce() {
    // A fixed threshold also stops the allocator from raising it after each large
    // block freed, which would put the next ones on the heaps.
    constexpr int kLargeBlock = 1 << 20;
    ::mallopt(M_MMAP_THRESHOLD, kLargeBlock);
    ::mallopt(M_TRIM_THRESHOLD, kLargeBlock);
}

void IgnoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace quorvane
