#include "document/containers/byte_order.h"
#include "document/containers/zlib_stream.h"
#include "document/pictures/picture_readers.h"
#include "document/pictures/picture_reasons.h"

namespace quorvane {

namespace {

constexpr size_t kMesenFormatVersionAt = 7;
// Files of format version 3 and older hold a 40-byte SHA-1 before the console type.
constexpr uint64_t kMesenLastVersionWithHash = 3;
constexpr size_t kMesenHashLength = 40;
constexpr size_t kMesenFrameHeader = 4 + 5 * 4;  // console type; size, width, height, scale, C
constexpr uint64_t kMesenSuperNintendo = 0;
// Mesen refuses a compressed frame larger than this (SaveStateManager::GetVideoData).
constexpr uint64_t kMesenLargestCompressedFrame = 2 << 20;
// Mesen's default overscan for the Super Nintendo hides 7 rows at the top and 8 at
// the bottom, twice as many in the high-resolution modes 512 pixels wide.
constexpr uint32_t kMesenHiddenTop = 7;
constexpr uint32_t kMesenHiddenBottom = 8;
constexpr uint32_t kMesenHighResolutionWidth = 512;

}  // namespace

// The frame buffer is the console's own: 16-bit little-endian words, red in bits
// 0-4, green in 5-9, blue in 10-14 (SnesDefaultVideoFilter), each widened to 8 bits
// (ColorUtilities::Convert5BitTo8Bit); shown without the overscan's rows.
PictureFinding MesenPicture(std::span<const uint8_t> state) {
    if (state.size() < kMesenFormatVersionAt + 4) {
        return DamagedPicture(kPictureCutShort);
    }
    size_t at = kMesenFormatVersionAt + 4;
    if (ReadLittleEndian(state, kMesenFormatVersionAt, 4) <= kMesenLastVersionWithHash) {
        at += kMesenHashLength;
    }
    if (state.size() < at || state.size() - at < kMesenFrameHeader) {
        return DamagedPicture(kPictureCutShort);
    }
    if (ReadLittleEndian(state, at, 4) != kMesenSuperNintendo) {
        return PictureNotKept(kMesenOtherConsole);
    }
    const uint64_t size = ReadLittleEndian(state, at + 4, 4);
    const uint64_t width = ReadLittleEndian(state, at + 8, 4);
    const uint64_t height = ReadLittleEndian(state, at + 12, 4);
    const uint64_t compressed = ReadLittleEndian(state, at + 20, 4);
    at += kMesenFrameHeader;
    if (width == 0 || height == 0 || width > kLargestPictureSide || height > kLargestPictureSide ||
        size != width * height * 2 || compressed > kMesenLargestCompressedFrame) {
        return DamagedPicture(kPictureAbsurdSize);
    }
    if (compressed > state.size() - at) {
        return DamagedPicture(kPictureCutShort);
    }
    Bytes frame;
    {
        InflatedBytes inflated(frame);
        size_t consumed = 0;
        if (inflated.Append(state.subspan(at, compressed), kZlibStream, size, consumed) !=
            InflateResult::Ok) {
            return DamagedPicture(kPictureDoesNotDecode);
        }
    }
    if (frame.size() != size) {
        return DamagedPicture(kPictureWrongSize);
    }
    const uint32_t scale = width == kMesenHighResolutionWidth ? 2 : 1;
    const uint32_t top = kMesenHiddenTop * scale;
    const uint32_t hidden = top + kMesenHiddenBottom * scale;
    const uint32_t shown = height > hidden ? static_cast<uint32_t>(height) - hidden : 0;
    if (shown == 0) {
        return DamagedPicture(kPictureWrongSize);
    }
    PictureFinding finding;
    finding.source = PictureSource::InFile;
    finding.picture.width = static_cast<uint32_t>(width);
    finding.picture.height = shown;
    finding.picture.pixels.reserve(size_t{shown} * width);
    for (size_t row = top; row < top + shown; ++row) {
        for (size_t column = 0; column < width; ++column) {
            const uint32_t word = ReadLittleEndian(frame, (row * width + column) * 2, 2);
            finding.picture.pixels.push_back(Widen5To8(word & 31) << 16 |
                                             Widen5To8(word >> 5 & 31) << 8 |
                                             Widen5To8(word >> 10 & 31));
        }
    }
    return finding;
}

}  // namespace quorvane
