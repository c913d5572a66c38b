/*
 * Reads the preview picture out of a bsnes state. The 32-bit numbers at bytes 4 and 8 give the
 * lengths of the state data and of the preview that follows it. The preview is run-length coded
 * and must decode to exactly one 256 by 240 frame of 16-bit words. Each word is turned into a
 * 0xRRGGBB pixel.
 */
#include "document/containers/byte_order.h"
#include "document/containers/run_length.h"
#include "document/pictures/picture_readers.h"
#include "document/pictures/picture_reasons.h"

namespace quorvane {

namespace {

constexpr size_t kBstHeader = 12;
constexpr uint32_t kBstWidth = 256;
constexpr uint32_t kBstHeight = 240;
constexpr size_t kBstWordSize = 2;

}  // namespace

// The preview is 16-bit little-endian words, red in bits 10-14, green in 5-9, blue
// in 0-4 (target-bsnes/program/states.cpp: transform(0, 15, 0x8000, 0x7c00, 0x03e0,
// 0x001f)); the state manager widens each channel to 8 bits and shows it as it is.
PictureFinding BstPicture(std::span<const uint8_t> state) {
    if (state.size() < kBstHeader) {
        return DamagedPicture(kPictureCutShort);
    }
    const uint64_t stateLength = ReadLittleEndian(state, 4, 4);
    const uint64_t previewLength = ReadLittleEndian(state, 8, 4);
    if (previewLength == 0) {
        return PictureNotKept(kBsnesNoFrameYet);
    }
    // Subtracting instead of adding keeps the bounds check from overflowing. The size is at least
    // kBstHeader here, and the second test runs only once stateLength is known to fit.
    if (stateLength > state.size() - kBstHeader ||
        previewLength > state.size() - kBstHeader - stateLength) {
        return DamagedPicture(kPictureCutShort);
    }
    // 256 × 240 × 2 = 122880 bytes, the only decoded size accepted.
    const size_t size = size_t{kBstWidth} * kBstHeight * kBstWordSize;
    std::optional<Bytes> words =
        DecodeRunLength(state.subspan(kBstHeader + stateLength, previewLength), size, kBstWordSize);
    if (!words) {
        return DamagedPicture(kPictureDoesNotDecode);
    }
    if (words->size() != size) {
        return DamagedPicture(kPictureWrongSize);
    }
    PictureFinding finding;
    finding.source = PictureSource::InFile;
    finding.picture.width = kBstWidth;
    finding.picture.height = kBstHeight;
    finding.picture.pixels.reserve(size / kBstWordSize);
    for (size_t at = 0; at < size; at += kBstWordSize) {
        const uint32_t word = ReadLittleEndian(*words, at, kBstWordSize);
        // Example: the word 0x7FFF holds 31 in each channel, each widened to 255, so the pixel is
        // 0xFFFFFF.
        finding.picture.pixels.push_back(Widen5To8(word >> 10 & 31) << 16 |
                                         Widen5To8(word >> 5 & 31) << 8 | Widen5To8(word & 31));
    }
    return finding;
}

}  // namespace quorvane
