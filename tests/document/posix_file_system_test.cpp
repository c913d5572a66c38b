/*
 * Tests PosixFileSystem against real files in a temporary folder: reading, saving by writing a new
 * file and renaming it over the old one, and writing in place when the file has other hard links
 * or its folder cannot take a new file. A local FailingCalls overrides the SystemCalls hooks to
 * fail the n-th call with ENOSPC. WriteFailingAtEveryStep raises n until a write no longer reaches
 * the failure, so each step of a commit is made to fail once. The backup tests check which backups
 * stay and the note that ties a backups folder to one file.
 */
#include "document/posix_file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/as_unprivileged.h"
#include "support/temp_folder.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using testing::AsUnprivileged;
using testing::PatternedBytes;
using testing::ReadFile;
using testing::TempFolder;
using testing::UnprivilegedOwner;
using testing::WriteFile;

ino_t Inode(const std::string& path) {
    // A failed stat leaves the zero-initialised info, so a missing path gives inode 0.
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_ino;
}

size_t EntriesIn(const fs::path& folder) {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) {
        ++count;
    }
    return count;
}

// Bytes with a few changed, as the save procedure hands them over.
struct ChangedBytes {
    Bytes bytes;
    size_t first;
    size_t end;
};

ChangedBytes ChangedBytesOf(const Bytes& original) {
    // first and end bound the changed bytes half-open: 0x15D5 and 0x15DD, the first and last of
    // the nine, are flipped.
    ChangedBytes edit{original, 0x15D5, 0x15DE};
    edit.bytes[0x15D5] ^= 0xFF;
    edit.bytes[0x15DD] ^= 0xFF;
    return edit;
}

class PosixFileSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        path = folder.File("game.zst");
        original = PatternedBytes(300000);
        // 300000 bytes with mode 0640, so a replacing write must carry the mode over.
        WriteFile(path, original);
        ::chmod(path.c_str(), 0640);
    }

    TempFolder folder;
    std::string path;
    Bytes original;
    PosixFileSystem files;
};

TEST_F(PosixFileSystemTest, ReadsAllBytesAndRefusesMissingFilesAndFolders) {
    Bytes bytes;
    ASSERT_TRUE(files.Read(path, bytes).ok);
    EXPECT_EQ(bytes, original);

    IoStatus missing = files.Read(folder.File("none.zst"), bytes);
    EXPECT_FALSE(missing.ok);
    // The reason is the system's error text, and a failed read must not create the file.
    EXPECT_EQ(missing.reason, "No such file or directory");
    EXPECT_FALSE(fs::exists(folder.File("none.zst")));

    fs::create_directory(folder.File("dir.zst"));
    EXPECT_FALSE(files.Read(folder.File("dir.zst"), bytes).ok);
}

TEST_F(PosixFileSystemTest, ReplacesAtomicallyKeepingModeAndEveryOtherByte) {
    ino_t before = Inode(path);
    ChangedBytes edit = ChangedBytesOf(original);
    ASSERT_TRUE(files.Write(path, edit.bytes, edit.first, edit.end).ok);

    EXPECT_EQ(ReadFile(path), edit.bytes);
    EXPECT_NE(Inode(path), before) << "a new file was renamed over the old one";
    // Only the permission bits are compared: 0640 is owner read-write and group read.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(EntriesIn(folder.Path()), 1u) << "no temporary file is left";
}

TEST_F(PosixFileSystemTest, FileWithSeveralLinksIsWrittenInPlace) {
    std::string second = folder.File("copy.zst");
    fs::create_hard_link(path, second);
    ino_t before = Inode(path);
    ChangedBytes edit = ChangedBytesOf(original);
    ASSERT_TRUE(files.Write(path, edit.bytes, edit.first, edit.end).ok);
    // Renaming a new file over one name would split it from copy.zst, so the inode must stay.
    EXPECT_EQ(Inode(path), before);
    EXPECT_EQ(ReadFile(second), edit.bytes) << "both names still share the file";
}

