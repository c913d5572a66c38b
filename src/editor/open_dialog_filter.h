#pragma once

#include <string>

namespace quorvane {

// The open dialog's filter: a description and its patterns for each kind of save
// state, in the order of the kinds' table, then all files. Descriptions and
// pattern lists alternate, separated by '|'; the patterns of a list by ';'. The
// first kind is chosen at start.
std::string OpenDialogFilter();

}  // namespace quorvane
