#pragma once

#include <istream>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace quorvane {

// What the program's exit status says.
enum ExitStatus : int {
    kSucceeded = 0,
    // A file that could not be read or saved, or, for diff, states that differ.
    kFailed = 1,
    // A command line that names no command, an unknown field or a value it does not take.
    kMisused = 2,
};

inline constexpr std::string_view kOutputNotWritten =
    "the output could not be written (standard output is full or closed).";

// Runs the command that `arguments` (without the program's name) give: the report
// goes to `out`, every failure to `err`. Backups go into `backupFolder`. A state
// named "-" is read from `in`.
int RunStateCommand(std::span<const std::string> arguments, std::istream& in, std::ostream& out,
                    std::ostream& err, const std::string& backupFolder);
// The same, with nothing on standard input.
int RunStateCommand(std::span<const std::string> arguments, std::ostream& out, std::ostream& err,
                    const std::string& backupFolder);

}  // namespace quorvane
