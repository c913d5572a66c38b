#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "cli/state_command.h"
#include "cli/state_names.h"
#include "cli/terminal_gui.h"
#include "document/backups_folder.h"
#include "document/system_calls.h"
#include "editor/messages.h"

int main(int argc, char** argv) {
    quorvane::IgnoreFileSizeSignal();
    try {
        const std::vector<std::string> arguments(argv + 1, argv + argc);
        // Asked by the shell's completion, not by a user: in no help.
        if (arguments.size() == 2 && arguments[0] == "__states") {
            return quorvane::PrintStateNames(arguments[1], std::cout);
        }
        const int status = quorvane::RunStateCommand(arguments, std::cin, std::cout, std::cerr,
                                                     quorvane::BackupsFolder());
        // Output that never arrived (a full disk, a closed pipe) is no success.
        std::cout.flush();
        if (!std::cout) {
            std::cerr << "quorvane-state: " << quorvane::kOutputNotWritten << '\n';
            return status == quorvane::kSucceeded ? quorvane::kFailed : status;
        }
        return status;
    } catch (const std::bad_alloc&) {
        std::cerr << "quorvane-state: " << quorvane::kNoMemory << '\n';
        return quorvane::kFailed;
    }
}
