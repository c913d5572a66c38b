#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace quorvane {

// How the editor names its backups: in the backups folder, a folder of each file's
// own, named after the file's name and a tag made from its full path, so that files
// of one name in different folders never share their backups; in it a note that
// gives the full path, and the backups, named after the file's name and the time.
// No name holds a character that Windows refuses.

inline constexpr std::string_view kBackupNote = "Original file.txt";

// "Game.state-0123456789abcdef": the file's name, shortened where the tag would not
// fit, and the tag of `file`, its full path.
std::string BackupFolderName(const std::string& file);

// The start of the names of the backups of `file`: its name, or for a long name its
// first bytes, up to a character's start, and a tag made from the whole name; then
// the dot before the time.
std::string BackupPrefix(const std::string& file);

// "2026-12-14_10-22-05-123": local time to the millisecond, which sorts as it runs.
std::string BackupTime(std::chrono::system_clock::time_point when);

// A backup's whole name: its prefix, the time, ".bak".
std::string BackupName(const std::string& prefix, std::chrono::system_clock::time_point when);

// Whether `entry` is named as a backup of the file whose backups' names start with
// `prefix`: that prefix, a time exactly as BackupTime writes it, ".bak".
bool IsBackupOf(std::string_view entry, std::string_view prefix);

// The prefix of a backup's name, as IsBackupOf tells it; empty for any other name.
std::string_view PrefixOfBackup(std::string_view entry);

// The time in a backup's name as people write it: "2026-12-14 10:22:05.123"; empty
// for a name that is no backup's.
std::string ShownBackupTime(std::string_view entry);

}  // namespace quorvane
