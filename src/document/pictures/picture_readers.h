#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "document/pictures/state_picture.h"

namespace quorvane {

// No emulator keeps a picture wider or taller than this; a header that says more is
// damaged, and is never trusted with an allocation.
inline constexpr uint32_t kLargestPictureSide = 4096;

// A picture that should be in the state and cannot be shown, for `reason`.
PictureFinding DamagedPicture(std::string_view reason);
// A picture in the state that cannot be shown, for `reason`, said whole.
PictureFinding PictureNotKept(std::string_view reason);

// A colour of 5 bits a channel widened to 8 bits, as both bsnes and Mesen widen it:
// the top bits repeated below.
inline uint32_t Widen5To8(uint32_t channel) {
    return channel << 3 | channel >> 2;
}

// The pictures of the states that keep one, from the state's bytes as its file holds
// them (the mednafen state uncompressed).
PictureFinding BstPicture(std::span<const uint8_t> state);
PictureFinding MesenPicture(std::span<const uint8_t> state);
PictureFinding MednafenPicture(std::span<const uint8_t> state);

}  // namespace quorvane
