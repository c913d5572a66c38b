#include "document/posix_file_system.h"

#include <fcntl.h>
#include <grp.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace quorvane {

namespace {

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool InMyGroups(gid_t group) {
    if (group == getegid()) {
        return true;
    }
    int count = getgroups(0, nullptr);
    if (count <= 0) {
        return false;
    }
    std::vector<gid_t> groups(static_cast<size_t>(count));
    count = getgroups(count, groups.data());
    for (int i = 0; i < count; ++i) {
        if (groups[static_cast<size_t>(i)] == group) {
            return true;
        }
    }
    return false;
}

}  // namespace

IoStatus PosixFileSystem::Failure() {
    return IoStatus::Failure(std::strerror(errno));
}

IoStatus PosixFileSystem::Read(const std::string& path, Bytes& bytes) {
    int fd = m_calls.Open(path.c_str(), O_RDONLY);
    if (fd < 0) {
        return Failure();
    }
    struct stat info {};
    if (m_calls.Stat(fd, info) != 0) {
        IoStatus status = Failure();
        m_calls.Close(fd);
        return status;
    }
    if (!S_ISREG(info.st_mode)) {
        m_calls.Close(fd);
        return IoStatus::Failure(S_ISDIR(info.st_mode) ? std::strerror(EISDIR)
                                                       : "Not a regular file");
    }
    // Read straight into place, one byte more than the size, so that a file that
    // grows meanwhile is read to its end. Storage of the same size from an earlier
    // read is not cleared again.
    bytes.resize(static_cast<size_t>(info.st_size) + 1);
    size_t size = 0;
    for (;;) {
        if (size == bytes.size()) {
            bytes.resize(bytes.size() * 2);
        }
        ssize_t got = m_calls.Read(fd, bytes.data() + size, bytes.size() - size);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            IoStatus status = Failure();
            m_calls.Close(fd);
            return status;
        }
        if (got == 0) {
            break;
        }
        size += static_cast<size_t>(got);
    }
    bytes.resize(size);
    m_calls.Close(fd);
    return IoStatus::Success();
}

bool PosixFileSystem::WriteAll(int fd, const uint8_t* data, size_t size, off_t offset) {
    while (size > 0) {
        ssize_t written = m_calls.WriteAt(fd, data, size, offset);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
        offset += written;
    }
    return true;
}

bool PosixFileSystem::CanReplace(const std::string& target, const struct stat& info) {
    if (info.st_nlink != 1 || !m_calls.CanWriteFolder(FolderOf(target).c_str())) {
        return false;
    }
    uid_t me = geteuid();
    return me == 0 || (info.st_uid == me && InMyGroups(info.st_gid));
}

IoStatus PosixFileSystem::Replace(const std::string& target, const struct stat& info,
                                  const Bytes& bytes) {
    std::string temporary = FolderOf(target) + "/." + NameOf(target) + ".XXXXXX";
    int fd = m_calls.MakeTemporary(temporary);
    if (fd < 0) {
        return Failure();
    }
    bool written = WriteAll(fd, bytes.data(), bytes.size(), 0) &&
                   m_calls.ChangeOwner(fd, info.st_uid, info.st_gid) == 0 &&
                   m_calls.ChangeMode(fd, info.st_mode & 07777) == 0 && m_calls.Sync(fd) == 0;
    IoStatus status = written ? IoStatus::Success() : Failure();
    if (m_calls.Close(fd) != 0 && status.ok) {
        status = Failure();
    }
    if (status.ok && m_calls.Rename(temporary.c_str(), target.c_str()) != 0) {
        status = Failure();
    }
    if (!status.ok) {
        m_calls.Unlink(temporary.c_str());
        return status;
    }
    // The rename is done; flushing the folder only makes it durable sooner, and a
    // failure there does not make the save a failure.
    int folder = m_calls.Open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        m_calls.Sync(folder);
        m_calls.Close(folder);
    }
    return status;
}

IoStatus PosixFileSystem::WriteInPlace(int fd, const struct stat& info, const Bytes& bytes,
                                       size_t first, size_t end) {
    // The old bytes of the range, to put back if the write or the flush fails; a
    // shorter content cuts the file, so its old end is kept too.
    auto oldSize = static_cast<size_t>(info.st_size);
    const bool shorter = bytes.size() < oldSize;
    const size_t oldEnd = shorter ? oldSize : std::min(end, oldSize);
    Bytes old(first < oldEnd ? oldEnd - first : 0);
    size_t got = 0;
    while (got < old.size()) {
        ssize_t n =
            m_calls.ReadAt(fd, old.data() + got, old.size() - got, static_cast<off_t>(first + got));
        if (n <= 0) {
            return n < 0 ? Failure() : IoStatus::Failure("The file changed while it was saved");
        }
        got += static_cast<size_t>(n);
    }
    if (WriteAll(fd, bytes.data() + first, end - first, static_cast<off_t>(first)) &&
        (!shorter || m_calls.Truncate(fd, static_cast<off_t>(bytes.size())) == 0) &&
        m_calls.Sync(fd) == 0) {
        return IoStatus::Success();
    }
    IoStatus status = Failure();
    if (WriteAll(fd, old.data(), old.size(), static_cast<off_t>(first)) &&
        m_calls.Truncate(fd, info.st_size) == 0) {
        m_calls.Sync(fd);
    }
    return status;
}

IoStatus PosixFileSystem::Write(const std::string& path, const Bytes& bytes, size_t first,
                                size_t end) {
    std::string target = m_calls.ResolvePath(path.c_str());
    if (target.empty()) {
        return Failure();
    }
    // Opening for writing is the permission check of both paths.
    int fd = m_calls.Open(target.c_str(), O_RDWR);
    if (fd < 0) {
        return Failure();
    }
    struct stat info {};
    IoStatus status;
    if (m_calls.Stat(fd, info) != 0) {
        status = Failure();
    } else if (!S_ISREG(info.st_mode)) {
        status = IoStatus::Failure("Not a regular file");
    } else if (first >= end && static_cast<size_t>(info.st_size) == bytes.size()) {
        status = IoStatus::Success();
    } else if (CanReplace(target, info)) {
        status = Replace(target, info, bytes);
    } else {
        status = WriteInPlace(fd, info, bytes, first, end);
    }
    // Everything was flushed before; after a rename the old file is gone anyway.
    m_calls.Close(fd);
    return status;
}

}  // namespace quorvane
