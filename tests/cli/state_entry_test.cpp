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

// Index into the RAM buffer that Slot fills, found by taking kRamInOriginal off the raw address;
// the same index is read back through RamOfSlot and shown as "Ammo > Missiles".
constexpr size_t kArchivedMissiles = 0x15D9 - kRamInOriginal;

// All entries carry the same time, 09:05:00, and differ only in their day, so "Saved" order
// follows `day`: in SetUp, Slot 2 (day 5) is newest, then Boss (4), then Slot 1 (3).
ZipEntry Slot(const std::string& path, uint8_t missiles, int day) {
    Bytes ram(kRamSize, 0);
    ram[kArchivedMissiles] = missiles;
    return ZipEntry{path, SlotOf(ram), DosTime(9, 5, 0), DosDate(2026, 11, day)};
}

struct EntryOutcome {
    int status;
    std::string out;
    std::string err;
};

// Each test starts from an archive of three states whose window names are the file names without
// folder or ".bst", so "Quick/Slot 1.bst" is listed as "Slot 1".
class StateEntry : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteFile(path,
                  ZipArchive({Slot("Quick/Slot 1.bst", 10, 3), Slot("Quick/Slot 2.bst", 20, 5),
                              Slot("Managed/Boss.bst", 30, 4)}));
    }

    EntryOutcome Command(const std::vector<std::string>& arguments) {
        std::ostringstream out;
        std::ostringstream err;
        // The backups folder is handed to every run, so a command that saves can put its backups
        // there instead of beside the archive.
        const int status = RunStateCommand(arguments, out, err, folder.File("backups"));
        return EntryOutcome{status, out.str(), err.str()};
    }

    // The line of `field` in what show printed.
    static std::string Line(const std::string& out, const std::string& field) {
        // The search needs a newline before the field, so a field on the very first line is never
        // found; callers prepend "\n" for that case. The result runs from the field's name up to,
        // not including, the next newline, or to the end when none follows; it is empty when the
        // field is absent.
        const size_t at = out.find("\n" + field + ": ");
        return at == std::string::npos ? std::string()
                                       : out.substr(at + 1, out.find('\n', at + 1) - at - 1);
    }

    TempFolder folder;
    std::string path = folder.File("game.bsz");
};

// Both a read and a write must stop before touching the archive; only the first line of err is
// compared, and the states are listed newest first (day 5, 4, 3).
TEST_F(StateEntry, WithoutEntryAFileOfSeveralStatesIsRefusedWithTheirNames) {
    const Bytes before = ReadFile(path);
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"show", path}, {"set", path, "Missiles=5"}}) {
        const EntryOutcome run = Command(arguments);
        EXPECT_EQ(run.status, kFailed);
        EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1),
                  "quorvane-state: " + path +
                      ": This file holds several states; name one with --entry NAME: \"Slot 2\" "
                      "(Saved 2026-11-05 09:05:00), \"Boss\" (Saved 2026-11-04 09:05:00), "
                      "\"Slot 1\" (Saved 2026-11-03 09:05:00).\n");
    }
    EXPECT_EQ(ReadFile(path), before);
}

TEST_F(StateEntry, ShowSetAndDiffReadTheStateEntryNames) {
    const EntryOutcome shown = Command({"show", "--entry", "Slot 1", path});
    EXPECT_EQ(shown.status, kSucceeded) << shown.err;
    EXPECT_EQ(Line(shown.out, "Ammo > Missiles"), "Ammo > Missiles: 10");
    EXPECT_EQ(Line("\n" + shown.out, "State"),
              "State: a bsnes v115 state, in the bsnes program's file (.bst), as \"Slot 1\" "
              "(Quick/Slot 1.bst) in the bsnes program's archive of states (.bsz)");

    // The write must leave the other two entries byte for byte, compared by their local headers,
    // and give the changed entry a CRC that matches its new data.
    const std::vector<ZipPart> before = ZipParts(ReadFile(path));
    const EntryOutcome set = Command({"set", "--entry", "Quick/Slot 2.bst", path, "Missiles=55"});
    EXPECT_EQ(set.status, kSucceeded) << set.err;
    EXPECT_EQ(set.out, path + " (Quick/Slot 2.bst): saved\n") << "the output names the place";
    const std::vector<ZipPart> after = ZipParts(ReadFile(path));
    EXPECT_EQ(after[0].local, before[0].local);
    EXPECT_EQ(after[2].local, before[2].local);
    EXPECT_EQ(RamOfSlot(after[1].data)[kArchivedMissiles], 55);
    EXPECT_EQ(after[1].crc, Crc32(after[1].data));

    // "slot 1" still finds "Slot 1", since names match regardless of case, and the headers echo
    // each name as it was given; diff fails here because the states differ, 10 against 55.
    const EntryOutcome diff =
        Command({"diff", "--entry", "slot 1", path, "--entry", "Slot 2", path});
    EXPECT_EQ(diff.status, kFailed);
    EXPECT_EQ(diff.out,
              "--- " + path + " (slot 1)\n+++ " + path + " (Slot 2)\nAmmo > Missiles: 10 | 55\n");
    // A second file that does not exist is a misuse, not a failure of the comparison.
    const EntryOutcome same = Command({"diff", "--entry", "Boss", path, path + "x"});
    EXPECT_EQ(same.status, kMisused) << "the second file is missing";
}

