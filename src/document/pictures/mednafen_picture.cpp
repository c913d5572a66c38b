/*
 * Reads the preview kept in an uncompressed mednafen state. Width and height are little-endian
 * 32-bit numbers at bytes 24 and 28. The pixels follow the 32-byte header and are packed here into
 * 0xRRGGBB values. A zero side means no preview was kept, while an oversized or cut-short one
 * counts as damage.
 */
#include "document/containers/byte_order.h"
#include "document/pictures/picture_readers.h"
#include "document/pictures/picture_reasons.h"

namespace quorvane {

namespace {

constexpr size_t kMednafenWidthAt = 24;
constexpr size_t kMednafenHeader = 32;
constexpr size_t kMednafenBytesPerPixel = 3;

}  // namespace

// After the 32-byte header, the preview's pixels, three bytes each: red, green and
// blue, rows from the top (mednafen's state.cpp).
PictureFinding MednafenPicture(std::span<const uint8_t> state) {
    if (state.size() < kMednafenHeader) {
        return DamagedPicture(kPictureCutShort);
    }
    const uint64_t width = ReadLittleEndian(state, kMednafenWidthAt, 4);
    const uint64_t height = ReadLittleEndian(state, kMednafenWidthAt + 4, 4);
    if (width == 0 || height == 0) {
        return PictureNotKept(kMednafenNoPreview);
    }
    if (width > kLargestPictureSide || height > kLargestPictureSide) {
        return DamagedPicture(kPictureAbsurdSize);
    }
    // Both sides are at most 4096, so the count is at most 16777216 and the product cannot
    // overflow.
    const size_t count = static_cast<size_t>(width * height);
    // Dividing the remaining bytes, rather than multiplying the count, cannot overflow. Example:
    // 100 bytes after the header hold 33 whole pixels.
    if ((state.size() - kMednafenHeader) / kMednafenBytesPerPixel < count) {
        return DamagedPicture(kPictureCutShort);
    }
    PictureFinding finding;
    finding.source = PictureSource::InFile;
    finding.picture.width = static_cast<uint32_t>(width);
    finding.picture.height = static_cast<uint32_t>(height);
    finding.picture.pixels.reserve(count);
    for (size_t at = kMednafenHeader; at < kMednafenHeader + count * kMednafenBytesPerPixel;
         at += kMednafenBytesPerPixel) {
        finding.picture.pixels.push_back(uint32_t{state[at]} << 16 | uint32_t{state[at + 1]} << 8 |
                                         state[at + 2]);
    }
    return finding;
}

}  // namespace quorvane
