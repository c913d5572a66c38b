#include "document/backup_names.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvane {
namespace {

struct NamedFile {
    std::string path;
    std::string folder;
    std::string prefix;
};

// The tags are 64-bit FNV-1a of the whole path, worked out apart from the editor.
const NamedFile kNamedFiles[] = {
    {"/saves/core one/Game.state", "Game.state-7d2649ef1159641a", "Game.state."},
    {"/saves/core two/Game.state", "Game.state-54375b1323eff1ac", "Game.state."},
    {"/home/user/Slot 1.bst", "Slot 1.bst-3a2b1c00f825550e", "Slot 1.bst."},
    // Every character that Windows refuses in a name.
    {"/a/b<c>:d\"e\\f|g?h*i\x01.zst", "b_c__d_e_f_g_h_i_.zst-7a9a904c3a4c08f1",
     "b_c__d_e_f_g_h_i_.zst."},
};

TEST(BackupNamesTest, EachFileHasAFolderNamedAfterItsNameAndATagOfItsFullPath) {
    for (const NamedFile& file : kNamedFiles) {
        SCOPED_TRACE(file.path);
        EXPECT_EQ(BackupFolderName(file.path), file.folder);
        EXPECT_EQ(BackupPrefix(file.path), file.prefix);
        const std::string backup = file.prefix + "2026-12-14_10-22-05-123.bak";
        EXPECT_TRUE(IsBackupOf(backup, file.prefix));
        EXPECT_EQ(PrefixOfBackup(backup), file.prefix);
    }
}

TEST(BackupNamesTest, ALongNameIsShortenedAtACharactersStartWithinTheLongestName) {
    // "é" is two bytes, and after the "x" each starts at an odd byte: a cut at the
    // 238th byte would leave half a character.
    std::string name = "x";
    for (int i = 0; i < 150; ++i) {
        name += "\xC3\xA9";
    }
    const std::string folder = BackupFolderName("/saves/" + name);
    EXPECT_EQ(folder, name.substr(0, 237) + "-e3fee1ad234f8dd7");
    const std::string backup = BackupPrefix("/saves/" + name) + "2026-12-14_10-22-05-123.bak";
    EXPECT_LE(backup.size(), 255u);
    EXPECT_TRUE(backup.starts_with(name.substr(0, 200))) << backup;
}

TEST(BackupNamesTest, OnlyNamesOfTheEditorsOwnBackupsCount) {
    for (const char* name : {"Game.state.2026-12-14_10-22-05-12x.bak", "Original file.txt",
                             "Game.state.2026-12-14 10-22-05-123.bak", ".bak",
                             "Game.state.2026-12-14_10-22-05-123.bak.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(IsBackupOf(name, "Game.state."));
        EXPECT_EQ(PrefixOfBackup(name), "");
    }
}

}  // namespace
}  // namespace quorvane
