#pragma once

#include "document/containers/state_format.h"

namespace quorvane {

// A state of the Snes9x 2005 and Snes9x 2005 Plus libretro cores: the emulator's
// structures dumped as they lie in memory, with no signature and no version. The
// core loads only a state of exactly the size it writes, which depends on the
// processor it was built for and on the core; the work RAM's place depends on the
// processor alone, as the structures before it hold pointers. Measured on 64-bit
// builds (x86-64; AArch64 lays the structures out alike) and on 32-bit ARM builds
// (armhf, as handheld devices run them):
//   Snes9x 2005       562192 bytes (32-bit ARM: 529132), the work RAM at 0x10C4C (0x10C10)
//   Snes9x 2005 Plus  564544 bytes (32-bit ARM: 531668), the work RAM at 0x10C4C (0x10C10)
// Its size and a few fields that every state holds tell it (the source file says
// which and why), which a file of another kind could still match; so it is read
// only where RetroArch's containers hold it, or as a file of its own where the file
// also has a name that RetroArch gives states: RetroArch before 1.9 wrote it so,
// with no container.
const StateFormat& Snes9x2005StateFormat();

}  // namespace quorvane
