/*
 * Reads and writes the PNG pictures kept beside states. DecodePng walks the chunks in order and
 * checks each checksum. It takes the header, palette and data chunks, inflates the joined data to
 * one filter byte plus one row for each line, undoes the filters and turns each pixel into
 * 0xRRGGBB. Every failure returns a status and leaves the picture empty. EncodePng writes the
 * other way: always 8-bit RGB, unfiltered, in one data chunk at compression level 6.
 */
#include "document/pictures/png_file.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>

#include "document/containers/zlib_stream.h"
#include "document/pictures/picture_readers.h"
#include "document/pictures/picture_reasons.h"

namespace quorvane {

namespace {

constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t kPngHeaderLength = 13;
// A chunk's length, type and checksum around its data.
constexpr size_t kPngChunkFrame = 12;
constexpr int kPngLevel = 6;

enum PngColour : uint8_t { Gray = 0, Rgb = 2, Palette = 3, GrayAlpha = 4, Rgba = 6 };

// PNG numbers are big-endian: the bytes 00 00 01 00 give 256.
uint32_t ReadPngNumber(std::span<const uint8_t> bytes, size_t at) {
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 |
           uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

void AppendPngNumber(Bytes& bytes, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<uint8_t>(value >> shift));
    }
}

// zlib's CRC-32, started from its initial value. PNG takes it over a chunk's type and data, not
// its length.
uint32_t PngCrc(std::span<const uint8_t> bytes) {
    return static_cast<uint32_t>(
        crc32(crc32(0, nullptr, 0), bytes.data(), static_cast<uInt>(bytes.size())));
}

IoStatus PngDamaged(std::string_view reason) {
    return IoStatus::Failure(std::string(kPictureFileDamaged) + std::string(reason));
}

struct PngHeader {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 0;
    uint8_t colour = 0;
    uint32_t channels = 0;
};

// The channels of each kind and the bit depths PNG allows for it.
bool DescribePng(PngHeader& header) {
    auto allowed = [&](std::initializer_list<uint32_t> depths) {
        for (uint32_t depth : depths) {
            if (depth == header.depth) {
                return true;
            }
        }
        return false;
    };
    // channels counts the samples in one pixel; a palette pixel is a single index sample. With
    // depth it gives the bits in one pixel.
    switch (header.colour) {
        case Gray:
            header.channels = 1;
            return allowed({1, 2, 4, 8, 16});
        case Rgb:
            header.channels = 3;
            return allowed({8, 16});
        case Palette:
            header.channels = 1;
            return allowed({1, 2, 4, 8});
        case GrayAlpha:
            header.channels = 2;
            return allowed({8, 16});
        case Rgba:
            header.channels = 4;
            return allowed({8, 16});
        default:
            return false;
    }
}

// Picks whichever neighbour lies nearest to left + up - upLeft; a tie goes to left, then to up.
// Example: left 10, up 20, upLeft 15 gives an estimate of 15 and distances 5, 5 and 0, so upLeft
// wins.
uint8_t Paeth(uint8_t left, uint8_t up, uint8_t upLeft) {
    const int estimate = left + up - upLeft;
    const int toLeft = std::abs(estimate - left);
    const int toUp = std::abs(estimate - up);
    const int toUpLeft = std::abs(estimate - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft) {
        return left;
    }
    return toUp <= toUpLeft ? up : upLeft;
}

// Undoes each row's filter in place; false for a filter PNG does not have.
bool UnfilterPng(Bytes& rows, size_t rowBytes, size_t height, size_t pixelBytes) {
    for (size_t row = 0; row < height; ++row) {
        // Each row starts with its filter byte, so rows lie rowBytes + 1 apart.
        uint8_t* line = rows.data() + row * (rowBytes + 1);
        const uint8_t filter = line[0];
        uint8_t* bytes = line + 1;
        // Rows are unfiltered top to bottom, so `above` already holds decoded bytes. The first row
        // has none, and up and upLeft count as zero there.
        const uint8_t* above = row > 0 ? bytes - (rowBytes + 1) : nullptr;
        for (size_t i = 0; i < rowBytes; ++i) {
            // The bytes before the first pixel count as zero. bytes[i - pixelBytes] was decoded
            // earlier in this same pass.
            const uint8_t left = i >= pixelBytes ? bytes[i - pixelBytes] : 0;
            const uint8_t up = above != nullptr ? above[i] : 0;
            const uint8_t upLeft = above != nullptr && i >= pixelBytes ? above[i - pixelBytes] : 0;
            switch (filter) {
                case 0:
                    break;
                case 1:
                    bytes[i] = static_cast<uint8_t>(bytes[i] + left);
                    break;
                case 2:
                    bytes[i] = static_cast<uint8_t>(bytes[i] + up);
                    break;
                case 3:
                    // The sum is taken in int, so left 200 and up 100 average to 150 instead of
                    // wrapping.
                    bytes[i] = static_cast<uint8_t>(bytes[i] + (left + up) / 2);
                    break;
                case 4:
                    bytes[i] = static_cast<uint8_t>(bytes[i] + Paeth(left, up, upLeft));
                    break;
                default:
                    return false;
            }
        }
    }
    return true;
}

// PngSample `index` of a row whose samples are `depth` bits each, widened to 8 bits.
uint32_t PngSample(const uint8_t* row, size_t index, uint32_t depth, bool widen) {
    if (depth == 8) {
        return row[index];
    }
    // A 16-bit sample keeps only its high byte.
    if (depth == 16) {
        return row[index * 2];
    }
    // Narrow samples are packed from the top bit down. Example at depth 2: index 5 starts at bit
    // 10, so byte 1 is shifted right by 8 - 2 - 2 = 4.
    const size_t bit = index * depth;
    const uint32_t value = (row[bit / 8] >> (8 - depth - bit % 8)) & ((1u << depth) - 1);
    // A gray level is stretched to 0..255; at depth 4, the value 15 gives 255. Palette indices
    // must stay as they are, so widen is false for them.
    return widen ? value * 255 / ((1u << depth) - 1) : value;
}

}  // namespace

