// The terminal's backups: listed with what differs from the file, and put back
// under the save's own commit, after a backup of the file as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/backup_commands.h"
#include "cli/state_command.h"
#include "document/backup_names.h"
#include "support/memory_file_system.h"
#include "support/temp_folder.h"
#include "support/terminal_commands.h"

namespace quorvane {
namespace {

using testing::ReadFile;
using testing::WriteFile;

// These are the offsets of the Missiles and Energy fields, given to ZsnesStateWith to build states
// that hold those values. Listings name the fields "Ammo > Missiles" and "Life > Energy".
constexpr uint32_t kKeptMissiles = 0x15D9;
constexpr uint32_t kKeptEnergy = 0x15D5;

using BackupOutcome = testing::CommandOutcome;

class BackupCommands : public ::testing::Test {
  protected:
    // Runs the terminal program with the test's own backups folder, so no backup lands outside the
    // temporary folder.
    BackupOutcome Command(const std::vector<std::string>& arguments) {
        return testing::RunCommand(arguments, backups);
    }

    // The file's backups, oldest first, as the folder holds them.
    std::vector<std::string> Kept() const {
        std::vector<std::string> kept;
        // Before the first save the folder does not exist, which counts as no backups.
        if (!std::filesystem::exists(backups)) {
            return kept;
        }
        // The backups folder holds one folder per saved file. Only .bak entries are collected, so
        // notes and other files are skipped.
        for (const auto& own : std::filesystem::directory_iterator(backups)) {
            for (const auto& entry : std::filesystem::directory_iterator(own.path())) {
                if (entry.path().extension() == ".bak") {
                    kept.push_back(entry.path().string());
                }
            }
        }
        // Sorting by path gives oldest first, because the names differ only in a fixed-width
        // timestamp that sorts like the time it shows.
        std::sort(kept.begin(), kept.end());
        return kept;
    }

    // Three saves: Missiles 5 -> 10 -> 20 -> 30, Energy 7 in the last.
    void SaveThreeTimes() {
        // Each set backs up the file as it was, then writes. So the three backups hold Missiles 5,
        // 10 and 20 with Energy unset, and the file ends with 30 and 7.
        WriteFile(path, testing::ZsnesStateWith({{kKeptMissiles, 5}}));
        for (const std::vector<std::string>& values : std::vector<std::vector<std::string>>{
                 {"Missiles=10"}, {"Missiles=20"}, {"Missiles=30", "Energy=7"}}) {
            std::vector<std::string> arguments = {"set", path};
            arguments.insert(arguments.end(), values.begin(), values.end());
            const BackupOutcome set = Command(arguments);
            // An ASSERT here stops only this helper; the calling test goes on.
            ASSERT_EQ(set.status, kSucceeded) << set.err;
        }
    }

