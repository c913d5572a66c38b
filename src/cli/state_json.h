#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "cli/state_session.h"
#include "cli/window_fields.h"

namespace quorvane {

// JSON whose members keep the order they are added in.
using Json = nlohmann::ordered_json;

// The number a box's text means: its digits read as hexadecimal where the box
// reads them so ("1A" is 26); nothing for a text that is no number.
std::optional<long long> NumberOfBox(const WindowField& field, std::string_view text);

// A field's value, as StateSession::Value gives it, typed: a number box's number,
// a check box's true or false, an option group's caption, or null where no option
// is chosen.
Json TypedValue(const WindowField& field, const std::string& value);

// The state that `session` holds: `what` ("File" or "Game") and `name`, the "State"
// it was opened as, its "Picture", each field by its name, and "Unrecognised": each
// unrecognised field's bytes.
Json StateJson(StateSession& session, std::string_view what, const std::string& name, Json picture);

// Every field by its name with its form: "number" with "largest" (the largest number
// it takes, as TypedValue gives it) and "hexadecimal", "box", or "options" with the
// captions.
Json FieldsJson();

// The JSON as the program writes it: indented, in UTF-8, with a line break at the end.
std::string JsonText(const Json& json);

}  // namespace quorvane
