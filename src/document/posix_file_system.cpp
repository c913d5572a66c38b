#include "document/posix_file_system.h"

#include <fcntl.h>
#include <grp.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <new>
#include <string_view>
#include <vector>

#include "document/backup_names.h"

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

FileIdentity IdentityOf(const struct stat& info, const std::string& target) {
    return {target, static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string LeadsElsewhere(const std::string& target) {
    return "The path now leads to another file, \"" + target +
           "\", than the one the editor opened; nothing was written. Open the file again to "
           "save into it.";
}

constexpr const char* kTooLarge =
    "The file is larger than 64 MiB, the most the editor reads. No single save state is that "
    "large; an archive of many states (.bsz) can be: delete states that you no longer need in the "
    "bsnes program's state manager.";

// Why a path that leads to this cannot be read or saved; nothing when it can.
std::optional<std::string> Unusable(const struct stat& info) {
    switch (info.st_mode & S_IFMT) {
        case S_IFREG:
            if (static_cast<uint64_t>(info.st_size) > kLargestFile) {
                return kTooLarge;
            }
            return std::nullopt;
        case S_IFDIR:
            return "This is a folder, not a file.";
        case S_IFIFO:
            return "This is a named pipe, not a file.";
        case S_IFSOCK:
            return "This is a socket, not a file.";
        case S_IFCHR:
        case S_IFBLK:
            return "This is a device, not a file.";
        default:
            return "This is not a regular file.";
    }
}

constexpr const char* kNoMemoryToRead = "There is not enough memory to read the file.";

// The errors by which a file system says that it makes no unnamed files.
bool NoUnnamedFiles(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// The name of the editor's temporary files for a file: hidden, of fixed length
// whatever the file's own name, and the same for every save of that file, so that
// a stale one can be recognised. Six characters follow it.
std::string TemporaryPrefix(const std::string& name) {
    uint32_t hash = 2166136261u;
    for (unsigned char c : name) {
        hash = (hash ^ c) * 16777619u;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string prefix = ".qv-";
    for (int shift = 28; shift >= 0; shift -= 4) {
        prefix += kHex[(hash >> shift) & 0xF];
    }
    return prefix + "-";
}

constexpr size_t kTemporarySuffix = 6;

// Puts a suffix that depends on `seed` at the end of a temporary file's name, in
// place: nothing is allocated once the temporary file exists.
void SetTemporarySuffix(std::string& name, uint64_t seed) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    // splitmix64: neighbouring seeds give unrelated names.
    seed += 0x9E3779B97F4A7C15u;
    seed = (seed ^ (seed >> 30)) * 0xBF58476D1CE4E5B9u;
    seed = (seed ^ (seed >> 27)) * 0x94D049BB133111EBu;
    seed ^= seed >> 31;
    for (size_t i = name.size() - kTemporarySuffix; i < name.size(); ++i) {
        name[i] = kLetters[seed % 36];
        seed /= 36;
    }
}

}  // namespace

PosixFileSystem::TemporaryName::~TemporaryName() {
    if (m_owned) {
        m_calls.Unlink(m_path.c_str());
    }
}

void PosixFileSystem::TemporaryName::Remove() {
    m_calls.Unlink(m_path.c_str());
    m_owned = false;
}

IoStatus PosixFileSystem::Failure() {
    return IoStatus::Failure(std::strerror(errno));
}

IoStatus PosixFileSystem::Read(const std::string& path, Bytes& bytes, FileIdentity& identity) {
    // Opened without waiting (a pipe would wait for a writer) and without becoming
    // a terminal's; what it is, is checked before anything is read.
    OwnedDescriptor file(m_calls, m_calls.Open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY));
    if (!file.IsOpen()) {
        IoStatus status = Failure();
        // A socket cannot be opened at all; the system's reason would not say why.
        struct stat seen {};
        if (m_calls.StatPath(path.c_str(), seen) == 0) {
            if (std::optional<std::string> why = Unusable(seen)) {
                return IoStatus::Failure(*why);
            }
        }
        return status;
    }
    IoStatus status;
    try {
        status = ReadOpenFile(file.Get(), bytes, identity);
        if (status.ok) {
            // Where the path led; a save writes nowhere else.
            identity.target = m_calls.ResolvePath(path.c_str());
            if (identity.target.empty()) {
                status = Failure();
            }
        }
    } catch (const std::bad_alloc&) {
        status = IoStatus::Failure(kNoMemoryToRead);
    }
    return status;
}

IoStatus PosixFileSystem::ReadOpenFile(int fd, Bytes& bytes, FileIdentity& identity) {
    struct stat info {};
    if (m_calls.Stat(fd, info) != 0) {
        return Failure();
    }
    if (std::optional<std::string> why = Unusable(info)) {
        return IoStatus::Failure(*why);
    }
    identity = IdentityOf(info, {});
    // Read straight into place, one byte more than the size, so that a file that
    // grows meanwhile is read to its end, up to the limit. Storage of the same size
    // from an earlier read is not cleared again.
    bytes.resize(static_cast<size_t>(info.st_size) + 1);
    size_t size = 0;
    for (;;) {
        if (size == bytes.size()) {
            if (size > kLargestFile) {
                return IoStatus::Failure(kTooLarge);
            }
            bytes.resize(std::min(bytes.size() * 2, kLargestFile + 1));
        }
        ssize_t got = m_calls.Read(fd, bytes.data() + size, bytes.size() - size);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Failure();
        }
        if (got == 0) {
            break;
        }
        size_t asked = bytes.size() - size;
        size += static_cast<size_t>(got);
        // A regular file that gives less than asked, once it gave all it had when
        // looked at, is at its end: one more read would only say so.
        if (static_cast<size_t>(got) < asked && size >= static_cast<size_t>(info.st_size)) {
            break;
        }
    }
    bytes.resize(size);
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

std::optional<std::vector<std::string>> PosixFileSystem::AttributeNames(int fd) {
    std::vector<char> list;
    for (int attempt = 0; attempt < 8; ++attempt) {
        ssize_t size = m_calls.ListAttributes(fd, nullptr, 0);
        if (size < 0) {
            // A file system without extended attributes has none to lose.
            return errno == ENOTSUP ? std::optional(std::vector<std::string>()) : std::nullopt;
        }
        list.resize(static_cast<size_t>(size));
        ssize_t got = m_calls.ListAttributes(fd, list.data(), list.size());
        if (got >= 0) {
            list.resize(static_cast<size_t>(got));
            std::vector<std::string> names;
            for (size_t at = 0; at < list.size();) {
                size_t length = strnlen(list.data() + at, list.size() - at);
                names.emplace_back(list.data() + at, length);
                at += length + 1;
            }
            return names;
        }
        if (errno != ERANGE) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Gives `to` exactly the extended attributes of `from`, byte for byte, and no
// others (a folder's default ACL gives a new file one of its own); false where
// one cannot be copied or removed.
bool PosixFileSystem::CopyAttributes(int from, int to) {
    std::optional<std::vector<std::string>> names = AttributeNames(from);
    if (!names) {
        return false;
    }
    Bytes value;
    for (const std::string& name : *names) {
        ssize_t size = m_calls.GetAttribute(from, name.c_str(), nullptr, 0);
        if (size < 0) {
            return false;
        }
        value.resize(static_cast<size_t>(size));
        size = m_calls.GetAttribute(from, name.c_str(), value.data(), value.size());
        if (size < 0 ||
            m_calls.SetAttribute(to, name.c_str(), value.data(), static_cast<size_t>(size)) != 0) {
            return false;
        }
    }
    std::optional<std::vector<std::string>> added = AttributeNames(to);
    if (!added) {
        return false;
    }
    for (const std::string& name : *added) {
        if (std::find(names->begin(), names->end(), name) == names->end() &&
            m_calls.RemoveAttribute(to, name.c_str()) != 0) {
            return false;
        }
    }
    return true;
}

void PosixFileSystem::RemoveStaleTemporaries(const std::string& folder, const std::string& prefix) {
    for (const std::string& name : m_calls.NamesIn(folder.c_str())) {
        if (name.size() == prefix.size() + kTemporarySuffix && name.starts_with(prefix)) {
            m_calls.Unlink((folder + "/" + name).c_str());
        }
    }
}

PosixFileSystem::Replacement PosixFileSystem::Replace(const std::string& target, int fd,
                                                      const struct stat& info,
                                                      std::span<const uint8_t> expected,
                                                      const Bytes& bytes, FileIdentity& identity) {
    // Every name is made before the temporary file exists, so that running out of
    // memory cannot leave it behind.
    Names names{FolderOf(target), TemporaryPrefix(NameOf(target)), {}};
    names.temporary = names.folder + "/" + names.prefix + std::string(kTemporarySuffix, 'X');
    // Left by a save that was killed before its rename.
    RemoveStaleTemporaries(names.folder, names.prefix);
    // Declared before the descriptor: the file is closed before its name goes.
    TemporaryName name(m_calls, names.temporary);
    OwnedDescriptor temporary(m_calls, m_calls.OpenUnnamedTemporary(names.folder.c_str()));
    if (!temporary.IsOpen()) {
        if (!NoUnnamedFiles(errno)) {
            return Replacement::Done(Failure());
        }
        OwnedDescriptor made(m_calls, m_calls.MakeTemporary(names.temporary));
        if (!made.IsOpen()) {
            return Replacement::Done(Failure());
        }
        name.Own();
        return CompleteReplace(target, names, fd, info, expected, bytes, made, name, identity);
    }
    return CompleteReplace(target, names, fd, info, expected, bytes, temporary, name, identity);
}

// Writes the new file, names it where it has no name yet, and renames it over the
// target.
PosixFileSystem::Replacement PosixFileSystem::CompleteReplace(
    const std::string& target, Names& names, int fd, const struct stat& info,
    std::span<const uint8_t> expected, const Bytes& bytes, OwnedDescriptor& temporary,
    TemporaryName& name, FileIdentity& identity) {
    struct stat written {};
    // The owner first: changing it clears some attributes (file capabilities). The
    // mode last: an ACL sets the group bits, which must end as they were.
    bool ok = WriteAll(temporary.Get(), bytes.data(), bytes.size(), 0) &&
              m_calls.ChangeOwner(temporary.Get(), info.st_uid, info.st_gid) == 0;
    if (ok) {
        bool copied = false;
        try {
            copied = CopyAttributes(fd, temporary.Get());
        } catch (const std::bad_alloc&) {
        }
        if (!copied) {
            return Replacement::WriteInPlace();
        }
    }
    ok = ok && m_calls.ChangeMode(temporary.Get(), info.st_mode & 07777) == 0 &&
         m_calls.Sync(temporary.Get()) == 0 && m_calls.Stat(temporary.Get(), written) == 0;
    if (ok && !name.Owned()) {
        // Named only now, just before the rename, so that a kill leaves nothing.
        auto seed =
            static_cast<uint64_t>(written.st_ino) ^ static_cast<uint64_t>(std::time(nullptr));
        for (uint64_t attempt = 0; attempt < 100 && !name.Owned(); ++attempt) {
            SetTemporarySuffix(names.temporary, seed + attempt);
            if (m_calls.LinkUnnamed(temporary.Get(), names.temporary.c_str()) == 0) {
                name.Own();
            } else if (errno != EEXIST) {
                break;
            }
        }
        if (!name.Owned()) {
            // Without /proc and the privilege to link by descriptor the new file
            // cannot be named; the file is written in place instead.
            return Replacement::WriteInPlace();
        }
    }
    IoStatus status = ok ? IoStatus::Success() : Failure();
    if (!temporary.Close() && status.ok) {
        status = Failure();
    }
    if (!status.ok) {
        return Replacement::Done(status);
    }
    Replacement swapped = Swap(name, target, fd, info, expected);
    if (swapped.outcome != Replacement::Outcome::Done || !swapped.status.ok) {
        return swapped;
    }
    identity = IdentityOf(written, target);
    // The rename is done; flushing the folder only makes it durable sooner, and a
    // failure there does not make the save a failure.
    OwnedDescriptor folder(m_calls, m_calls.Open(names.folder.c_str(), O_RDONLY | O_DIRECTORY));
    if (folder.IsOpen()) {
        m_calls.Sync(folder.Get());
    }
    return swapped;
}

// The new file takes the target's name in one step, and what stood there comes out
// under the temporary name: the new file stays only if that is the file checked,
// still with the bytes checked. Another program's file, put there or written since
// the check, goes back in its place, and the save is Changed. The temporary name is
// let go once nothing under it may be removed.
PosixFileSystem::Replacement PosixFileSystem::Swap(TemporaryName& name, const std::string& target,
                                                   int fd, const struct stat& info,
                                                   std::span<const uint8_t> expected) {
    const std::string& temporary = name.Path();
    if (m_calls.Exchange(temporary.c_str(), target.c_str()) != 0) {
        if (errno != EINVAL && errno != ENOSYS) {
            // A file that is a mount point of its own cannot be replaced.
            if (errno == EBUSY || errno == EXDEV) {
                return Replacement::WriteInPlace();
            }
            return Replacement::Done(Failure());
        }
        // A file system that cannot swap: the last look comes just before the rename.
        struct stat now {};
        if (m_calls.StatLink(target.c_str(), now) != 0 || !SameFile(now, info)) {
            return Replacement::Done(IoStatus::Changed());
        }
        if (IoStatus same = Holds(fd, expected); !same.ok) {
            return Replacement::Done(same);
        }
        if (m_calls.Rename(temporary.c_str(), target.c_str()) != 0) {
            if (errno == EBUSY || errno == EXDEV) {
                return Replacement::WriteInPlace();
            }
            return Replacement::Done(Failure());
        }
        name.LetGo();
        return Replacement::Done(IoStatus::Success());
    }
    struct stat out {};
    IoStatus same;
    if (m_calls.StatLink(temporary.c_str(), out) != 0) {
        same = Failure();
    } else if (!SameFile(out, info)) {
        same = IoStatus::Changed();
    } else {
        same = Holds(fd, expected);
    }
    if (!same.ok) {
        if (m_calls.Exchange(temporary.c_str(), target.c_str()) != 0) {
            // What stood at the path stays under the temporary name, not removed.
            name.LetGo();
            return Replacement::Done(
                IoStatus::Failure("The file could not be put back in its place; it is now "
                                  "named " +
                                  temporary + "."));
        }
        return Replacement::Done(same);
    }
    // The old file, now under the temporary name, goes.
    name.Remove();
    return Replacement::Done(IoStatus::Success());
}

IoStatus PosixFileSystem::WriteInPlace(const std::string& target, int fd, const struct stat& info,
                                       const Bytes& bytes, size_t first, size_t end) {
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
    IoStatus status;
    if (WriteAll(fd, bytes.data() + first, end - first, static_cast<off_t>(first)) &&
        (!shorter || m_calls.Truncate(fd, static_cast<off_t>(bytes.size())) == 0) &&
        m_calls.Sync(fd) == 0) {
        // Written through the descriptor checked; if another file took the path
        // meanwhile, the save did not reach it, and the file written is put back.
        struct stat now {};
        if (m_calls.StatLink(target.c_str(), now) != 0) {
            status = Failure();
        } else if (SameFile(now, info)) {
            return IoStatus::Success();
        } else {
            status = IoStatus::Changed();
        }
    } else {
        status = Failure();
    }
    if (WriteAll(fd, old.data(), old.size(), static_cast<off_t>(first)) &&
        m_calls.Truncate(fd, info.st_size) == 0) {
        m_calls.Sync(fd);
    }
    return status;
}

IoStatus PosixFileSystem::Write(const std::string& path, const Bytes& bytes, size_t first,
                                size_t end, const CheckedFile& checked, FileIdentity& identity) {
    std::string target = m_calls.ResolvePath(path.c_str());
    if (target.empty()) {
        return Failure();
    }
    if (target != checked.identity.target) {
        return IoStatus::Failure(LeadsElsewhere(target));
    }
    struct stat seen {};
    if (m_calls.StatLink(target.c_str(), seen) != 0) {
        return Failure();
    }
    if (!S_ISREG(seen.st_mode)) {
        return IoStatus::Failure(*Unusable(seen));
    }
    // Opening for writing is the permission check of both paths. A link that
    // appeared anywhere in the path since it was resolved is not followed.
    OwnedDescriptor file(m_calls,
                         m_calls.OpenNoLinks(target.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY));
    if (!file.IsOpen()) {
        if (errno != ELOOP) {
            return Failure();
        }
        std::string now = m_calls.ResolvePath(target.c_str());
        return IoStatus::Failure(LeadsElsewhere(now.empty() ? target : now));
    }
    const int fd = file.Get();
    struct stat info {};
    IoStatus status;
    try {
        if (m_calls.Stat(fd, info) != 0) {
            status = Failure();
        } else if (!S_ISREG(info.st_mode)) {
            status = IoStatus::Failure(*Unusable(info));
        } else if (IdentityOf(info, target) != checked.identity) {
            status = IoStatus::Changed();
        } else if (IoStatus same = Holds(fd, checked.bytes); !same.ok) {
            status = same;
        } else {
            identity = IdentityOf(info, target);
            Replacement replaced = Replacement::WriteInPlace();
            if (first >= end && static_cast<size_t>(info.st_size) == bytes.size()) {
                replaced = Replacement::Done(IoStatus::Success());
            } else if (CanReplace(target, info)) {
                replaced = Replace(target, fd, info, checked.bytes, bytes, identity);
            }
            status = replaced.outcome == Replacement::Outcome::Done
                         ? replaced.status
                         : WriteInPlace(target, fd, info, bytes, first, end);
        }
    } catch (const std::bad_alloc&) {
        status = IoStatus::Failure("There is not enough memory to save the file.");
    }
    // Everything was flushed before; after a rename the old file is gone anyway: the
    // descriptor is closed without a look at how.
    return status;
}

IoStatus PosixFileSystem::Holds(int fd, std::span<const uint8_t> expected) {
    struct stat info {};
    if (m_calls.Stat(fd, info) != 0) {
        return Failure();
    }
    if (static_cast<uint64_t>(info.st_size) != expected.size()) {
        return IoStatus::Changed();
    }
    // Compared a piece at a time: nothing the size of the file is allocated.
    uint8_t piece[65536];
    for (size_t at = 0; at < expected.size();) {
        ssize_t got = m_calls.ReadAt(fd, piece, std::min(sizeof piece, expected.size() - at),
                                     static_cast<off_t>(at));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return Failure();
        }
        if (got == 0 || std::memcmp(piece, expected.data() + at, static_cast<size_t>(got)) != 0) {
            return IoStatus::Changed();
        }
        at += static_cast<size_t>(got);
    }
    return IoStatus::Success();
}

IoStatus PosixFileSystem::WriteBackup(const std::string& folder, const std::string& file,
                                      const Bytes& bytes, std::string& backup) {
    const std::string own = folder + "/" + BackupFolderName(file);
    for (const std::string& made : {folder, own}) {
        if (m_calls.MakeFolder(made.c_str()) != 0 && errno != EEXIST) {
            return Failure();
        }
    }
    if (IoStatus noted = WriteNote(own, file); !noted.ok) {
        return noted;
    }
    const std::string prefix = BackupPrefix(file);
    auto now = std::chrono::system_clock::now();
    for (int attempt = 0; attempt < 1000; ++attempt, now += std::chrono::milliseconds(1)) {
        std::string path = own + "/" + BackupName(prefix, now);
        // The data folder may lie behind links of the user's; the backup itself is a
        // new file, never one that a link leads to.
        OwnedDescriptor copy(m_calls,
                             m_calls.Open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY));
        if (!copy.IsOpen()) {
            if (errno == EEXIST) {
                continue;
            }
            return Failure();
        }
        IoStatus status =
            WriteAll(copy.Get(), bytes.data(), bytes.size(), 0) && m_calls.Sync(copy.Get()) == 0
                ? IoStatus::Success()
                : Failure();
        if (!copy.Close() && status.ok) {
            status = Failure();
        }
        if (!status.ok) {
            m_calls.Unlink(path.c_str());
            return status;
        }
        backup = std::move(path);
        return status;
    }
    return IoStatus::Failure("A backup of this name and time exists already.");
}

IoStatus PosixFileSystem::WriteNote(const std::string& own, const std::string& file) {
    const std::string path = own + "/" + std::string(kBackupNote);
    const std::string note = file + "\n";
    OwnedDescriptor made(m_calls,
                         m_calls.Open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY));
    if (made.IsOpen()) {
        const auto* data = reinterpret_cast<const uint8_t*>(note.data());
        if (!WriteAll(made.Get(), data, note.size(), 0) || !made.Close()) {
            IoStatus status = Failure();
            m_calls.Unlink(path.c_str());
            return status;
        }
        return IoStatus::Success();
    }
    if (errno != EEXIST) {
        return Failure();
    }
    // Another file's note here would mean that two paths share a tag: its backups
    // are not mixed with this file's.
    OwnedDescriptor found(m_calls, m_calls.Open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY));
    Bytes held;
    FileIdentity ignored;
    IoStatus status = found.IsOpen() ? ReadOpenFile(found.Get(), held, ignored) : Failure();
    if (!status.ok) {
        return status;
    }
    if (!held.empty() && std::string(held.begin(), held.end()) != note) {
        return IoStatus::Failure("The backups folder \"" + own +
                                 "\" holds the backups of another file.");
    }
    return IoStatus::Success();
}

void PosixFileSystem::EndBackup(const std::string& backup, bool saved) {
    if (!saved) {
        m_calls.Unlink(backup.c_str());
        return;
    }
    const size_t slash = backup.rfind('/');
    const std::string folder = backup.substr(0, slash);
    const std::string prefix(PrefixOfBackup(std::string_view(backup).substr(slash + 1)));
    std::vector<std::string> backups;
    for (std::string& entry : m_calls.NamesIn(folder.c_str())) {
        if (IsBackupOf(entry, prefix)) {
            backups.push_back(std::move(entry));
        }
    }
    // The times sort as their names do.
    std::sort(backups.begin(), backups.end());
    for (size_t i = 0; i + kKeptBackups < backups.size(); ++i) {
        m_calls.Unlink((folder + "/" + backups[i]).c_str());
    }
}

std::vector<std::string> PosixFileSystem::NamesIn(const std::string& folder) {
    return m_calls.NamesIn(folder.c_str());
}

}  // namespace quorvane
