#pragma once

#include "document/containers/state_format.h"

namespace quorvane {

// A gzip file, as Snes9x and mednafen write their states: one member, or several
// read as one stream, as gzip reads them. Packing writes one member: the first
// member's header byte for byte (name, time and flags with it; its checksum, when
// it has one, still fits it), the compression level that header records, and any
// bytes after the last member that start none.
const StateFormat& GzipFormat();

}  // namespace quorvane
