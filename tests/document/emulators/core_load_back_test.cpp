#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "document/emulators/core_fixtures.h"
#include "document/emulators/libretro_core.h"
#include "document/emulators/state_editor.h"
#include "support/state_containers.h"
#include "support/temp_folder.h"
#include "support/test_rom.h"

namespace quorvane {
namespace {

using namespace testing;

// Frames enough for the ROM's code to run to its loop, and for a loaded state to run.
constexpr int kFrames = 10;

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

Bytes WorkRamOf(const Bytes& core, size_t at) {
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
    emulator.Run(kFrames);
    ASSERT_TRUE(emulator.Unserialize(core)) << "the core refuses the saved state";
    emulator.Run(kFrames);
    const Bytes next = emulator.Serialize();
    ASSERT_EQ(emulator.Error(), "");
    ASSERT_EQ(next.size(), core.size());
    EXPECT_EQ(Differences(expected, WorkRamOf(next, coreRamAt)), std::vector<size_t>{});
}

class CoreLoadsBack : public ::testing::TestWithParam<CoreFixture> {};

// The core loads the state the editor saved, bare or out of RetroArch's containers
// as RetroArch hands it over, and its next state holds the fixture's work RAM with
// the edit.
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
        WithTestEdits(WorkRamOf(CoreStateIn(Decompress(original)), fixture.coreRamAt), 0);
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

std::string CaseName(const ::testing::TestParamInfo<CoreFixture>& info) {
    return std::string(info.param.name);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, CoreLoadsBack, ::testing::ValuesIn(RunnableHere()), CaseName);

// The bsnes program's own files hold the same core state as the bsnes core's: a
// file of the program, made around the core's fixture, is edited, and the core
// loads the state it holds. Each row makes the file and takes the state out again.
struct ProgramFile {
    std::string_view name;
    std::string_view file;
    std::function<Bytes(const Bytes& core)> make;
    std::function<Bytes(const Bytes& file)> state;
};

void PrintTo(const ProgramFile& programFile, std::ostream* out) {
    *out << programFile.file;
}

const ProgramFile kProgramFiles[] = {
    {"Bst", "quorvane-test.bst", [](const Bytes& core) { return BstFile(core); },
     [](const Bytes& file) { return RunLengthDecode(file, 12); }},
};

class BsnesProgramFileLoadsBack : public ::testing::TestWithParam<ProgramFile> {};

TEST_P(BsnesProgramFileLoadsBack, TheBsnesCoreLoadsTheEditedState) {
    const ProgramFile& programFile = GetParam();
    std::string missing;
    const std::string library = CoreLibrary("bsnes_libretro.so", missing);
    if (library.empty()) {
        GTEST_SKIP() << missing;
    }
    const CoreFixture& bare = kCoreFixtures[0];
    ASSERT_EQ(bare.name, "Bsnes115Bare");
    const Bytes core = CoreFixtureState(bare);
    TempFolder folder;
    const std::string edited = folder.File(std::string(programFile.file));
    WriteFile(edited, programFile.make(core));
    {
        StateEditor editor(edited);
        ASSERT_EQ(editor.OpenFailure(), "");
        ExpectShowsTestRom(editor);
        MakeTestEdits(editor);
        ASSERT_TRUE(editor.Save());
    }
    const Bytes saved = programFile.state(ReadFile(edited));
    EXPECT_EQ(Differences(WithTestEdits(core, bare.coreRamAt), saved), std::vector<size_t>{});
    ExpectLoadsBack(library, TestRom(), saved, bare.coreRamAt,
                    WithTestEdits(WorkRamOf(core, bare.coreRamAt), 0));
}

std::string ProgramFileName(const ::testing::TestParamInfo<ProgramFile>& info) {
    return std::string(info.param.name);
}

INSTANTIATE_TEST_SUITE_P(Files, BsnesProgramFileLoadsBack, ::testing::ValuesIn(kProgramFiles),
                         ProgramFileName);

}  // namespace
}  // namespace quorvane