// --entry takes its name after "=" or as the next argument, before or after the
// file; given after every file, it names the state in each.
TEST_F(StateEntry, TheEntryIsNamedInEveryFormOfAnOption) {
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"get", "--entry", "Boss", path, "Missiles"},
             {"get", "--entry=Boss", path, "Missiles"},
             {"get", path, "--entry=boss", "Missiles"},
             {"get", path, "Missiles", "--entry", "Managed/Boss.bst"},
         }) {
        const EntryOutcome run = Command(arguments);
        // arguments[1] is either "--entry…" or the path, which is enough to tell the four forms
        // apart in a failure message.
        EXPECT_EQ(run.status, kSucceeded) << arguments[1] << " " << run.err;
        EXPECT_EQ(run.out, "30\n") << arguments[1];
    }
    // One --entry after both files selects "Slot 2" in each, so the states are equal: success and
    // no output.
    const EntryOutcome both = Command({"diff", path, path, "--entry", "Slot 2"});
    EXPECT_EQ(both.status, kSucceeded) << both.err;
    EXPECT_EQ(both.out, "");
    const EntryOutcome empty = Command({"show", "--entry=", path});
    EXPECT_EQ(empty.status, kMisused);
    EXPECT_EQ(empty.err,
              "quorvane-state: --entry takes the name of a state (see quorvane-state --help)\n");
    // Here an earlier --entry already names "Boss", and the trailing --entry is refused as naming
    // the state in no file instead of being applied to the files.
    const EntryOutcome unfollowed =
        Command({"diff", "--entry", "Boss", path, path, "--entry", "Undo"});
    EXPECT_EQ(unfollowed.status, kMisused);
    EXPECT_EQ(unfollowed.err,
              "quorvane-state: --entry \"Undo\" names the state in no file (see "
              "quorvane-state --help)\n");
}

TEST_F(StateEntry, AStateThatIsNotThereOrNoNameChangesNothing) {
    const Bytes before = ReadFile(path);
    // A name that matches nothing fails and lists the names the archive does hold, in the same
    // newest-first order.
    const EntryOutcome missing = Command({"set", "--entry", "Slot 7", path, "Missiles=5"});
    EXPECT_EQ(missing.status, kFailed);
    EXPECT_NE(missing.err.find("This ZIP archive holds no state named \"Slot 7\". It holds: "
                               "\"Slot 2\", \"Boss\", \"Slot 1\"."),
              std::string::npos)
        << missing.err;
    // --entry as the last argument, with nothing after it, is a misuse just like "--entry=".
    const EntryOutcome noName = Command({"show", path, "--entry"});
    EXPECT_EQ(noName.status, kMisused);
    EXPECT_EQ(noName.err,
              "quorvane-state: --entry takes the name of a state (see quorvane-state --help)\n");
    EXPECT_EQ(ReadFile(path), before);
}

// A quick slot and a state that the user named alike in the state manager: a name
// that both have names neither, and the refusal lists their places.
TEST_F(StateEntry, ANameThatSeveralStatesHaveIsRefusedWithTheirPlaces) {
    // The three names differ only in case or folder, so "Slot 1" matches all of them, since the
    // match ignores case.
    WriteFile(path, ZipArchive({Slot("Quick/Slot 1.bst", 10, 3), Slot("Managed/Slot 1.bst", 20, 5),
                                Slot("Managed/slot 1.bst", 30, 4)}));
    const Bytes before = ReadFile(path);
    const EntryOutcome ambiguous = Command({"set", "--entry", "Slot 1", path, "Missiles=5"});
    EXPECT_EQ(ambiguous.status, kFailed);
    // The places are listed in byte order: "Managed/S" sorts before "Managed/s", and both before
    // "Quick/".
    EXPECT_EQ(ambiguous.err.substr(0, ambiguous.err.find('\n') + 1),
              "quorvane-state: " + path +
                  ": The file couldn't be opened. This ZIP archive holds several states named "
                  "\"Slot 1\"; name one by its "
                  "place in the archive: \"Managed/Slot 1.bst\", \"Managed/slot 1.bst\", "
                  "\"Quick/Slot 1.bst\".\n");
    EXPECT_EQ(ReadFile(path), before);

    // Without --entry, names that collide are listed with their places added, still newest first.
    const EntryOutcome unnamed = Command({"show", path});
    EXPECT_NE(unnamed.err.find("\"Slot 1\" (at Managed/Slot 1.bst, Saved 2026-11-05 09:05:00), "
                               "\"slot 1\" (at Managed/slot 1.bst, Saved 2026-11-04 09:05:00), "
                               "\"Slot 1\" (at Quick/Slot 1.bst, Saved 2026-11-03 09:05:00)."),
              std::string::npos)
        << unnamed.err;

    // A full place matches exactly one entry, so it selects the state where the bare name could
    // not.
    const EntryOutcome quick = Command({"set", "--entry", "Quick/Slot 1.bst", path, "Missiles=5"});
    EXPECT_EQ(quick.status, kSucceeded) << quick.err;
    const EntryOutcome shown = Command({"show", "--entry", "Quick/Slot 1.bst", path});
    EXPECT_EQ(Line(shown.out, "Ammo > Missiles"), "Ammo > Missiles: 5");
    EXPECT_NE(shown.out.find("as \"Slot 1\" (Quick/Slot 1.bst)"), std::string::npos) << shown.out;
    const EntryOutcome managed = Command({"show", "--entry", "Managed/Slot 1.bst", path});
    EXPECT_EQ(Line(managed.out, "Ammo > Missiles"), "Ammo > Missiles: 20");
}

