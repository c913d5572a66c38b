#pragma once

#include <string>

namespace quorvane {

// The open dialog's filter: every kind of save state at once, which is chosen at
// start, then a description and its patterns for each kind, in the order of the
// kinds' table, then all files. Descriptions and pattern lists alternate, separated
// by '|'; the patterns of a list by ';'.
std::string OpenDialogFilter();

}  // namespace quorvane