IoStatus DecodePng(std::span<const uint8_t> file, Picture& picture) {
    // Cleared first, so every early return leaves an empty picture.
    picture = Picture{};
    if (file.size() < kPngSignature.size() ||
        !std::equal(kPngSignature.begin(), kPngSignature.end(), file.begin())) {
        return PngDamaged(kPngNotPng);
    }
    PngHeader header;
    Bytes idat;
    std::vector<uint32_t> palette;
    bool sawHeader = false;
    bool sawEnd = false;
    size_t at = kPngSignature.size();
    while (!sawEnd) {
        // at never passes the file's size. It starts after the checked signature and each step
        // adds a chunk already known to fit.
        if (file.size() - at < kPngChunkFrame) {
            return PngDamaged(kPictureCutShort);
        }
        const uint32_t length = ReadPngNumber(file, at);
        // The length is compared with what remains after the frame, not added to at, so a length
        // near 2^32 cannot overflow.
        if (length > file.size() - at - kPngChunkFrame) {
            return PngDamaged(kPictureCutShort);
        }
        const auto typed = file.subspan(at + 4, 4 + size_t{length});
        if (PngCrc(typed) != ReadPngNumber(file, at + 8 + length)) {
            return PngDamaged(kPngBadChecksum);
        }
        const std::string_view type(reinterpret_cast<const char*>(typed.data()), 4);
        const auto data = typed.subspan(4);
        at += kPngChunkFrame + length;
        // IHDR must be the first chunk; anything before it means the bytes are not a PNG.
        if (!sawHeader && type != "IHDR") {
            return PngDamaged(kPngNotPng);
        }
        if (type == "IHDR") {
            if (sawHeader || length != kPngHeaderLength) {
                return PngDamaged(kPngNotPng);
            }
            sawHeader = true;
            header.width = ReadPngNumber(data, 0);
            header.height = ReadPngNumber(data, 4);
            header.depth = data[8];
            header.colour = data[9];
            if (header.width == 0 || header.height == 0 || header.width > kLargestPictureSide ||
                header.height > kLargestPictureSide) {
                return PngDamaged(kPictureAbsurdSize);
            }
            // Byte 12 is the interlace method; bytes 10 and 11 are the compression and filter
            // methods, where PNG defines only 0.
            if (data[12] != 0) {
                return IoStatus::Failure(std::string(kPngInterlaced));
            }
            if (!DescribePng(header) || data[10] != 0 || data[11] != 0) {
                return IoStatus::Failure(std::string(kPngUnknownKind));
            }
        } else if (type == "PLTE") {
            // At most 256 three-byte entries. A second PLTE chunk adds its colours after the
            // first.
            if (length % 3 != 0 || length / 3 > 256) {
                return PngDamaged(kPngNotPng);
            }
            for (size_t i = 0; i < length; i += 3) {
                palette.push_back(uint32_t{data[i]} << 16 | uint32_t{data[i + 1]} << 8 |
                                  data[i + 2]);
            }
        } else if (type == "IDAT") {
            // The data may be split over many IDAT chunks; they are joined before inflating.
            idat.insert(idat.end(), data.begin(), data.end());
        } else if (type == "IEND") {
            sawEnd = true;
        } else if ((type[0] & 0x20) == 0) {
            // A chunk that a reader must understand to show the picture.
            return IoStatus::Failure(std::string(kPngUnknownKind));
        }
    }
    // A palette picture without PLTE has nothing to look its indices up in.
    if (header.colour == Palette && palette.empty()) {
        return PngDamaged(kPngNotPng);
    }
    const size_t bitsPerPixel = size_t{header.channels} * header.depth;
    // Rounded up to whole bytes. Example: width 3 at 1 bit a pixel needs 1 byte, and 16-bit RGB
    // needs 3 × 48 / 8 = 18 bytes.
    const size_t rowBytes = (header.width * bitsPerPixel + 7) / 8;
    // The sizes allowed keep this near 134 million bytes at most, for a 4096 by 4096 picture of
    // 16-bit RGBA.
    const size_t size = (rowBytes + 1) * header.height;
    Bytes rows;
    {
        InflatedBytes inflated(rows);
        size_t consumed = 0;
        if (inflated.Append(idat, kZlibStream, size, consumed) != InflateResult::Ok) {
            return PngDamaged(kPictureDoesNotDecode);
        }
    }
    if (rows.size() != size) {
        return PngDamaged(kPictureWrongSize);
    }
    // The filters step back by the whole bytes in one pixel, at least 1: 3 for 8-bit RGB, 8 for
    // 16-bit RGBA, 1 for any depth below a byte.
    if (!UnfilterPng(rows, rowBytes, header.height, std::max<size_t>(1, bitsPerPixel / 8))) {
        return PngDamaged(kPictureDoesNotDecode);
    }
    picture.width = header.width;
    picture.height = header.height;
    picture.pixels.reserve(size_t{header.width} * header.height);
    for (size_t y = 0; y < header.height; ++y) {
        const uint8_t* row = rows.data() + y * (rowBytes + 1) + 1;
        for (size_t x = 0; x < header.width; ++x) {
            // The index of the pixel's first sample. Alpha, the second sample of GrayAlpha and the
            // fourth of Rgba, is never read.
            const size_t first = x * header.channels;
            if (header.colour == Palette) {
                const uint32_t index = PngSample(row, first, header.depth, false);
                if (index >= palette.size()) {
                    // Clears the rows already filled, so a failure never returns half a picture.
                    picture = Picture{};
                    return PngDamaged(kPictureDoesNotDecode);
                }
                picture.pixels.push_back(palette[index]);
            } else if (header.channels <= 2) {
                // Gray and GrayAlpha use their first sample for all three colours.
                const uint32_t gray = PngSample(row, first, header.depth, true);
                picture.pixels.push_back(gray << 16 | gray << 8 | gray);
            } else {
                picture.pixels.push_back(PngSample(row, first, header.depth, true) << 16 |
                                         PngSample(row, first + 1, header.depth, true) << 8 |
                                         PngSample(row, first + 2, header.depth, true));
            }
        }
    }
    return IoStatus::Success();
}