TEST_F(PosixFileSystemTest, SymbolicLinkStaysALinkAndItsTargetIsSaved) {
    std::string link = folder.File("link.zst");
    fs::create_symlink(path, link);
    ChangedBytes edit = ChangedBytesOf(original);
    ASSERT_TRUE(files.Write(link, edit.bytes, edit.first, edit.end).ok);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFile(path), edit.bytes);
}

TEST_F(PosixFileSystemTest, GrowsAShortFile) {
    Bytes grown = original;
    grown.resize(original.size() + 10, 0);
    grown.back() = 7;
    // Only the ten appended bytes are marked changed, yet the file must end up the full grown
    // length.
    ASSERT_TRUE(files.Write(path, grown, original.size(), grown.size()).ok);
    EXPECT_EQ(ReadFile(path), grown);
}

TEST_F(PosixFileSystemTest, VanishedFileOrFolderInItsPlaceFailsAndNothingIsCreated) {
    ChangedBytes edit = ChangedBytesOf(original);
    fs::remove(path);
    EXPECT_FALSE(files.Write(path, edit.bytes, edit.first, edit.end).ok);
    EXPECT_FALSE(fs::exists(path));

    fs::create_directory(path);
    EXPECT_FALSE(files.Write(path, edit.bytes, edit.first, edit.end).ok);
    EXPECT_TRUE(fs::is_directory(path));
}

// Fails the n-th system call that the commit makes, with the error a full disk or a
// broken device gives.
class FailingCalls : public SystemCalls {
  public:
    // failAt counts from 1; a value never reached lets every call through.
    explicit FailingCalls(int failAt) : m_failAt(failAt) {}

    // Counts each call made so far, read after the write to see whether failAt was reached.
    int calls = 0;

    int Open(const char* p, int flags) override {
        return Step() ? SystemCalls::Open(p, flags) : -1;
    }
    int MakeTemporary(std::string& t) override {
        return Step() ? SystemCalls::MakeTemporary(t) : -1;
    }
    ssize_t WriteAt(int fd, const void* b, size_t n, off_t o) override {
        return Step() ? SystemCalls::WriteAt(fd, b, n, o) : -1;
    }
    int Stat(int fd, struct stat& info) override {
        return Step() ? SystemCalls::Stat(fd, info) : -1;
    }
    int ChangeOwner(int fd, uid_t u, gid_t g) override {
        return Step() ? SystemCalls::ChangeOwner(fd, u, g) : -1;
    }
    int ChangeMode(int fd, mode_t m) override {
        return Step() ? SystemCalls::ChangeMode(fd, m) : -1;
    }
    int Truncate(int fd, off_t size) override {
        return Step() ? SystemCalls::Truncate(fd, size) : -1;
    }
    int Sync(int fd) override { return Step() ? SystemCalls::Sync(fd) : -1; }
    int Rename(const char* a, const char* b) override {
        return Step() ? SystemCalls::Rename(a, b) : -1;
    }
    int Exchange(const char* a, const char* b) override {
        return Step() ? SystemCalls::Exchange(a, b) : -1;
    }
    int OpenNoLinks(const char* p, int flags) override {
        return Step() ? SystemCalls::OpenNoLinks(p, flags) : -1;
    }
    int StatLink(const char* p, struct stat& info) override {
        return Step() ? SystemCalls::StatLink(p, info) : -1;
    }
    std::string ResolvePath(const char* p) override {
        // A failed path lookup is an empty string rather than -1.
        return Step() ? SystemCalls::ResolvePath(p) : std::string();
    }

  private:
    bool Step() {
        // The failing call sets errno to ENOSPC, whose text the tests expect as the reason.
        if (++calls == m_failAt) {
            errno = ENOSPC;
            return false;
        }
        return true;
    }
    int m_failAt;
};

