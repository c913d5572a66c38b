#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/state_changes.h"

namespace quorvane {

// The values that a JSON object of the form `show --json` writes gives, in the words
// `set` takes: a number as its decimal digits, or a hexadecimal box's hexadecimal
// ones; true and false as on and off; a string as an option's caption. The members
// that name no field but the state ("File", "Game", "State", "Unrecognised") are
// ignored. Nothing, with each problem reported on `err` about `source`, where the
// text is no JSON object, a member names no field, or a value is of the wrong type
// (null included) or one that the field does not take.
std::optional<std::vector<Assignment>> AssignmentsFromJson(std::string_view text,
                                                           std::string_view source,
                                                           std::ostream& err);

// The same, read from the file at `path`, or from the standard input for "-".
std::optional<std::vector<Assignment>> ReadJsonAssignments(const std::string& path,
                                                           std::ostream& err);

}  // namespace quorvane
