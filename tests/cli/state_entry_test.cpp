// The terminal's program on a file of several states (the bsnes program's .bsz):
// --entry names the state, as the window's list names it or by its path.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/state_command.h"
#include "support/state_archives.h"
#include "support/temp_folder.h"

namespace quorvane {
namespace {

using namespace testing;

constexpr size_t kMissiles = 0x15D9 - kRamInOriginal;

ZipEntry Slot(const std::string& path, uint8_t missiles, int day) {
    Bytes ram(kRamSize, 0);
    ram[kMissiles] = missiles;
    return ZipEntry{path, SlotOf(ram), DosTime(9, 5, 0), DosDate(2026, 11, day)};
}

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

class StateEntry : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteFile(path,
                  ZipArchive({Slot("Quick/Slot 1.bst", 10, 3), Slot("Quick/Slot 2.bst", 20, 5),
                              Slot("Managed/Boss.bst", 30, 4)}));
    }

    Outcome Command(const std::vector<std::string>& arguments) {
        std::ostringstream out;
        std::ostringstream err;
        const int status = RunStateCommand(arguments, out, err, folder.File("backups"));
        return Outcome{status, out.str(), err.str()};
    }

    // The line of `field` in what show printed.
    static std::string Line(const std::string& out, const std::string& field) {
        const size_t at = out.find("\n" + field + ": ");
        return at == std::string::npos ? std::string()
                                       : out.substr(at + 1, out.find('\n', at + 1) - at - 1);
    }

    TempFolder folder;
    std::string path = folder.File("game.bsz");
};

TEST_F(StateEntry, WithoutEntryAFileOfSeveralStatesIsRefusedWithTheirNames) {
    const Bytes before = ReadFile(path);
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"show", path}, {"set", path, "Missiles=5"}}) {
        const Outcome run = Command(arguments);
        EXPECT_EQ(run.status, kFailed);
        EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1),
                  "quorvane-state: " + path +
                      ": This file holds several states; name one with --entry NAME: \"Slot 2\" "
                      "(Saved 2026-11-05 09:05), \"Boss\" (Saved 2026-11-04 09:05), \"Slot 1\" "
                      "(Saved 2026-11-03 09:05).\n");
    }
    EXPECT_EQ(ReadFile(path), before);
}

TEST_F(StateEntry, ShowSetAndDiffReadTheStateEntryNames) {
    const Outcome shown = Command({"show", "--entry", "Slot 1", path});
    EXPECT_EQ(shown.status, kSucceeded) << shown.err;
    EXPECT_EQ(Line(shown.out, "Missiles"), "Missiles: 10");
    EXPECT_EQ(Line("\n" + shown.out, "State"),
              "State: a bsnes v115 state, in the bsnes program's file (.bst), as \"Slot 1\" in "
              "the bsnes program's archive of states (.bsz)");

    const std::vector<ZipPart> before = ZipParts(ReadFile(path));
    const Outcome set = Command({"set", "--entry", "Quick/Slot 2.bst", path, "Missiles=55"});
    EXPECT_EQ(set.status, kSucceeded) << set.err;
    const std::vector<ZipPart> after = ZipParts(ReadFile(path));
    EXPECT_EQ(after[0].local, before[0].local);
    EXPECT_EQ(after[2].local, before[2].local);
    EXPECT_EQ(RamOfSlot(after[1].data)[kMissiles], 55);
    EXPECT_EQ(after[1].crc, Crc32(after[1].data));

    const Outcome diff = Command({"diff", "--entry", "slot 1", path, "--entry", "Slot 2", path});
    EXPECT_EQ(diff.status, kFailed);
    EXPECT_EQ(diff.out, "Missiles: 10 | 55\n");
    const Outcome same = Command({"diff", "--entry", "Boss", path, path + "x"});
    EXPECT_EQ(same.status, kMisused) << "the second file is missing";
}

TEST_F(StateEntry, AStateThatIsNotThereOrNoNameChangesNothing) {
    const Bytes before = ReadFile(path);
    const Outcome missing = Command({"set", "--entry", "Slot 7", path, "Missiles=5"});
    EXPECT_EQ(missing.status, kFailed);
    EXPECT_NE(missing.err.find("This ZIP archive holds no state named \"Slot 7\". It holds: "
                               "Slot 2, Boss, Slot 1."),
              std::string::npos)
        << missing.err;
    const Outcome noName = Command({"show", path, "--entry"});
    EXPECT_EQ(noName.status, kMisused);
    EXPECT_EQ(noName.err,
              "quorvane-state: --entry takes the name of a state (see quorvane-state --help)\n");
    EXPECT_EQ(ReadFile(path), before);
}

}  // namespace
}  // namespace quorvane