// Writes `bytes` to the file at `path` once for every system call of the commit,
// with that call failing; `failed` checks each write that reported the failure. The
// flush of the folder after the rename may fail without harm: such a write succeeds.
// Returns the number of calls, after which the write succeeds for good.
int WriteFailingAtEveryStep(const std::string& path, const Bytes& bytes, size_t first, size_t end,
                            const std::function<void(int, const IoStatus&)>& failed) {
    for (int failAt = 1;; ++failAt) {
        FailingCalls calls(failAt);
        PosixFileSystem failing(calls);
        IoStatus status = failing.Write(path, bytes, first, end);
        // Fewer calls than failAt means the write finished without meeting the failure, so it must
        // succeed, and failAt - 1 is its call count.
        if (calls.calls < failAt) {
            EXPECT_TRUE(status.ok);
            return failAt - 1;
        }
        // A failed write is checked; one that succeeded despite its failing call is passed over,
        // as the flush of the folder allows.
        if (!status.ok) {
            failed(failAt, status);
        }
    }
}

TEST_F(PosixFileSystemTest, AFailureAtEveryStepOfTheCommitLeavesTheFileAsItWas) {
    for (bool inPlace : {false, true}) {
        std::string second = folder.File("copy.zst");
        if (inPlace) {
            fs::create_hard_link(path, second);
        }
        ChangedBytes edit = ChangedBytesOf(original);
        int steps = WriteFailingAtEveryStep(
            path, edit.bytes, edit.first, edit.end, [&](int step, const IoStatus& status) {
                EXPECT_EQ(status.reason, "No space left on device");
                EXPECT_EQ(ReadFile(path), original) << "in place " << inPlace << ", step " << step;
                // copy.zst counts as a second entry only when the hard link was made.
                EXPECT_EQ(EntriesIn(folder.Path()), inPlace ? 2u : 1u) << "step " << step;
            });
        // The commit must have made at least 8 system calls when replacing and 4 when writing in
        // place.
        EXPECT_GE(steps, inPlace ? 4 : 8);
        EXPECT_EQ(ReadFile(path), edit.bytes);
        // The file is put back so the next pass starts from the original bytes again.
        WriteFile(path, original);
    }
}

TEST_F(PosixFileSystemTest, AShorterContentCutsTheFileAndAFailureAtEveryStepPutsItBack) {
    // A compressed save state is written whole, and may come out shorter.
    Bytes shorter = PatternedBytes(1000);
    // Flipping the first byte makes the shorter content differ from the first 1000 original bytes,
    // so a missed write shows as well as a missed truncation.
    shorter[0] ^= 0xFF;
    for (bool inPlace : {false, true}) {
        std::string second = folder.File("copy.zst");
        if (inPlace) {
            fs::create_hard_link(path, second);
        }
        int steps = WriteFailingAtEveryStep(
            path, shorter, 0, shorter.size(), [&](int step, const IoStatus&) {
                EXPECT_EQ(ReadFile(path), original) << "in place " << inPlace << ", step " << step;
            });
        EXPECT_GE(steps, inPlace ? 5 : 8);
        EXPECT_EQ(ReadFile(path), shorter) << "in place " << inPlace;
        if (inPlace) {
            EXPECT_EQ(ReadFile(second), shorter);
            fs::remove(second);
        }
        WriteFile(path, original);
    }
}

TEST_F(PosixFileSystemTest, ReadOnlyFileFailsAndStaysAsItWas) {
    ::chown(folder.Path().c_str(), UnprivilegedOwner(), UnprivilegedOwner());
    ::chown(path.c_str(), UnprivilegedOwner(), UnprivilegedOwner());
    ::chmod(path.c_str(), 0444);
    // Folder and file belong to the unprivileged owner, so the folder is writable to it and only
    // the file's 0444 mode forbids the save; the write must still refuse rather than rename a new
    // file over it.
    ChangedBytes edit = ChangedBytesOf(original);
    // AsUnprivileged must report true, which the lambda gives only for a refusal with Permission
    // denied.
    EXPECT_TRUE(AsUnprivileged([&] {
        PosixFileSystem unprivileged;
        IoStatus status = unprivileged.Write(path, edit.bytes, edit.first, edit.end);
        return !status.ok && status.reason == "Permission denied";
    }));
    EXPECT_EQ(ReadFile(path), original);
}

