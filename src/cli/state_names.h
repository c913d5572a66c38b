#pragma once

#include <ostream>
#include <string>

namespace quorvane {

// The hidden command that the shell's completion asks: each state of a file of
// several, one a line, as --entry takes it (its name in the window's list, then its
// path in the file), shown as the program shows any text of a file. Nothing for a
// file of one state or none. Always status 0: a completion has nothing to report.
int PrintStateNames(const std::string& path, std::ostream& out);

}  // namespace quorvane
