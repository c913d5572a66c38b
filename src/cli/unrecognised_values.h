#pragma once

#include <map>
#include <string>

#include "document/save_state_file.h"

namespace quorvane {

// The bytes behind each field whose load rule could not show what `file` holds, by
// the field's name, in hexadecimal: a byte as "0x5A", a word as "0x07D0", an icon's
// tiles as "tiles 11 22 33 44". Each subsystem says which of its controls those are;
// `file` is the one the window has just loaded, still open.
std::map<std::string, std::string> UnrecognisedValues(const SaveStateFile& file);

}  // namespace quorvane
