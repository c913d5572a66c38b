#pragma once

#include "document/containers/state_format.h"

namespace quorvane {

// A state of the Snes9x 2005 and Snes9x 2005 Plus libretro cores: the emulator's
// structures dumped as they lie in memory, with no signature and no version. The
// core loads only a state of exactly the size it writes, which depends on the
// processor it was built for and on the core; the work RAM's place depends on the
// processor alone. Measured on 64-bit builds:
//   Snes9x 2005       562192 bytes, the work RAM at 0x10C4C
//   Snes9x 2005 Plus  564544 bytes, the work RAM at 0x10C4C
// Nothing but its size tells it, so it is read only where RetroArch's containers
// hold it, or as a file of its own where the file has a name that RetroArch gives
// states: RetroArch before 1.9 wrote it so, with no container.
const StateFormat& Snes9x2005StateFormat();

}  // namespace quorvane
