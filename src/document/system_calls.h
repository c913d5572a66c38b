#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

namespace quorvane {

// The operating-system calls that reading and committing a save state make, one
// virtual each, so that tests can make any single step fail. Each returns what the
// system call returns and leaves errno set on failure.
class SystemCalls {
  public:
    virtual ~SystemCalls() = default;

    virtual int Open(const char* path, int flags);
    virtual int MakeTemporary(std::string& pathTemplate);
    virtual ssize_t Read(int fd, void* buffer, size_t size);
    virtual ssize_t ReadAt(int fd, void* buffer, size_t size, off_t offset);
    virtual ssize_t WriteAt(int fd, const void* buffer, size_t size, off_t offset);
    virtual int Truncate(int fd, off_t size);
    virtual int Stat(int fd, struct stat& info);
    virtual int ChangeOwner(int fd, uid_t owner, gid_t group);
    virtual int ChangeMode(int fd, mode_t mode);
    virtual int Sync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const char* from, const char* to);
    virtual int Unlink(const char* path);
    virtual bool CanWriteFolder(const char* path);
    // The path with every symbolic link resolved; empty (errno set) on failure.
    virtual std::string ResolvePath(const char* path);
};

SystemCalls& RealSystemCalls();

}  // namespace quorvane
