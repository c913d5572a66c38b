#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace quorvane {

// A file that no container claims opens only as a ZSNES state, which starts with its
// signature. For any other, the reason, in words for the user: what the file looks
// like where its start tells, and whose states the editor reads. A file opened as a
// ZSNES state whatever it held would have its bytes overwritten at the fields'
// offsets: inside another emulator's compressed stream, a save corrupts it.
std::optional<std::string> NotAZsnesState(std::span<const uint8_t> file);

}  // namespace quorvane
