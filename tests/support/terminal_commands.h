#pragma once

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/state_command.h"
#include "support/temp_folder.h"

namespace quorvane::testing {

// A ZSNES state of zeros after its signature, with the given bytes at their offsets.
inline Bytes ZsnesStateWith(const std::map<uint32_t, uint8_t>& bytes) {
    Bytes state = ZsnesStart();
    state.resize(0x40000);
    for (const auto& [offset, value] : bytes) {
        state.at(offset) = value;
    }
    return state;
}

// What one run of quorvane-state ended with and wrote.
struct CommandOutcome {
    int status;
    std::string out;
    std::string err;
};

// quorvane-state run with `arguments`, `input` as its standard input and its backups
// in `backupFolder`.
inline CommandOutcome RunCommand(const std::vector<std::string>& arguments,
                                 const std::string& backupFolder, const Bytes& input = {}) {
    std::istringstream in(std::string(input.begin(), input.end()));
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunStateCommand(arguments, in, out, err, backupFolder);
    return CommandOutcome{status, out.str(), err.str()};
}

}  // namespace quorvane::testing
