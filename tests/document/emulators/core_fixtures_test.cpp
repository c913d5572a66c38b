#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/emulators/core_fixtures.h"
#include "document/emulators/state_editor.h"
#include "support/state_archives.h"
#include "support/state_containers.h"
#include "support/temp_folder.h"
#include "support/test_rom.h"

namespace quorvane {
namespace {

using namespace testing;

class CoreFixtureTest : public ::testing::TestWithParam<CoreFixture> {};

// The editor reads what the ROM wrote; a save without edits gives back the file byte
// for byte; an edit changes its bytes of the work RAM and nothing else, and the file
// keeps its form: its size, RetroArch's compression with its header, or the bsnes
// program's header and preview.
TEST_P(CoreFixtureTest, OpensWithTheRomsValuesAndSavesTheEditAlone) {
    const CoreFixture& fixture = GetParam();
    const Bytes original = CoreFixtureState(fixture);
    ASSERT_FALSE(original.empty()) << fixture.file;
    const Bytes content = Decompress(original);
    for (const RomWrite& write : TestRomWrites()) {
        ASSERT_EQ(content.at(fixture.ramAt + write.address), write.value)
            << "the fixture is no state of the running ROM";
    }

    TempFolder folder;
    const std::string edited = folder.File(CoreFixtureName(fixture));
    const std::string unedited = folder.File("unedited-" + CoreFixtureName(fixture));
    SaveEditedAndUnedited(edited, unedited, original);
    EXPECT_EQ(Differences(original, ReadFile(unedited)), std::vector<size_t>{});

    const Bytes saved = ReadFile(edited);
    EXPECT_EQ(Differences(WithTestEdits(content, fixture.ramAt), Decompress(saved)),
              std::vector<size_t>{});
    if (original == content) {
        EXPECT_EQ(saved.size(), original.size());
    } else if (fixture.extension == ".bst") {
        // The signature and the preview's length, then the preview after the state's
        // code, kept as the bsnes program wrote them.
        ASSERT_GE(saved.size(), size_t{12});
        EXPECT_EQ(Bytes(saved.begin(), saved.begin() + 4),
                  Bytes(original.begin(), original.begin() + 4));
        EXPECT_EQ(ReadLittle(saved, 8, 4), ReadLittle(original, 8, 4));
        const size_t preview = ReadLittle(original, 8, 4);
        EXPECT_EQ(saved.size(), 12 + ReadLittle(saved, 4, 4) + preview);
        EXPECT_EQ(Bytes(saved.end() - static_cast<long>(preview), saved.end()),
                  Bytes(original.end() - static_cast<long>(preview), original.end()));
    } else {
        // RZIP: its magic, version, chunk size and total size, as RetroArch wrote them.
        constexpr long kRzipHeader = 20;
        ASSERT_GT(saved.size(), size_t{kRzipHeader});
        EXPECT_EQ(Bytes(saved.begin(), saved.begin() + kRzipHeader),
                  Bytes(original.begin(), original.begin() + kRzipHeader));
    }
}

std::string CoreFixtureName(const ::testing::TestParamInfo<CoreFixture>& info) {
    return std::string(info.param.name);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, CoreFixtureTest, ::testing::ValuesIn(kCoreFixtures),
                         CoreFixtureName);

// The states that both Snes9x 2005 builds wrote on both processors hold what the
// editor checks of their layout: bare, under a name RetroArch gives states, each is
// read, and the kind says what told it.
TEST(Snes9x2005Fixtures, EachIsToldByItsSizeNameAndLayout) {
    int read = 0;
    for (const CoreFixture& fixture : kCoreFixtures) {
        if (!fixture.name.starts_with("Snes9x2005")) {
            continue;
        }
        SCOPED_TRACE(fixture.file);
        const Bytes state = CoreFixtureState(fixture);
        StateContainer container;
        ASSERT_TRUE(container.Unwrap(state, StateFileName::RetroArchState).ok);
        EXPECT_EQ(container.Kind(),
                  "a Snes9x 2005 core state, recognised by its size, its name and its layout");
        const auto ramAt = state.begin() + static_cast<long>(fixture.ramAt);
        EXPECT_EQ(Bytes(container.WorkRam().begin(), container.WorkRam().end()),
                  Bytes(ramAt, ramAt + static_cast<long>(kRamSize)));
        ++read;
    }
    EXPECT_EQ(read, 4);
}

// The bsnes program's archive of two slots: the first row, the newest state (Slot 2),
// is edited; its entry decodes to the state with the edit alone, and Slot 1 stays as
// the program wrote it, header and all.
TEST(BsnesProgramArchive, SavesTheEditInTheChosenSlotAlone) {
    const Bytes original = ReadFile(QUORVANE_EMULATOR_FIXTURES "/bsnes-program.bsz");
    const std::vector<ZipPart> parts = ZipParts(original);
    ASSERT_EQ(parts.size(), 2u);
    ASSERT_EQ(parts[1].name, "Quick/Slot 2.bst");
    const Bytes slot2 = RunLengthDecode(parts[1].data, 12);
    for (const RomWrite& write : TestRomWrites()) {
        ASSERT_EQ(slot2.at(0x2284 + write.address), write.value);
    }

    TempFolder folder;
    const std::string path = folder.File("quorvane-test.bsz");
    WriteFile(path, original);
    {
        StateEditor editor(path, 0);
        ASSERT_EQ(editor.OpenFailure(), "");
        ExpectShowsTestRom(editor);
        MakeTestEdits(editor);
        ASSERT_TRUE(editor.Save());
    }
    const std::vector<ZipPart> saved = ZipParts(ReadFile(path));
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].name, parts[0].name);
    EXPECT_EQ(saved[0].local, parts[0].local);
    EXPECT_EQ(saved[1].name, parts[1].name);
    EXPECT_EQ(Differences(WithTestEdits(slot2, 0x2284), RunLengthDecode(saved[1].data, 12)),
              std::vector<size_t>{});
}

}  // namespace
}  // namespace quorvane
