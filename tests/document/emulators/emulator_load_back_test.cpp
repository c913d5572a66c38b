#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "document/emulators/emulator_layouts.h"
#include "document/emulators/state_editor.h"
#include "support/state_containers.h"
#include "support/temp_folder.h"
#include "support/test_rom.h"

namespace quorvane {
namespace {

using namespace testing;

// A fixture, the script that has its emulator load a state and save the next one
// (with the arguments before the state's path), the programs that needs, and where
// the work RAM lies in the emulator's states.
struct LoadBack {
    std::string_view name;
    std::string_view file;
    std::string_view script;
    std::string_view arguments;
    std::vector<std::string_view> programs;
    std::function<size_t(const Bytes& content)> ramAt;
};

void PrintTo(const LoadBack& loadBack, std::ostream* out) {
    *out << loadBack.file;
}

const std::vector<std::string_view> kMednafen = {"mednafen", "Xvfb", "xdotool"};

const LoadBack kLoadBacks[] = {
    {"MednafenSnesGzip", "mednafen-snes.mc0", "mednafen-load-back.sh", "snes", kMednafen,
     MednafenWorkRamAt},
    {"MednafenSnesPlain", "mednafen-snes-plain.mc0", "mednafen-load-back.sh", "snes", kMednafen,
     MednafenWorkRamAt},
    {"MednafenSnesFaustGzip", "mednafen-snes_faust.mc0", "mednafen-load-back.sh", "snes_faust",
     kMednafen, MednafenWorkRamAt},
    {"MednafenSnesFaustPlain", "mednafen-snes_faust-plain.mc0", "mednafen-load-back.sh",
     "snes_faust", kMednafen, MednafenWorkRamAt},
    {"Ares", "ares.bs1", "ares-load-back.sh", "", {"ares", "Xvfb", "xdotool"}, AresWorkRamAt},
};

bool Runnable(std::string_view program) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(std::string(path ? path : "") + ":/usr/bin:/usr/games");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (!folder.empty() && access((folder + "/" + std::string(program)).c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

Bytes WorkRamOf(const Bytes& content, size_t at) {
    return Bytes(content.begin() + static_cast<long>(at),
                 content.begin() + static_cast<long>(at + kRamSize));
}

class EmulatorLoadsBack : public ::testing::TestWithParam<LoadBack> {};

// The emulator, under an X server of the test's own, loads the state the editor
// saved with its load-state key and saves what it then runs to another slot: that
// state's work RAM is the fixture's with the edit, and no other byte of it changed.
TEST_P(EmulatorLoadsBack, TheEditIsInTheWorkRamOfItsNextState) {
    const LoadBack& loadBack = GetParam();
    for (std::string_view program : loadBack.programs) {
        if (!Runnable(program)) {
            GTEST_SKIP() << program << " is missing: scripts/install-dependencies.sh tests "
                         << "installs mednafen, ares, Xvfb and xdotool";
        }
    }
    const Bytes original = ReadFile(QUORVANE_EMULATOR_FIXTURES "/" + std::string(loadBack.file));
    const Bytes content = Decompress(original);

    TempFolder folder;
    const std::string rom = folder.File("quorvane-test.sfc");
    const std::string edited = folder.File(std::string(loadBack.file));
    const std::string next = folder.File("next-state");
    const std::string log = folder.File("load-back.log");
    WriteFile(rom, TestRom());
    WriteFile(edited, original);
    {
        StateEditor editor(edited);
        ASSERT_EQ(editor.OpenFailure(), "");
        MakeTestEdits(editor);
        ASSERT_TRUE(editor.Save());
    }

    // Every wait in the script is bounded; `timeout` bounds the whole of it too. An
    // emulator that misses a key, or starts too slowly on a busy machine, runs the
    // ROM afresh: the run is tried again, within the test's time limit, and a state
    // it cannot load fails every run.
    const std::string command = "timeout -k 5 30 bash '" QUORVANE_EMULATOR_SCRIPTS "/" +
                                std::string(loadBack.script) + "' '" + rom + "' " +
                                std::string(loadBack.arguments) + " '" + edited + "' '" + next +
                                "' >'" + log + "' 2>&1";
    const Bytes expected = WithTestEdits(WorkRamOf(content, loadBack.ramAt(content)), 0);
    std::vector<size_t> differences;
    std::string failure = "never run";
    for (int run = 0; run < 3 && !failure.empty(); ++run) {
        const int status = std::system(command.c_str());
        const Bytes output = ReadFile(log);
        if (status != 0) {
            failure = "exit status " + std::to_string(status) + ": " +
                      std::string(output.begin(), output.end());
            continue;
        }
        const Bytes nextContent = Decompress(ReadFile(next));
        differences = Differences(expected, WorkRamOf(nextContent, loadBack.ramAt(nextContent)));
        failure = differences.empty() ? "" : "the edit is not in the next state";
    }
    EXPECT_EQ(failure, "");
    EXPECT_EQ(differences, std::vector<size_t>{});
}

std::string LoadBackName(const ::testing::TestParamInfo<LoadBack>& info) {
    return std::string(info.param.name);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, EmulatorLoadsBack, ::testing::ValuesIn(kLoadBacks),
                         LoadBackName);

}  // namespace
}  // namespace quorvane