    testing::TempFolder folder;
    std::string backups = folder.File("backups");
    std::string path = folder.File("game.zst");
};

// Requires at least 27 characters. The slice takes the 23-character timestamp just before ".bak".
// In "2026-12-14_10-22-05-123", positions 10, 13, 16 and 19 then become ' ', ':', ':' and '.'.
std::string TimeOf(const std::string& backup) {
    // "game.zst.2026-12-14_10-22-05-123.bak" -> "2026-12-14 10:22:05.123"
    std::string time = backup.substr(backup.size() - 27, 23);
    time[10] = ' ';
    time[13] = ':';
    time[16] = ':';
    time[19] = '.';
    return time;
}

TEST_F(BackupCommands, ListsTheBackupsNewestFirstWithTheFieldsThatDiffer) {
    // A file that does not exist fails rather than listing nothing.
    const BackupOutcome none = Command({"backups", path + "x"});
    EXPECT_EQ(none.status, kFailed);

    WriteFile(path, testing::ZsnesStateWith({}));
    const BackupOutcome empty = Command({"backups", path});
    EXPECT_EQ(empty.status, kSucceeded) << empty.err;
    // With no backups the message still names the file's own folder, whose name starts with the
    // file name and a hyphen.
    EXPECT_TRUE(empty.out.starts_with(path + ": no backups in " + backups + "/game.zst-"))
        << empty.out;

    SaveThreeTimes();
    // A file that is no backup, beside them, is not listed.
    const std::vector<std::string> kept = Kept();
    ASSERT_EQ(kept.size(), 3u);
    // notes.txt lands in the file's own backup folder, beside the .bak files.
    WriteFile(std::filesystem::path(kept[0]).parent_path().string() + "/notes.txt", Bytes{'x'});
    const BackupOutcome listed = Command({"backups", path});
    EXPECT_EQ(listed.status, kSucceeded) << listed.err;
    EXPECT_EQ(listed.err, "");
    const std::string folderOfFile = std::filesystem::path(kept[0]).parent_path().string();
    // The newest comes first, so kept[2] leads. Every backup differs from the file in both fields,
    // since each holds less than 30 Missiles and no Energy.
    EXPECT_EQ(listed.out, path + ": backups in " + folderOfFile + ", newest first\n" +
                              TimeOf(kept[2]) + "  262144 bytes  Ammo > Missiles, Life > Energy\n" +
                              TimeOf(kept[1]) + "  262144 bytes  Ammo > Missiles, Life > Energy\n" +
                              TimeOf(kept[0]) + "  262144 bytes  Ammo > Missiles, Life > Energy\n");

    // Once the file equals the middle backup, that backup reads as the same, and the oldest
    // differs only in Missiles because neither sets Energy.
    WriteFile(path, ReadFile(kept[1]));
    const BackupOutcome same = Command({"backups", path});
    EXPECT_NE(same.out.find(TimeOf(kept[1]) + "  262144 bytes  the same as the file\n"),
              std::string::npos)
        << same.out;
    EXPECT_NE(same.out.find(TimeOf(kept[0]) + "  262144 bytes  Ammo > Missiles\n"),
              std::string::npos)
        << same.out;
}

TEST_F(BackupCommands, RestoresTheNewestOrTheOneNamedKeepingABackupOfTheFileAsItWas) {
    SaveThreeTimes();
    const std::vector<std::string> kept = Kept();
    ASSERT_EQ(kept.size(), 3u);
    const Bytes last = ReadFile(path);

    // Without a name the newest backup, with Missiles 20, is restored. The file's previous bytes
    // become a fourth backup, which sorts last as the newest.
    const BackupOutcome newest = Command({"restore", path});
    EXPECT_EQ(newest.status, kSucceeded) << newest.err;
    const std::string newestName = std::filesystem::path(kept[2]).filename().string();
    EXPECT_EQ(newest.out, path + ": restored from " + newestName + "\n");
    EXPECT_TRUE(ReadFile(path) == testing::ZsnesStateWith({{kKeptMissiles, 20}}));
    std::vector<std::string> now = Kept();
    ASSERT_EQ(now.size(), 4u);
    EXPECT_TRUE(ReadFile(now.back()) == last) << "a backup of the file as it was";

    // By its name, its path, or its time as listed.
    for (const std::string& named :
         {std::filesystem::path(kept[0]).filename().string(), kept[0], TimeOf(kept[0])}) {
        SCOPED_TRACE(named);
        WriteFile(path, last);
        const BackupOutcome byName = Command({"restore", path, named});
        EXPECT_EQ(byName.status, kSucceeded) << byName.err;
        EXPECT_TRUE(ReadFile(path) == testing::ZsnesStateWith({{kKeptMissiles, 5}}));
    }

    // The backup of the file as it was undoes the restore.
    now = Kept();
    // The newest backup holds the file as it was before the last restore by name, which is the
    // bytes of last.
    const BackupOutcome undo = Command({"restore", path, now.back()});
    EXPECT_EQ(undo.status, kSucceeded) << undo.err;
    EXPECT_TRUE(ReadFile(path) == last);

    // A backup equal to the file writes nothing and keeps no backup.
    const size_t before = Kept().size();
    // After the undo the file already equals this backup, so the restore has nothing to do.
    const BackupOutcome equal = Command({"restore", path, now.back()});
    EXPECT_EQ(equal.status, kSucceeded) << equal.err;
    EXPECT_EQ(equal.out, path + ": the same as the backup; nothing was written\n");
    EXPECT_EQ(Kept().size(), before);
}

TEST_F(BackupCommands, ADryRunPrintsTheFieldsThatWouldChangeAndWritesNothing) {
    SaveThreeTimes();
    const Bytes last = ReadFile(path);
    const std::vector<std::string> kept = Kept();
    // A dry run prints each field that differs, with the file's value first and the backup's
    // second. The file and the list of backups stay as they were.
    const BackupOutcome dry = Command({"restore", "--dry-run", path, TimeOf(kept[0])});
    EXPECT_EQ(dry.status, kSucceeded) << dry.err;
    EXPECT_EQ(dry.out, path + ":\n  Ammo > Missiles: 30 -> 5\n  Life > Energy: 7 -> 0\n");
    EXPECT_TRUE(ReadFile(path) == last);
    EXPECT_EQ(Kept(), kept);
}

TEST_F(BackupCommands, RefusesWhatItCannotRestoreAndChangesNothing) {
    WriteFile(path, testing::ZsnesStateWith({}));
    // No backups at all is kFailed, while the bad arguments below are kMisused.
    const BackupOutcome none = Command({"restore", path});
    EXPECT_EQ(none.status, kFailed);
    EXPECT_TRUE(none.err.starts_with("quorvane-state: " + path + ": no backups of it are kept in "))
        << none.err;

    SaveThreeTimes();
    const Bytes last = ReadFile(path);
    const std::vector<std::string> kept = Kept();
    // The misuses are a name that is not kept, the file itself named as a backup, two names, an
    // unknown option, no file, and backups with no file. None of them prints to standard output.
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"restore", path, "game.zst.2000-01-01_00-00-00-000.bak"},
             {"restore", path, folder.File("game.zst")},
             {"restore", path, "a", "b"},
             {"restore", "--fast", path},
             {"restore"},
             {"backups"}}) {
        const BackupOutcome run = Command(arguments);
        EXPECT_EQ(run.status, kMisused) << run.err;
        EXPECT_EQ(run.out, "");
    }
    EXPECT_TRUE(ReadFile(path) == last);
    EXPECT_EQ(Kept(), kept);
}

