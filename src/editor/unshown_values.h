#pragma once

#include <string>
#include <vector>

#include "document/save_state_file.h"
#include "window/unshown_bytes.h"

namespace quorvane {

// Every control whose load rule could not show what `file` holds, as each subsystem
// reports it; `file` is the one the window has just loaded, still open.
std::vector<UnshownBytes> UnshownValues(const SaveStateFile& file);

// The bytes in hexadecimal: a byte as "0x5A", a word as "0x07D0", an icon's tiles as
// "tiles 11 22 33 44".
std::string HeldText(const UnshownBytes& unshown);

}  // namespace quorvane
