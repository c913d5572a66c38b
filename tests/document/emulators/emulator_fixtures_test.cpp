#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "document/emulators/emulator_layouts.h"
#include "document/emulators/state_editor.h"
#include "support/state_containers.h"
#include "support/temp_folder.h"
#include "support/test_rom.h"

namespace quorvane {
namespace {

using namespace testing;

// A state that a desktop emulator saved of the test ROM with its save-state key
// (fixtures/README.md says how), and where its work RAM lies once uncompressed.
struct Fixture {
    std::string_view name;
    std::string_view file;
    bool gzip;
    std::function<size_t(const Bytes& content)> ramAt;
};

void PrintTo(const Fixture& fixture, std::ostream* out) {
    *out << fixture.file;
}

const Fixture kFixtures[] = {
    {"MednafenSnesGzip", "mednafen-snes.mc0", true, MednafenWorkRamAt},
    {"MednafenSnesPlain", "mednafen-snes-plain.mc0", false, MednafenWorkRamAt},
    {"MednafenSnesFaustGzip", "mednafen-snes_faust.mc0", true, MednafenWorkRamAt},
    {"MednafenSnesFaustPlain", "mednafen-snes_faust-plain.mc0", false, MednafenWorkRamAt},
    {"Ares", "ares.bs1", false, AresWorkRamAt},
};

class EmulatorFixture : public ::testing::TestWithParam<Fixture> {};

// The editor reads what the ROM wrote; a save without edits gives back the file
// byte for byte, compression included; an edit changes its bytes of the work RAM
// and nothing else: mednafen's sections and entries keep their sizes, and a gzip
// file is compressed as mednafen compresses, with a trailer that fits.
TEST_P(EmulatorFixture, OpensWithTheRomsValuesAndSavesTheEditAlone) {
    const Fixture& fixture = GetParam();
    const Bytes original = ReadFile(QUORVANE_EMULATOR_FIXTURES "/" + std::string(fixture.file));
    ASSERT_FALSE(original.empty()) << fixture.file;
    const Bytes content = Decompress(original);
    const size_t ramAt = fixture.ramAt(content);
    for (const RomWrite& write : TestRomWrites()) {
        ASSERT_EQ(content.at(ramAt + write.address), write.value) << "the fixture is no state "
                                                                     "of the running ROM";
    }

    TempFolder folder;
    const std::string edited = folder.File(std::string(fixture.file));
    const std::string unedited = folder.File("unedited-" + std::string(fixture.file));
    SaveEditedAndUnedited(edited, unedited, original);
    EXPECT_EQ(Differences(original, ReadFile(unedited)), std::vector<size_t>{});

    const Bytes saved = ReadFile(edited);
    const Bytes savedContent = Decompress(saved);
    const Bytes expected = WithTestEdits(content, ramAt);
    EXPECT_EQ(Differences(expected, savedContent), std::vector<size_t>{});
    if (fixture.file.starts_with("mednafen")) {
        EXPECT_EQ(MednafenLayout(savedContent), MednafenLayout(content));
    }
    if (fixture.gzip) {
        ASSERT_GT(saved.size(), 18u);
        const uLong crc = crc32(0, savedContent.data(), static_cast<uInt>(savedContent.size()));
        EXPECT_EQ(ReadLittle(saved, saved.size() - 8, 4), crc);
        EXPECT_EQ(ReadLittle(saved, saved.size() - 4, 4), savedContent.size());
        // mednafen's header; the deflate stream is libdeflate's rather than zlib's.
        const Bytes written = MednafenGzip(expected);
        constexpr long kGzipHeader = 10;
        EXPECT_EQ(Bytes(saved.begin(), saved.begin() + kGzipHeader),
                  Bytes(written.begin(), written.begin() + kGzipHeader));
    } else {
        EXPECT_EQ(saved.size(), original.size());
    }
}

std::string FixtureName(const ::testing::TestParamInfo<Fixture>& info) {
    return std::string(info.param.name);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, EmulatorFixture, ::testing::ValuesIn(kFixtures), FixtureName);

}  // namespace
}  // namespace quorvane