TEST_F(PosixFileSystemTest, WritableFileInAReadOnlyFolderIsSavedInPlace) {
    ::chown(path.c_str(), UnprivilegedOwner(), UnprivilegedOwner());
    ::chmod(folder.Path().c_str(), 0555);
    // The folder is 0555, so no temporary file can be made beside the game; the writable file is
    // written in place and keeps its inode.
    ino_t before = Inode(path);
    ChangedBytes edit = ChangedBytesOf(original);
    EXPECT_TRUE(AsUnprivileged([&] {
        PosixFileSystem unprivileged;
        return unprivileged.Write(path, edit.bytes, edit.first, edit.end).ok;
    }));
    EXPECT_EQ(ReadFile(path), edit.bytes);
    EXPECT_EQ(Inode(path), before);
}

TEST_F(PosixFileSystemTest, ABackupStaysOnlyForASaveThatWentThroughAndTheNewestTenOfAFileStay) {
    const std::string backups = folder.File("backups");
    const std::string other = folder.File("other/game.zst");
    std::vector<std::string> kept;
    for (int save = 0; save < 12; ++save) {
        std::string backup;
        Bytes bytes = original;
        bytes[0] = static_cast<uint8_t>(save);
        // Each save's backup differs in byte 0, which holds the save's number.
        ASSERT_TRUE(files.WriteBackup(backups, path, bytes, backup).ok);
        EXPECT_EQ(ReadFile(backup), bytes);
        // Ten kept before, and one more until the save is over.
        EXPECT_EQ(EntriesIn(fs::path(backup).parent_path()), std::min<size_t>(save, 10) + 2);
        // At save 11 the folder holds 10 kept backups, the note and the new one, 12 entries; by
        // the next save only the newest ten are left.
        files.EndBackup(backup, true);
        kept.push_back(backup);
        std::string failed;
        // A file of the same name in another folder gets a backups folder of its own.
        ASSERT_TRUE(files.WriteBackup(backups, other, bytes, failed).ok);
        files.EndBackup(failed, false);
        EXPECT_FALSE(fs::exists(failed)) << "a backup for a save that failed goes again";
    }
    const fs::path own = fs::path(kept.front()).parent_path();
    EXPECT_EQ(EntriesIn(backups), 2u) << "a folder for each of the two files of one name";
    EXPECT_EQ(EntriesIn(own), 11u) << "the newest ten and the note";
    for (size_t i = 0; i < kept.size(); ++i) {
        // Twelve saves kept ten, so the first two backups are gone.
        EXPECT_EQ(fs::exists(kept[i]), i >= 2) << kept[i];
    }
    const Bytes note = ReadFile((own / "Original file.txt").string());
    // The note records the full path of the file its folder backs up, followed by a line feed.
    EXPECT_EQ(std::string(note.begin(), note.end()), path + "\n");
}

TEST_F(PosixFileSystemTest, AFolderWhoseNoteNamesAnotherFileTakesNoBackup) {
    const std::string backups = folder.File("backups");
    std::string backup;
    ASSERT_TRUE(files.WriteBackup(backups, path, original, backup).ok);
    files.EndBackup(backup, true);
    const fs::path own = fs::path(backup).parent_path();
    // Overwriting the note makes the folder seem to belong to another file.
    WriteFile((own / "Original file.txt").string(), Bytes{'/', 'x', '\n'});
    std::string refused;
    const IoStatus status = files.WriteBackup(backups, path, original, refused);
    EXPECT_FALSE(status.ok);
    EXPECT_EQ(status.reason,
              "The backups folder \"" + own.string() + "\" holds the backups of another file.");
    // The refused backup adds nothing to the folder.
    EXPECT_EQ(EntriesIn(own), 2u) << "the backup of before, and the note";
}

}  // namespace
}  // namespace quorvane
