#pragma once

#include <ostream>
#include <span>
#include <string>

namespace quorvane {

// copy [OPTION...] FROM TO... [--only NAME...|--panel PANEL...]: gives each TO the
// values that FROM shows, of every field, of the fields named or of the fields on
// the panels named, under the window's rules, and saves it as `set` does.
int Copy(std::span<const std::string> arguments, std::ostream& out, std::ostream& err,
         const std::string& backupFolder);

}  // namespace quorvane
