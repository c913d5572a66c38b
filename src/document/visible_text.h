#pragma once

#include <string>
#include <string_view>

namespace quorvane {

// `text`, which came from a file or the system (a state's name, a path, a reason),
// made safe to show: a control character, a bidirectional control, a character that
// shows nothing (a zero-width joiner, a soft hyphen) and a byte that is not part of
// UTF-8 are written out as escapes, so that no name can move the cursor, forge a
// line, reverse what follows or pass for another. The forms: "\xHH" for a byte (an
// ASCII control, a byte that is not UTF-8), "\uHHHH" for a character, "\\" for a
// backslash, so that every escape reads back one way. Everything else stays as it is.
std::string VisibleText(std::string_view text);

}  // namespace quorvane
