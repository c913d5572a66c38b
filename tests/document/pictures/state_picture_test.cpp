/*
 * Tests how a picture is found for a save state: read from inside bsnes, Mesen 2 and mednafen
 * states, or from a PNG file beside a RetroArch state. Recorded emulator fixtures check real
 * sizes, while states built here check each emulator's colour coding and each kind of damage.
 * Damage must come back as a problem text with the picture not shown, never as a failure. The last
 * tests go through SaveStateFile over an in-memory file system, asking Picture or PictureOf after
 * opening, closing or a failed open.
 */
#include "document/pictures/state_picture.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "document/pictures/png_file.h"
#include "document/save_state_file.h"
#include "support/memory_file_system.h"
#include "support/temp_folder.h"

namespace quorvane {
namespace {

constexpr std::string_view kDamaged = "The picture in this state is damaged: ";

Bytes Fixture(const std::string& name) {
    std::ifstream in(std::string(QUORVANE_EMULATOR_FIXTURES) + "/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Appends value in little-endian order, as the state headers built below store their fields.
void Put32(Bytes& bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

// Overwrites four bytes in place; at + 4 must not pass the end of bytes.
void Put32At(Bytes& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
    }
}

Bytes Zlib(const Bytes& bytes) {
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    Bytes out(size);
    compress(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()));
    out.resize(size);
    return out;
}

// A .bst holding no state and a preview: the 16-bit words `first`, then 0x001F (blue)
// to the end, coded as bsnes codes them.
Bytes BstWithPreview(const std::vector<uint16_t>& first) {
    // The first bytes give the decoded length 0x01E000, which is 256 x 240 pixels of two bytes
    // each.
    Bytes preview = {0x00, 0xE0, 0x01, 0, 0, 0, 0, 0};  // 122880 bytes
    // One literal run of first.size() words, its count stored minus one, so first must hold at
    // least one word.
    preview.push_back(static_cast<uint8_t>(first.size() - 1));
    for (uint16_t word : first) {
        preview.push_back(static_cast<uint8_t>(word));
        preview.push_back(static_cast<uint8_t>(word >> 8));
    }
    size_t left = 61440 - first.size();
    while (left > 0) {
        // Each repeat run stores its length minus 2 under the 0x80 flag, so a run covers 2 to 129
        // words until all 61440 words of the picture are coded.
        const size_t run = std::min<size_t>(left, 129);
        preview.insert(preview.end(), {static_cast<uint8_t>(0x80 | (run - 2)), 0x1F, 0x00});
        left -= run;
    }
    Bytes file = {0x00, 0x00, 0x22, 0x5A};
    // Bytes 4 to 7 hold the length of the state before the preview, 0 here, and bytes 8 to 11 the
    // preview's length; the preview starts at byte 12.
    Put32(file, 0);
    Put32(file, static_cast<uint32_t>(preview.size()));
    file.insert(file.end(), preview.begin(), preview.end());
    return file;
}

// Mesen 2's .mss header with a 256 x 239 frame whose words are `words` from the start
// of row `row`, zeros elsewhere, and nothing after the frame.
Bytes MesenWithFrame(size_t row, const std::vector<uint16_t>& words) {
    // 239 rows of 256 two-byte words, 122368 bytes, the frame size the header also states.
    Bytes frame(256 * 239 * 2);
    for (size_t i = 0; i < words.size(); ++i) {
        frame[(row * 256 + i) * 2] = static_cast<uint8_t>(words[i]);
        frame[(row * 256 + i) * 2 + 1] = static_cast<uint8_t>(words[i] >> 8);
    }
    const Bytes compressed = Zlib(frame);
    Bytes file = {'M', 'S', 'S'};
    // Within the header, offset 15 holds the 122368 and offset 19 the 256, which the damage tests
    // overwrite.
    for (uint32_t value : {0x00020101u, 4u, 0u, 122368u, 256u, 239u, 100u}) {
        Put32(file, value);
    }
    Put32(file, static_cast<uint32_t>(compressed.size()));
    file.insert(file.end(), compressed.begin(), compressed.end());
    return file;
}

Bytes MednafenWith(uint32_t width, uint32_t height, const Bytes& pixels) {
    Bytes file = {'M', 'D', 'F', 'N', 'S', 'V', 'S', 'T'};
    // The 8-byte tag is padded with zeros to 24 bytes; width and height follow, then three bytes
    // per pixel.
    file.resize(24);
    Put32(file, width);
    Put32(file, height);
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
}

// The pictures of the states the emulators wrote of the test ROM, whose screen is
// black: sizes and pixels checked once with a decoder of their own.
TEST(StatePictureTest, ReadsThePicturesTheEmulatorsKept) {
    struct Case {
        std::string file;
        uint32_t width;
        uint32_t height;
    };
    const std::vector<Case> cases = {
        {"bsnes-program-slot1.bst", 256, 240}, {"mesen2.mss", 256, 224},
        {"mednafen-snes.mc0", 256, 224},       {"mednafen-snes-plain.mc0", 256, 224},
        {"mednafen-snes_faust.mc0", 256, 224}, {"mednafen-snes_faust-plain.mc0", 256, 224},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const PictureFinding finding = PictureInState(Fixture(c.file));
        EXPECT_EQ(finding.source, PictureSource::InFile);
        EXPECT_EQ(finding.problem, "");
        EXPECT_EQ(finding.picture.width, c.width);
        EXPECT_EQ(finding.picture.height, c.height);
        ASSERT_EQ(finding.picture.pixels.size(), size_t{c.width} * c.height);
        EXPECT_EQ(finding.picture.pixels.front(), 0x000000u);
        EXPECT_EQ(finding.picture.pixels[size_t{c.width} * c.height / 2 + 17], 0x000000u);
        EXPECT_EQ(finding.picture.pixels.back(), 0x000000u);
    }
}

TEST(StatePictureTest, ReadsTheColoursAsEachEmulatorCodesThem) {
    struct Case {
        std::string name;
        Bytes state;
        std::vector<uint32_t> pixels;
    };
    const std::vector<Case> cases = {
        {"bsnes: red in the high bits, blue in the low",
         BstWithPreview({0x7C00, 0x03E0, 0x001F, 0x4210, 0x0421}),
         {0xFF0000, 0x00FF00, 0x0000FF, 0x848484, 0x080808, 0x0000FF}},
        {"Mesen: red in the low bits, the first rows hidden",
         MesenWithFrame(7, {0x001F, 0x03E0, 0x7C00, 0x4210}),
         {0xFF0000, 0x00FF00, 0x0000FF, 0x848484, 0x000000}},
        {"mednafen: red, green and blue bytes",
         MednafenWith(2, 1, {0x10, 0x20, 0x30, 0x40, 0x50, 0x60}),
         {0x102030, 0x405060}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PictureFinding finding = PictureInState(c.state);
        EXPECT_EQ(finding.problem, "");
        ASSERT_GE(finding.picture.pixels.size(), c.pixels.size());
        for (size_t i = 0; i < c.pixels.size(); ++i) {
            EXPECT_EQ(finding.picture.pixels[i], c.pixels[i]) << "pixel " << i;
        }
    }
    // Row 6 is still cut off, so its word does not reach the first pixel.
    EXPECT_EQ(PictureInState(MesenWithFrame(6, {0x001F})).picture.pixels.front(), 0x000000u);
}

TEST(StatePictureTest, ADamagedPictureIsAProblemNeverAFailure) {
    Bytes cutRun = BstWithPreview({0x7C00});
    cutRun.resize(cutRun.size() - 1);
    // The preview length is set to the shortened size, so only the final run's word is damaged,
    // not the length field.
    Put32At(cutRun, 8, static_cast<uint32_t>(cutRun.size() - 12));
    Bytes previewBeyond = BstWithPreview({0x7C00});
    Put32At(previewBeyond, 8, 1000000);
    Bytes smallPreview = BstWithPreview({0x7C00});
    smallPreview[12] = 0x02;  // a decoded length of 122882
    Bytes badZlib = MesenWithFrame(0, {});
    badZlib.back() ^= 0xFF;  // its Adler-32 fails
    Bytes hugeFrame = MesenWithFrame(0, {});
    // Width 0xFFFFFFFF and frame size 0xFFFFFFFE describe a frame no picture could have.
    Put32At(hugeFrame, 19, 0xFFFFFFFF);
    Put32At(hugeFrame, 15, 0xFFFFFFFE);
    Bytes mesenCut = MesenWithFrame(0, {});
    mesenCut.resize(mesenCut.size() - 3);
    struct Case {
        std::string name;
        Bytes state;
        std::string_view reason;
    };
    const std::vector<Case> cases = {
        {"bsnes: a run cut short", cutRun, "its bytes do not decode to a picture."},
        {"bsnes: a preview longer than the file", previewBeyond, "it ends before its last byte."},
        {"bsnes: a preview of another size", smallPreview, "its bytes do not decode to a picture."},
        {"Mesen: a frame that does not inflate", badZlib, "its bytes do not decode to a picture."},
        {"Mesen: an absurd size", hugeFrame, "it claims a size no picture has."},
        {"Mesen: a frame cut short", mesenCut, "it ends before its last byte."},
        {"mednafen: an absurd size", MednafenWith(0x10000000, 0x10000000, {}),
         "it claims a size no picture has."},
        {"mednafen: pixels cut short", MednafenWith(2, 2, {1, 2, 3}),
         "it ends before its last byte."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PictureFinding finding = PictureInState(c.state);
        EXPECT_EQ(finding.source, PictureSource::InFile);
        // Each reason is the fixed damaged-picture lead plus the case's own ending.
        EXPECT_EQ(finding.problem, std::string(kDamaged) + std::string(c.reason));
        EXPECT_FALSE(finding.Shown());
    }
}

TEST(StatePictureTest, StatesThatKeepNoPictureSayWhyOrNothing) {
    Bytes noFrame = BstWithPreview({0x7C00});
    // A zero preview length gives the specific bsnes message rather than a damage report.
    Put32At(noFrame, 8, 0);
    const PictureFinding bsnes = PictureInState(noFrame);
    EXPECT_EQ(bsnes.problem,
              "bsnes saved this state before the game showed its first picture, so it keeps none.");
    for (const char* file :
         {"ares.bs1", "bsnes-v115-retroarch-rzip.state", "snes9x2010.state.gz"}) {
        SCOPED_TRACE(file);
        const PictureFinding none = PictureInState(Fixture(file));
        EXPECT_EQ(none.source, PictureSource::None);
        EXPECT_EQ(none.problem, "");
    }
}

TEST(StatePictureTest, TheDocumentOpensADamagedPictureAndFindsItOnlyWhenAsked) {
    testing::MemoryFileSystem files;
    Bytes bst = Fixture("bsnes-program-slot1.bst");
    // The preview starts at 12 plus the little-endian length held in bytes 4 to 7.
    const size_t preview = 12 + (bst[4] | bst[5] << 8 | bst[6] << 16 | size_t{bst[7]} << 24);
    // Byte 7 of the preview is the top byte of its eight-byte decoded length.
    bst[preview + 7] = 0x7F;  // a decoded length beyond any picture
    files.files["/s/slot1.bst"] = bst;
    SaveStateFile file(files);
    // The damaged picture does not stop the state from opening; the problem only appears in what
    // Picture returns.
    ASSERT_TRUE(file.Open("/s/slot1.bst").ok);
    file.CloseAsOnDisk();
    const PictureFinding finding = file.Picture();
    EXPECT_EQ(finding.problem, std::string(kDamaged) + "its bytes do not decode to a picture.");
}

TEST(StatePictureTest, EachStateOfAnArchiveHasItsPictureEvenWhenNoneWasOpened) {
    testing::MemoryFileSystem files;
    files.files["/s/game.bsz"] = Fixture("bsnes-program.bsz");
    SaveStateFile file(files);
    EXPECT_FALSE(file.Open("/s/game.bsz").ok);  // two states, none named
    EXPECT_EQ(file.Picture().source, PictureSource::None);
    for (const char* path : {"Quick/Slot 1.bst", "Quick/Slot 2.bst"}) {
        SCOPED_TRACE(path);
        // PictureOf still decodes each slot's picture by its path inside the archive, and a path
        // not in it gives no source.
        const PictureFinding finding = file.PictureOf(path);
        EXPECT_EQ(finding.picture.width, 256u);
        EXPECT_EQ(finding.picture.height, 240u);
        EXPECT_EQ(finding.picture.pixels.size(), 256u * 240u);
    }
    EXPECT_EQ(file.PictureOf("Quick/Slot 3.bst").source, PictureSource::None);
    ASSERT_TRUE(file.Open("/s/game.bsz", "Slot 2").ok);
    // After opening Slot 2 and closing, Picture still gives that state's 240-row picture.
    file.Close();
    EXPECT_EQ(file.Picture().picture.height, 240u);
}

TEST(StatePictureTest, RetroArchsPictureLiesBesideTheState) {
    testing::MemoryFileSystem files;
    Picture picture{2, 1, {0x123456, 0xABCDEF}};
    Bytes zsnes = testing::ZsnesStart();
    // The state is a ZSNES start padded to 0x40000 bytes, and its picture is found in the file
    // named after it plus .png.
    zsnes.resize(0x40000);
    files.files["/s/game.state1"] = zsnes;
    files.files["/s/game.state1.png"] = EncodePng(picture);
    SaveStateFile file(files);
    ASSERT_TRUE(file.Open("/s/game.state1").ok);
    file.CloseAsOnDisk();
    const PictureFinding beside = file.Picture();
    EXPECT_EQ(beside.source, PictureSource::BesideFile);
    EXPECT_EQ(beside.file, "/s/game.state1.png");
    EXPECT_EQ(beside.picture.pixels, (std::vector<uint32_t>{0x123456, 0xABCDEF}));

    // Byte 20 lies in the IHDR data, which starts at 16, after the signature, length and type.
    files.files["/s/game.state1.png"][20] ^= 1;  // inside the header: its CRC fails
    EXPECT_EQ(PictureBesideState("/s/game.state1", files).problem,
              "The picture beside this state is damaged: a part of it fails its checksum.");
    // A state with no PNG beside it gives no source rather than a problem.
    EXPECT_EQ(PictureBesideState("/s/other.state", files).source, PictureSource::None);
}

}  // namespace
}  // namespace quorvane
