#pragma once

#include <span>

#include "document/containers/state_format.h"

namespace quorvane {

// Every format the editor reads, in the order they are tried: for each layer of a
// file, the first that recognises its bytes reads it. A new format is a file of
// its own and a row here.
std::span<const StateFormat* const> StateFormats();

}  // namespace quorvane
