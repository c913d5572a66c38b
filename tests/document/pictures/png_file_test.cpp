/*
 * Tests the PNG reader and writer against files built here with zlib, so each case controls every
 * header field, filter byte and checksum. Decoded pixels are compared as 0xRRGGBB values; refused
 * files must give a set reason and leave the picture empty; and an encoded picture must start with
 * the expected 8-bit RGB header and read back unchanged.
 */
#include "document/pictures/png_file.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace quorvane {
namespace {

// Appends value in big-endian order, as PNG stores its lengths and header fields.
void PutBig(Bytes& bytes, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<uint8_t>(value >> shift));
    }
}

void Chunk(Bytes& file, const std::string& type, const Bytes& data) {
    PutBig(file, static_cast<uint32_t>(data.size()));
    Bytes typed(type.begin(), type.end());
    typed.insert(typed.end(), data.begin(), data.end());
    file.insert(file.end(), typed.begin(), typed.end());
    // The CRC covers the type and the data but not the length, as PNG requires.
    PutBig(file, static_cast<uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

// A PNG file made here with zlib: the header's fields, an optional palette, and the
// filtered rows.
Bytes Png(uint32_t width, uint32_t height, uint8_t depth, uint8_t colour, const Bytes& rows,
          const Bytes& palette = {}, uint8_t interlace = 0) {
    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    PutBig(header, width);
    PutBig(header, height);
    // Compression and filter method are 0, the only ones PNG defines; interlace is 0 unless a test
    // asks for Adam7.
    header.insert(header.end(), {depth, colour, 0, 0, interlace});
    Chunk(file, "IHDR", header);
    if (!palette.empty()) {
        Chunk(file, "PLTE", palette);
    }
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    Bytes compressed(size);
    // All rows go compressed into one IDAT chunk, and each row in rows starts with its filter
    // byte.
    compress(compressed.data(), &size, rows.data(), static_cast<uLong>(rows.size()));
    compressed.resize(size);
    Chunk(file, "IDAT", compressed);
    Chunk(file, "IEND", {});
    return file;
}

TEST(PngFileTest, ReadsEachKindOfPixelAndFilter) {
    struct Case {
        std::string name;
        Bytes file;
        std::vector<uint32_t> pixels;
    };
    const std::vector<Case> cases = {
        {"RGB, no filter", Png(2, 1, 8, 2, {0, 1, 2, 3, 4, 5, 6}), {0x010203, 0x040506}},
        {"RGB, the left pixel added", Png(2, 1, 8, 2, {1, 1, 2, 3, 4, 5, 6}), {0x010203, 0x050709}},
        {"RGB, the row above added",
         Png(1, 2, 8, 2, {0, 10, 20, 30, 2, 1, 1, 1}),
         {0x0A141E, 0x0B151F}},
        {"RGB, the average", Png(2, 1, 8, 2, {3, 10, 20, 30, 1, 1, 1}), {0x0A141E, 0x060B10}},
        {"RGB, Paeth", Png(1, 2, 8, 2, {0, 10, 20, 30, 4, 1, 1, 1}), {0x0A141E, 0x0B151F}},
        {"RGBA, alpha left out", Png(1, 1, 8, 6, {0, 9, 8, 7, 0}), {0x090807}},
        {"16-bit RGB, the high bytes",
         Png(1, 1, 16, 2, {0, 0x12, 0xFF, 0x34, 0xFF, 0x56, 0xFF}),
         {0x123456}},
        {"gray of 1 bit", Png(3, 1, 1, 0, {0, 0b10100000}), {0xFFFFFF, 0x000000, 0xFFFFFF}},
        {"gray of 8 bits with alpha", Png(1, 1, 8, 4, {0, 0x80, 0x00}), {0x808080}},
        {"palette of 2 bits",
         Png(2, 1, 2, 3, {0, 0b01100000}, {1, 2, 3, 4, 5, 6, 7, 8, 9}),
         {0x040506, 0x070809}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture picture;
        const IoStatus status = DecodePng(c.file, picture);
        EXPECT_EQ(status.reason, "");
        EXPECT_EQ(picture.pixels, c.pixels);
    }
}

TEST(PngFileTest, RefusesWhatItCannotShowWithAReason) {
    Bytes badCrc = Png(1, 1, 8, 2, {0, 1, 2, 3});
    // 33 is the 8-byte signature plus the 25-byte IHDR chunk; 8 more skips the IDAT length and
    // type.
    badCrc[33 + 8 + 2] ^= 1;  // a byte of the IDAT data
    Bytes cut = Png(1, 1, 8, 2, {0, 1, 2, 3});
    // Five bytes off the end fall inside the IEND chunk's checksum.
    cut.resize(cut.size() - 5);
    struct Case {
        std::string name;
        Bytes file;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"a bad checksum", badCrc,
         "The picture beside this state is damaged: a part of it fails its checksum."},
        {"cut short", cut,
         "The picture beside this state is damaged: it ends before its last byte."},
        {"not a PNG file", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0},
         "The picture beside this state is damaged: it is not a PNG file."},
        {"interlaced", Png(1, 1, 8, 2, {0, 1, 2, 3}, {}, 1),
         "it is an interlaced PNG picture, which the editor does not read."},
        {"an absurd size", Png(100000, 100000, 8, 2, {0}),
         "The picture beside this state is damaged: it claims a size no picture has."},
        {"rows missing", Png(1, 2, 8, 2, {0, 1, 2, 3}),
         "The picture beside this state is damaged: its size is not that of the picture the "
         "emulator keeps."},
        {"a filter PNG has not", Png(1, 1, 8, 2, {5, 1, 2, 3}),
         "The picture beside this state is damaged: its bytes do not decode to a picture."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture picture;
        EXPECT_EQ(DecodePng(c.file, picture).reason, c.reason);
        EXPECT_TRUE(picture.pixels.empty());
    }
}

TEST(PngFileTest, WritesEightBitRgbThatReadsBack) {
    const Picture picture{3, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0x000000, 0xFFFFFF}};
    const Bytes file = EncodePng(picture);
    // Signature, then IHDR with length 13, width 3, height 2, depth 8, colour type 2 (RGB), and
    // compression, filter and interlace all 0.
    const Bytes start = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D',
                         'R',  0,   0,   0,   3,    0,    0,    0,    2, 8, 2, 0,  0,   0};
    ASSERT_GE(file.size(), start.size());
    EXPECT_EQ(Bytes(file.begin(), file.begin() + static_cast<long>(start.size())), start);
    Picture read;
    ASSERT_TRUE(DecodePng(file, read).ok);
    EXPECT_EQ(read.width, 3u);
    EXPECT_EQ(read.height, 2u);
    EXPECT_EQ(read.pixels,
              (std::vector<uint32_t>{0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0x000000, 0xFFFFFF}));
}

}  // namespace
}  // namespace quorvane