// The file changes between the read and the write: the commit's check sees it.
TEST_F(BackupCommands, RestoresOverAFileChangedMeanwhileOnlyWhenAllowed) {
    // The in-memory file system lets the test change the file between the restore's read and its
    // write through the beforeWrite hook.
    testing::MemoryFileSystem files;
    const std::string file = "/states/game.zst";
    files.files[file] = testing::ZsnesStateWith({{kKeptMissiles, 30}});
    // The backups folder as a save leaves it.
    const std::string own = "/backups/" + BackupFolderName(file);
    files.files[own + "/Original file.txt"] = Bytes(file.begin(), file.end());
    files.files[own + "/Original file.txt"].push_back('\n');
    files.files[own + "/game.zst.2026-01-02_03-04-05-006.bak"] =
        testing::ZsnesStateWith({{kKeptMissiles, 5}});
    const Bytes meanwhile = testing::ZsnesStateWith({{kKeptMissiles, 31}});
    // Another program writes the file once, just before the restore's write.
    bool changed = false;
    // The flag limits the change to the first write, so later writes see the file as the other
    // program left it.
    files.beforeWrite = [&] {
        if (!changed) {
            changed = true;
            files.files[file] = meanwhile;
        }
    };

    std::ostringstream out;
    std::ostringstream err;
    // Restore takes the arguments, both streams, the backups folder and the file system directly.
    // Refused, it leaves the other program's bytes in place.
    EXPECT_EQ(Restore(std::vector<std::string>{file}, out, err, "/backups", files), kFailed);
    EXPECT_EQ(err.str(), "quorvane-state: " + file +
                             ": has been changed by another program since it was read. Nothing "
                             "was restored (--save-over-changes restores over it).\n");
    EXPECT_EQ(out.str(), "");
    EXPECT_TRUE(files.files[file] == meanwhile);

    // Both the flag and the file are reset, so the allowed run meets the same change.
    changed = false;
    files.files[file] = testing::ZsnesStateWith({{kKeptMissiles, 30}});
    std::ostringstream allowedOut;
    std::ostringstream allowedErr;
    EXPECT_EQ(Restore(std::vector<std::string>{"--save-over-changes", file}, allowedOut, allowedErr,
                      "/backups", files),
              kSucceeded)
        << allowedErr.str();
    // With --save-over-changes the restore goes ahead, and the other program's bytes are kept as a
    // backup.
    EXPECT_EQ(allowedOut.str(), file + ": restored from game.zst.2026-01-02_03-04-05-006.bak\n");
    EXPECT_TRUE(files.files[file] == testing::ZsnesStateWith({{kKeptMissiles, 5}}));
    // The file as the other program left it is kept.
    size_t keptMeanwhile = 0;
    // Exactly one .bak entry may hold the bytes the other program wrote.
    for (const auto& [name, bytes] : files.files) {
        keptMeanwhile += name.ends_with(".bak") && bytes == meanwhile ? 1 : 0;
    }
    EXPECT_EQ(keptMeanwhile, 1u);
}

}  // namespace
}  // namespace quorvane