Bytes EncodePng(const Picture& picture) {
    // The checksum covers the type and data, from typed on, not the length written before them.
    auto chunk = [](Bytes& file, std::string_view type, std::span<const uint8_t> data) {
        AppendPngNumber(file, static_cast<uint32_t>(data.size()));
        const size_t typed = file.size();
        file.insert(file.end(), type.begin(), type.end());
        file.insert(file.end(), data.begin(), data.end());
        AppendPngNumber(file, PngCrc(std::span<const uint8_t>(file).subspan(typed)));
    };
    Bytes header;
    AppendPngNumber(header, picture.width);
    AppendPngNumber(header, picture.height);
    // Depth 8 and colour type RGB, then the compression, filter and interlace methods, all 0.
    header.insert(header.end(), {8, Rgb, 0, 0, 0});
    Bytes rows;
    rows.reserve((size_t{picture.width} * 3 + 1) * picture.height);
    for (size_t y = 0; y < picture.height; ++y) {
        // Filter type 0: each row is stored unfiltered.
        rows.push_back(0);
        for (size_t x = 0; x < picture.width; ++x) {
            // pixels must hold width × height values. Each is split into its red, green and blue
            // bytes.
            const uint32_t pixel = picture.pixels[y * picture.width + x];
            rows.insert(rows.end(),
                        {static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8),
                         static_cast<uint8_t>(pixel)});
        }
    }
    Bytes compressed;
    DeflateStream(rows, kZlibStream, kPngLevel, compressed);
    Bytes file(kPngSignature.begin(), kPngSignature.end());
    chunk(file, "IHDR", header);
    chunk(file, "IDAT", compressed);
    // IEND carries no data, so its chunk is only its length, type and checksum.
    chunk(file, "IEND", {});
    return file;
}

}  // namespace quorvane
