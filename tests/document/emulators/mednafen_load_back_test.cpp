/*
 * Checks, for each mednafen SNES fixture, that mednafen itself loads a state the editor has edited
 * and keeps the edit. The test edits a copy of the fixture through StateEditor and runs a shell
 * script that drives mednafen to load that copy and save a new state. It then compares the new
 * state's work RAM with the fixture's work RAM plus the known test edits. kLoadBacks gives one
 * test case per fixture, named by CaseName. The test skips when mednafen, Xvfb or xdotool cannot
 * be found.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

#include "document/emulators/mednafen_layout.h"
#include "document/emulators/state_editor.h"
#include "support/state_containers.h"
#include "support/temp_folder.h"
#include "support/test_rom.h"

namespace quorvane {
namespace {

using namespace testing;

// A mednafen fixture and the module that saved it.
struct LoadBack {
    // The case's name as gtest shows it, returned by CaseName, so it may hold only letters, digits
    // and underscores.
    std::string_view name;
    // The fixture's file name under QUORVANE_EMULATOR_FIXTURES; the edited copy in the temp folder
    // keeps the same name.
    std::string_view file;
    // Passed to the script as its second argument, between the ROM and the edited state.
    std::string_view module;
};

// Makes gtest name a failing parameter by its fixture file instead of printing the struct's bytes.
void PrintTo(const LoadBack& loadBack, std::ostream* out) {
    *out << loadBack.file;
}

// Two modules, each with a gzip and a plain fixture going by the names; the test reads both forms
// through the same Decompress call.
constexpr LoadBack kLoadBacks[] = {
    {"SnesGzip", "mednafen-snes.mc0", "snes"},
    {"SnesPlain", "mednafen-snes-plain.mc0", "snes"},
    {"SnesFaustGzip", "mednafen-snes_faust.mc0", "snes_faust"},
    {"SnesFaustPlain", "mednafen-snes_faust-plain.mc0", "snes_faust"},
};

// Whether `program` is an executable in some folder of PATH or in /usr/bin or /usr/games, which
// are searched after PATH even when it is unset. Empty entries, such as the one an unset PATH
// leaves, are skipped rather than taken as the current folder.
bool Runnable(const std::string& program) {
    std::istringstream path(std::string(std::getenv("PATH") ? std::getenv("PATH") : "") +
                            ":/usr/bin:/usr/games");
    for (std::string folder; std::getline(path, folder, ':');) {
        if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

class MednafenLoadsBack : public ::testing::TestWithParam<LoadBack> {};

// mednafen, under an X server of the test's own, loads the state the editor saved
// with F7 and saves what it then runs to another slot with F5: that state's work RAM
// is the fixture's with the edit, and nothing else changed.
TEST_P(MednafenLoadsBack, TheEditIsInTheWorkRamOfItsNextState) {
    // The test skips at the first missing program, so the message names only that one.
    for (const char* program : {"mednafen", "Xvfb", "xdotool"}) {
        if (!Runnable(program)) {
            GTEST_SKIP() << program << " is missing: the packages mednafen, xvfb and xdotool "
                         << "have them (scripts/install-dependencies.sh tests installs them)";
        }
    }
    const LoadBack& loadBack = GetParam();
    // The stored bytes are copied unchanged for the editor to edit; their decompressed form gives
    // the work RAM the result is compared against.
    const Bytes original = ReadFile(QUORVANE_EMULATOR_FIXTURES "/" + std::string(loadBack.file));
    const Bytes content = Decompress(original);
    const size_t ramAt = MednafenWorkRamAt(content);

    TempFolder folder;
    const std::string rom = folder.File("quorvane-test.sfc");
    const std::string edited = folder.File(std::string(loadBack.file));
    // The script saves mednafen's next state here, and it is decompressed like the fixture.
    const std::string next = folder.File("next.mc1");
    const std::string log = folder.File("load-back.log");
    WriteFile(rom, TestRom());
    WriteFile(edited, original);
    {
        // Scoped so the editor is destroyed before the script reads the file it saved.
        StateEditor editor(edited);
        ASSERT_EQ(editor.OpenFailure(), "");
        MakeTestEdits(editor);
        ASSERT_TRUE(editor.Save());
    }

    // Every wait in the script is bounded; `timeout` bounds the whole of it too.
    const std::string command = "timeout -k 5 45 bash '" QUORVANE_EMULATOR_SCRIPTS
                                "/mednafen-load-back.sh' '" +
                                rom + "' " + std::string(loadBack.module) + " '" + edited + "' '" +
                                next + "' >'" + log + "' 2>&1";
    // A status of 0 means the script exited with 0 within the timeout; the log is read before the
    // assert so a failure prints mednafen's output.
    const int status = std::system(command.c_str());
    const Bytes output = ReadFile(log);
    ASSERT_EQ(status, 0) << std::string(output.begin(), output.end());

    const Bytes nextContent = Decompress(ReadFile(next));
    const size_t nextRamAt = MednafenWorkRamAt(nextContent);
    // Exactly kRamSize bytes from the work RAM offset found in the new state.
    const Bytes ram(nextContent.begin() + nextRamAt, nextContent.begin() + nextRamAt + kRamSize);
    const Bytes editedRam =
        WithTestEdits(Bytes(content.begin() + ramAt, content.begin() + ramAt + kRamSize), 0);
    EXPECT_EQ(Differences(editedRam, ram), std::vector<size_t>{});
}

std::string CaseName(const ::testing::TestParamInfo<LoadBack>& info) {
    return std::string(info.param.name);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, MednafenLoadsBack, ::testing::ValuesIn(kLoadBacks), CaseName);

}  // namespace
}  // namespace quorvane
