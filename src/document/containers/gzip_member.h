#pragma once

#include "document/containers/state_format.h"

namespace quorvane {

// A gzip file, as Snes9x and mednafen write their states: one member. Packing
// writes the member back as it was: its header byte for byte (name, time and flags
// with it), the compression level the header records, and any bytes after the
// member.
const StateFormat& GzipFormat();

}  // namespace quorvane
