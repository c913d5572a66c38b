#pragma once

#include <ostream>
#include <span>
#include <string>

#include "document/file_system.h"

namespace quorvane {

// backups [--entry NAME] FILE: the backups that saves kept of FILE, newest first:
// each one's time, size, and the fields whose values differ from the file's now.
int Backups(std::span<const std::string> arguments, std::ostream& out, std::ostream& err,
            const std::string& backupFolder);

// restore [OPTION...] FILE [BACKUP]: puts a backup of FILE back (the newest, or the
// one BACKUP names by its name, path or time), keeping a backup of the file as it is
// first; on a dry run prints the fields that would change and writes nothing.
int Restore(std::span<const std::string> arguments, std::ostream& out, std::ostream& err,
            const std::string& backupFolder);
// The same, through `files`.
int Restore(std::span<const std::string> arguments, std::ostream& out, std::ostream& err,
            const std::string& backupFolder, FileSystem& files);

}  // namespace quorvane
