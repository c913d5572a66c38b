#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "document/emulators/core_fixtures.h"
#include "document/emulators/libretro_core.h"
#include "document/emulators/state_editor.h"
#include "support/state_archives.h"
#include "support/state_containers.h"
#include "support/temp_folder.h"
#include "support/test_rom.h"

namespace quorvane {
namespace {

using namespace testing;

// Frames enough for the ROM's code to run to its loop, and for a loaded state to run.
constexpr int kCoreFrames = 10;

// The cores that the emulators' repositories build are not Debian's: the folder they
// were built into is named by QUORVANE_EMULATORS. Empty where the core is not there,
// with the reason in `missing`.
std::string CoreLibrary(std::string_view library, std::string& missing) {
    const char* folder = std::getenv("QUORVANE_EMULATORS");
    if (folder == nullptr || *folder == '\0') {
        missing = std::string(library) +
                  " did not run: QUORVANE_EMULATORS names no folder of "
                  "emulators";
        return {};
    }
    const std::string path = std::string(folder) + "/" + std::string(library);
    if (!std::filesystem::exists(path)) {
        missing = std::string(library) + " did not run: it is not in " + folder;
        return {};
    }
    return path;
}

Bytes CoreWorkRamOf(const Bytes& core, size_t at) {
    return Bytes(core.begin() + static_cast<long>(at),
                 core.begin() + static_cast<long>(at + kRamSize));
}

// The core runs the ROM, loads `core`, runs on and saves its next state: that
// state's work RAM is `expected`.
void ExpectLoadsBack(const std::string& library, const Bytes& rom, const Bytes& core,
                     size_t coreRamAt, const Bytes& expected) {
    TempFolder folder;
    // bsnes v115's core reads the cartridge from its file, whatever bytes it is handed.
    const std::string romFile = folder.File("quorvane-test.sfc");
    WriteFile(romFile, rom);
    LibretroCore emulator(library, folder.Path().string());
    ASSERT_TRUE(emulator.LoadGame(rom, romFile)) << emulator.Error();
    emulator.Run(kCoreFrames);
    ASSERT_TRUE(emulator.Unserialize(core)) << "the core refuses the saved state";
    emulator.Run(kCoreFrames);
    const Bytes next = emulator.Serialize();
    ASSERT_EQ(emulator.Error(), "");
    ASSERT_EQ(next.size(), core.size());
    EXPECT_EQ(Differences(expected, CoreWorkRamOf(next, coreRamAt)), std::vector<size_t>{});
}

class CoreLoadsBack : public ::testing::TestWithParam<CoreFixture> {};

// The core loads the state the editor saved, bare, out of RetroArch's containers as
// RetroArch hands it over, or decoded from the bsnes program's file as the program
// decodes it, and its next state holds the fixture's work RAM with the edit.
TEST_P(CoreLoadsBack, TheEditIsInTheWorkRamOfItsNextState) {
    const CoreFixture& fixture = GetParam();
    std::string missing;
    const std::string library = CoreLibrary(fixture.library, missing);
    if (library.empty()) {
        GTEST_SKIP() << missing;
    }
    const Bytes original = CoreFixtureState(fixture);
    TempFolder folder;
    const std::string edited = folder.File(CoreFixtureName(fixture));
    WriteFile(edited, original);
    {
        StateEditor editor(edited);
        ASSERT_EQ(editor.OpenFailure(), "");
        MakeTestEdits(editor);
        ASSERT_TRUE(editor.Save());
    }
    const Bytes core = CoreStateIn(Decompress(ReadFile(edited)));
    const Bytes expected =
        WithTestEdits(CoreWorkRamOf(CoreStateIn(Decompress(original)), fixture.coreRamAt), 0);
    ExpectLoadsBack(library, CoreFixtureRom(fixture), core, fixture.coreRamAt, expected);
}

std::vector<CoreFixture> RunnableHere() {
    std::vector<CoreFixture> fixtures;
    for (const CoreFixture& fixture : kCoreFixtures) {
        if (!fixture.library.empty()) {
            fixtures.push_back(fixture);
        }
    }
    return fixtures;
}

std::string CoreLoadBackName(const ::testing::TestParamInfo<CoreFixture>& info) {
    return std::string(info.param.name);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, CoreLoadsBack, ::testing::ValuesIn(RunnableHere()),
                         CoreLoadBackName);

// The state the editor saved into the bsnes program's archive loads into the bsnes
// core, as the program loads its slot.
TEST(BsnesProgramArchiveLoadsBack, TheEditedSlotLoadsIntoTheBsnesCore) {
    std::string missing;
    const std::string library = CoreLibrary("bsnes_libretro.so", missing);
    if (library.empty()) {
        GTEST_SKIP() << missing;
    }
    const Bytes original = ReadFile(QUORVANE_EMULATOR_FIXTURES "/bsnes-program.bsz");
    TempFolder folder;
    const std::string path = folder.File("quorvane-test.bsz");
    WriteFile(path, original);
    {
        StateEditor editor(path, 0);
        ASSERT_EQ(editor.OpenFailure(), "");
        MakeTestEdits(editor);
        ASSERT_TRUE(editor.Save());
    }
    const Bytes core = RunLengthDecode(ZipParts(ReadFile(path)).at(1).data, 12);
    const Bytes unedited = RunLengthDecode(ZipParts(original).at(1).data, 12);
    ExpectLoadsBack(library, TestRom(), core, 0x2284,
                    WithTestEdits(CoreWorkRamOf(unedited, 0x2284), 0));
}

}  // namespace
}  // namespace quorvane
