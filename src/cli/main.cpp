#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "cli/state_command.h"
#include "cli/terminal_gui.h"
#include "document/system_calls.h"
#include "editor/messages.h"

int main(int argc, char** argv) {
    quorvane::IgnoreFileSizeSignal();
    try {
        const std::vector<std::string> arguments(argv + 1, argv + argc);
        const int status = quorvane::RunStateCommand(arguments, std::cin, std::cout, std::cerr,
                                                     quorvane::WindowBackupFolder());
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