// Nothing of a name reaches the terminal as a control: not in the list of states,
// not in the state's description, not in the refusal that echoes a name back.
TEST_F(StateEntry, NamesFromTheFileAreWrittenOutAndForgeNoLine) {
    // The name holds escape and control bytes, a newline followed by a line that looks like a
    // Missiles field, a carriage return, a multi-byte character and a lone high byte; the test
    // only checks how these are written out.
    const std::string forged = "\x1B]52;c;ZXZpbA==\x07\x1B[2J\nMissiles: 999\r\xE2\x80\xAE\x9B";
    WriteFile(path, ZipArchive({Slot("Quick/Slot 1.bst", 10, 3),
                                Slot("Managed/" + forged + ".bst", 20, 5)}));
    const std::string shownName =
        "\\x1B]52;c;ZXZpbA==\\x07\\x1B[2J\\x0AMissiles: 999\\x0D\\u202E\\x9B";
    // True only when every byte is printable ASCII or a newline; 0x7F and anything from 0x80 up
    // count as unclean.
    const auto clean = [](const std::string& text) {
        for (char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            if ((byte < 0x20 && c != '\n') || byte == 0x7F || byte >= 0x80) {
                return false;
            }
        }
        return true;
    };
    const EntryOutcome listed = Command({"show", path});
    EXPECT_TRUE(clean(listed.err)) << listed.err;
    EXPECT_NE(listed.err.find("\"" + shownName + "\" (Saved 2026-11-05 09:05:00)"),
              std::string::npos)
        << listed.err;

    // The state can be selected by its raw bytes or by the escaped form that the list printed.
    for (const std::string& wanted : {forged, shownName}) {
        const EntryOutcome shown = Command({"show", "--entry", wanted, path});
        EXPECT_EQ(shown.status, kSucceeded) << shown.err;
        EXPECT_TRUE(clean(shown.out)) << shown.out;
        // Line returns the first match, so if the forged name had started a line of its own
        // earlier in the output, this would read 999 instead of 20.
        EXPECT_EQ(Line(shown.out, "Ammo > Missiles"), "Ammo > Missiles: 20")
            << "the first Missiles line is the state's";
        EXPECT_NE(shown.out.find("as \"" + shownName + "\" (Managed/" + shownName + ".bst)"),
                  std::string::npos)
            << shown.out;
        const EntryOutcome json = Command({"show", "--json", "--entry", wanted, path});
        EXPECT_TRUE(clean(json.out)) << json.out;
    }
    // The refusal echoes the unmatched name, and it too must come out escaped.
    const EntryOutcome missing = Command({"show", "--entry", forged + "x", path});
    EXPECT_EQ(missing.status, kFailed);
    EXPECT_TRUE(clean(missing.err)) << missing.err;
}

// A file of one state holds no state of a name: the name is refused, not ignored.
TEST_F(StateEntry, ANameForAFileOfOneStateIsRefused) {
    // A single .bst outside any archive has no names, so asking for one fails with the file left
    // unchanged, while the same set without --entry succeeds.
    const std::string loose = folder.File("Slot 1.bst");
    Bytes ram(kRamSize, 0);
    ram[kArchivedMissiles] = 10;
    WriteFile(loose, SlotOf(ram));
    const Bytes before = ReadFile(loose);
    const EntryOutcome run = Command({"set", "--entry", "Slot 9", loose, "Missiles=5"});
    EXPECT_EQ(run.status, kFailed);
    EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1),
              "quorvane-state: " + loose +
                  ": The file couldn't be opened. This file holds one state, not an archive of "
                  "several, so it holds no state "
                  "named \"Slot 9\".\n");
    EXPECT_EQ(ReadFile(loose), before);
    const EntryOutcome plain = Command({"set", loose, "Missiles=5"});
    EXPECT_EQ(plain.status, kSucceeded) << plain.err;
}

}  // namespace
}  // namespace quorvane
