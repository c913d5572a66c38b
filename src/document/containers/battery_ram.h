#pragma once

#include <cstddef>

namespace quorvane {

// Whether a cartridge may declare `size` bytes of battery RAM: none, or 1 KiB times
// a power of two (the header's size byte), up to 512 KiB. The states that put it
// before the work RAM and record its size nowhere else are read only when the
// size they imply is one of these, so a state cut short or padded is not misread.
inline bool IsBatteryRamSize(size_t size) {
    if (size == 0) {
        return true;
    }
    for (size_t kib = 1; kib <= 512; kib *= 2) {
        if (size == kib * 1024) {
            return true;
        }
    }
    return false;
}

}  // namespace quorvane
