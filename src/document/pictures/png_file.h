#pragma once

#include <cstdint>
#include <span>

#include "document/file_system.h"
#include "document/pictures/state_picture.h"

namespace quorvane {

// Reads the PNG file `file` into `picture`: gray, gray with alpha, RGB, RGBA (8 or
// 16 bits a channel) and palette pictures (1 to 8 bits a pixel), not interlaced;
// alpha is left out. Every chunk's checksum is checked. A failure's reason finishes
// "The picture beside this state is damaged: ", or says why the editor cannot read it.
IoStatus DecodePng(std::span<const uint8_t> file, Picture& picture);

// `picture` as a PNG file of 8-bit RGB pixels.
Bytes EncodePng(const Picture& picture);

}  // namespace quorvane
