#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace quorvane {

// The operating-system calls that reading and committing a save state make, one
// virtual each, so that tests can make any single step fail. Each returns what the
// system call returns and leaves errno set on failure.
class SystemCalls {
  public:
    virtual ~SystemCalls() = default;

    // New files get mode 0600.
    virtual int Open(const char* path, int flags);
    // Opens a path that must hold no symbolic link at all, in any of its parts: one
    // that appeared since the path was resolved fails (ELOOP), never followed. New
    // files get mode 0600.
    virtual int OpenNoLinks(const char* path, int flags);
    virtual int MakeTemporary(std::string& pathTemplate);
    // A file without a name in `folder` (O_TMPFILE), for LinkUnnamed to name once it
    // is complete.
    virtual int OpenUnnamedTemporary(const char* folder);
    virtual int LinkUnnamed(int fd, const char* path);
    virtual ssize_t Read(int fd, void* buffer, size_t size);
    virtual ssize_t ReadAt(int fd, void* buffer, size_t size, off_t offset);
    virtual ssize_t WriteAt(int fd, const void* buffer, size_t size, off_t offset);
    virtual int Truncate(int fd, off_t size);
    virtual int Stat(int fd, struct stat& info);
    // What a path leads to, after following symbolic links, without opening it.
    virtual int StatPath(const char* path, struct stat& info);
    // What the path itself is: a symbolic link is not followed.
    virtual int StatLink(const char* path, struct stat& info);
    virtual int ChangeOwner(int fd, uid_t owner, gid_t group);
    virtual int ChangeMode(int fd, mode_t mode);
    // Extended attributes, POSIX ACLs among them.
    virtual ssize_t ListAttributes(int fd, char* names, size_t size);
    virtual ssize_t GetAttribute(int fd, const char* name, void* value, size_t size);
    virtual int SetAttribute(int fd, const char* name, const void* value, size_t size);
    virtual int RemoveAttribute(int fd, const char* name);
    virtual int Sync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const char* from, const char* to);
    // Swaps the files of two names in one step (RENAME_EXCHANGE); EINVAL where the
    // file system cannot.
    virtual int Exchange(const char* from, const char* to);
    virtual int MakeFolder(const char* path);
    virtual int Unlink(const char* path);
    virtual bool CanWriteFolder(const char* path);
    // The names in a folder, "." and ".." left out; empty when it cannot be read.
    virtual std::vector<std::string> NamesIn(const char* folder);
    // The path with every symbolic link resolved; empty (errno set) on failure.
    virtual std::string ResolvePath(const char* path);
};

SystemCalls& RealSystemCalls();

// A descriptor that the calls opened, closed through them, once, when it goes; a
// negative one (a failed open) is none.
class OwnedDescriptor {
  public:
    OwnedDescriptor(SystemCalls& calls, int fd) : m_calls(calls), m_fd(fd) {}
    OwnedDescriptor(const OwnedDescriptor&) = delete;
    OwnedDescriptor& operator=(const OwnedDescriptor&) = delete;
    ~OwnedDescriptor() { Close(); }

    int Get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }
    // Closes it now, for a caller that must know whether the close failed (errno
    // then says why): a close can be the first to report a failed write.
    bool Close() {
        if (m_fd < 0) {
            return true;
        }
        const int fd = m_fd;
        m_fd = -1;
        return m_calls.Close(fd) == 0;
    }

  private:
    SystemCalls& m_calls;
    int m_fd;
};

// A write past the file-size limit (ulimit -f) then fails with EFBIG, which a save
// reports, instead of ending the program with SIGXFSZ. Called once at start.
void IgnoreFileSizeSignal();

// Blocks of a save state's size are taken from the system and given back as soon as
// they are freed, on every thread: otherwise the allocator keeps a large state's
// memory in the arena of the thread that unpacked it. Called once at start.
void ReturnLargeBlocksAtOnce();

}  // namespace quorvane
