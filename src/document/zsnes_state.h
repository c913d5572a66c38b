#pragma once

#include <string_view>

namespace quorvane {

// What a ZSNES save state starts with. The editor reads its fields at fixed offsets
// behind it, so this is all that tells a ZSNES state from any other file.
inline constexpr std::string_view kZsnesSignature = "ZSNES Save State File";

}  // namespace quorvane
