#pragma once

#include <cstddef>

namespace quorvane {

// The battery RAM the game's cartridge declares. The states that hold it before
// the work RAM and record its size nowhere else are read only when their size
// implies this much of it: a state cut short or padded by any amount, even by a
// size another cartridge could declare, is refused rather than read at the wrong
// place, and so is a state of another game.
inline constexpr size_t kGameBatteryRam = 0x2000;

}  // namespace quorvane
