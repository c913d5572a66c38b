// The bsnes program's archive of a game's states (.bsz) in the window: which state
// opens, what the window says of it, and what a save changes in the archive.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/editor_fixture.h"
#include "support/state_archives.h"

namespace quorvane {
namespace {

using namespace testing;

// Offset of the Missiles byte within the work RAM: its offset in a full state, 0x15D9, less where
// the RAM starts there.
constexpr size_t kMissilesInState = 0x15D9 - kRamInOriginal;

// The work RAM of the fixture's patterned state, Missiles at `missiles`.
Bytes RamWithMissiles(uint8_t missiles) {
    // Copies kRamSize bytes from kRamInOriginal out of the patterned state, then sets one byte, so
    // slots built from it differ only in Missiles.
    const Bytes state = PatternedSaveState(kFullSize);
    Bytes ram(state.begin() + kRamInOriginal, state.begin() + kRamInOriginal + kRamSize);
    ram[kMissilesInState] = missiles;
    return ram;
}

// Builds an archive entry whose seconds are always 40; the day, hour and minute set the time stamp
// by which the list orders states.
ZipEntry Slot(const std::string& path, uint8_t missiles, int day, int hour, int minute) {
    return ZipEntry{path, SlotOf(RamWithMissiles(missiles)), DosTime(hour, minute, 40),
                    DosDate(2026, 11, day)};
}

// Missiles 10, 20, 30 and 40 tell the slots apart. Listed newest first, by days 5, 4, 3 and 1, the
// rows are Slot 2, Undo, Slot 1 and Before the boss. So row 0 opens archive entry 1 and row 2
// opens entry 0.
const std::vector<ZipEntry> kSlots = {
    Slot("Quick/Slot 1.bst", 10, 3, 9, 5),
    Slot("Quick/Slot 2.bst", 20, 5, 20, 15),
    Slot("Quick/Undo.bst", 30, 4, 8, 30),
    Slot("Managed/Before the boss.bst", 40, 1, 23, 59),
};

class StateArchiveOpenTest : public EditorFixture {
  protected:
    // Each test starts from the four-slot archive as ZipArchive builds it.
    void SetUp() override { files.files["game.bsz"] = ZipArchive(kSlots); }

    // File > Open on the archive, answering its list with `row`.
    void OpenArchive(std::optional<size_t> row, const std::string& path = "game.bsz") {
        // The row is queued before Open so that the list shown during the open gets it as its
        // answer; nullopt is answered as Escape.
        gui.ChooseRow(row);
        Open(path);
    }
};

TEST_F(StateArchiveOpenTest, AnArchiveOfSeveralStatesListsThemNewestFirstAndEnterOpensTheFirst) {
    OpenArchive(0);
    ASSERT_EQ(gui.lists.size(), 1u);
    const ScriptedGui::List& list = gui.lists.front();
    EXPECT_EQ(list.title, "Choose a State in game.bsz");
    EXPECT_EQ(list.headings.name, "State");
    EXPECT_EQ(list.headings.detail, "Saved");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Slot 2", "2026-11-05 20:15:40"},
        {"Undo", "2026-11-04 08:30:40"},
        {"Slot 1", "2026-11-03 09:05:40"},
        {"Before the boss", "2026-11-01 23:59:40"},
    };
    ASSERT_EQ(list.rows.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(list.rows[i].name, expected[i].first);
        EXPECT_EQ(list.rows[i].detail, expected[i].second);
        // Every name here is distinct, so each place stays empty.
        EXPECT_EQ(list.rows[i].place, "") << "names that differ need no place";
    }
    // Row 0 is the newest, Slot 2, whose Missiles is 20.
    EXPECT_EQ(C("txtMissiles").text, "20");
    EXPECT_EQ(model.WindowCaption(), "game.bsz (Quick/Slot 2.bst)-Quorvane Editor");
    EXPECT_TRUE(gui.messages.empty());
    EXPECT_FALSE(gui.waitCursor);
}

TEST_F(StateArchiveOpenTest, TheRowChosenOpensAndTheCaptionNamesItAfterTheFile) {
    // Opening over an open state replaces it. Each tuple gives the row, the Missiles text expected
    // and the entry the caption names.
    for (const auto& [row, missiles, name] :
         {std::tuple<size_t, std::string, std::string>{2, "10", "Quick/Slot 1.bst"},
          {3, "40", "Managed/Before the boss.bst"},
          {1, "30", "Quick/Undo.bst"}}) {
        OpenArchive(row);
        EXPECT_EQ(C("txtMissiles").text, missiles);
        EXPECT_EQ(model.WindowCaption(), "game.bsz (" + name + ")-Quorvane Editor");
    }
}

TEST_F(StateArchiveOpenTest, EscapeOpensNothingAndTheWindowStaysAsItWas) {
    // A plain state is open with an unsaved Hours edit when the archive's list is escaped; the
    // window, the caption and both files must stay as they were.
    MakeFile("game.zst", {});
    Open("game.zst");
    Type("txtHours", "42");
    const auto before = WindowState();
    OpenArchive(std::nullopt);
    EXPECT_EQ(gui.lists.size(), 1u);
    // Messages may be shown, but the last must not be a loading error.
    EXPECT_TRUE(gui.messages.empty() || gui.messages.back().title != "Error while loading file");
    EXPECT_EQ(WindowState(), before);
    EXPECT_EQ(model.WindowCaption(), "game.zst-Quorvane Editor");
    EXPECT_FALSE(gui.waitCursor);
    EXPECT_EQ(files.files["game.bsz"], ZipArchive(kSlots));
    Save();
    // The Hours edit typed before the escape is still saved, at offset 0x15F3 of game.zst.
    EXPECT_EQ(files.files["game.zst"][0x15F3], 42) << "a later save goes to the loaded file";
    EXPECT_EQ(files.files["game.bsz"], ZipArchive(kSlots));
}

TEST_F(StateArchiveOpenTest, AnArchiveOfOneStateOpensItWithoutAsking) {
    // An archive holding only the Undo slot, whose Missiles is 30.
    files.files["one.bsz"] = ZipArchive({kSlots[2]});
    Open("one.bsz");
    EXPECT_TRUE(gui.lists.empty());
    EXPECT_EQ(C("txtMissiles").text, "30");
    EXPECT_EQ(model.WindowCaption(), "one.bsz (Quick/Undo.bst)-Quorvane Editor");
}

// A name may hold anything: the list writes out what would steer or hide, and names
// that read alike show where each state lies, which the caption then names.
TEST_F(StateArchiveOpenTest, NamesThatReadAlikeShowTheirPlacesAndWhatHidesIsWrittenOut) {
    files.files["alike.bsz"] = ZipArchive({
        Slot("Quick/Slot 1.bst", 10, 3, 9, 5),
        Slot("Managed/Slot 1.bst", 20, 5, 20, 15),
        Slot("Managed/Slot\xE2\x80\x8D 1.bst", 30, 4, 8, 30),
        Slot("Managed/\x1B]52;c;ZXZpbA==\x07\n.bst", 40, 1, 23, 59),
    });
    OpenArchive(1, "alike.bsz");
    ASSERT_EQ(gui.lists.size(), 1u);
    const ScriptedGui::List& list = gui.lists.front();
    EXPECT_EQ(list.headings.place, "Place in the Archive");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Slot 1", "Managed/Slot 1.bst"},
        {"Slot\\u200D 1", "Managed/Slot\\u200D 1.bst"},
        {"Slot 1", "Quick/Slot 1.bst"},
        {"\\x1B]52;c;ZXZpbA==\\x07\\x0A", ""},
    };
    ASSERT_EQ(list.rows.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(list.rows[i].name, expected[i].first);
        EXPECT_EQ(list.rows[i].place, expected[i].second);
    }
    EXPECT_EQ(C("txtMissiles").text, "30");
    EXPECT_EQ(model.WindowCaption(), "alike.bsz (Managed/Slot\\u200D 1.bst)-Quorvane Editor");
    OpenArchive(3, "alike.bsz");
    EXPECT_EQ(C("txtMissiles").text, "40") << "a name of control characters opens";
    EXPECT_EQ(model.WindowCaption(),
              "alike.bsz (Managed/\\x1B]52;c;ZXZpbA==\\x07\\x0A.bst)-Quorvane Editor");
}

TEST_F(StateArchiveOpenTest, ASaveRewritesTheChosenStateAloneAndKeepsTheWholeArchiveAsABackup) {
    const Bytes original = files.files["game.bsz"];
    // Row 2 opens archive entry 0, Quick/Slot 1.bst, which the save must rewrite with Missiles 77.
    OpenArchive(2);
    Type("txtMissiles", "77");
    Save();
    EXPECT_EQ(gui.messages.back().title, "Save Complete");

    const Bytes& saved = files.files["game.bsz"];
    const std::vector<ZipPart> before = ZipParts(original);
    const std::vector<ZipPart> after = ZipParts(saved);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        SCOPED_TRACE(after[i].name);
        EXPECT_EQ(after[i].name, kSlots[i].name);
        EXPECT_EQ(after[i].crc, Crc32(after[i].data));
        EXPECT_EQ(after[i].time, kSlots[i].time);
        // Entry 0 is the rewritten one; every other entry's local bytes must be unchanged.
        if (i != 0) {
            EXPECT_EQ(after[i].local, before[i].local);
        }
    }
    // Differences lists the RAM offsets where the two slots differ; only the Missiles byte may.
    EXPECT_EQ(Differences(RamOfSlot(before[0].data), RamOfSlot(after[0].data)),
              std::vector<size_t>{kMissilesInState});
    EXPECT_EQ(RamOfSlot(after[0].data)[kMissilesInState], 77);
    // The backup holds the archive as it was before the save.
    EXPECT_EQ(files.files[gui.BackupFolder() + "/game.bsz.1.bak"], original);

    OpenArchive(2);
    EXPECT_EQ(C("txtMissiles").text, "77");
    // The rewritten entry keeps its time stamp, so it is still row 2 of the newest-first list.
    EXPECT_EQ(gui.lists.back().rows[2].name, "Slot 1") << "its time stamp stays";
}

TEST_F(StateArchiveOpenTest, AnArchiveChangedSinceItOpenedGetsTheEditOnItsNewerState) {
    // Another program rewrites the archive between the open and the save.
    OpenArchive(2);
    Type("txtMissiles", "77");
    // bsnes saves slot 1 and slot 2 meanwhile.
    std::vector<ZipEntry> newer = kSlots;
    // Slot 1 and Slot 2 get later time stamps and new Missiles. Slot 1 also gets 0xAB at RAM
    // offset 0x100, so the test can tell that the newer state became the base of the edit.
    newer[0] = Slot("Quick/Slot 1.bst", 11, 6, 10, 0);
    newer[0].data = SlotOf([] {
        Bytes ram = RamWithMissiles(11);
        ram[0x100] = 0xAB;
        return ram;
    }());
    newer[1] = Slot("Quick/Slot 2.bst", 21, 6, 10, 2);
    files.files["game.bsz"] = ZipArchive(newer);
    // Two Yes answers are queued for the save; the second-to-last message must be the
    // changed-archive question.
    gui.Answer(MessageResult::Yes);
    gui.Answer(MessageResult::Yes);
    ASSERT_TRUE(model.Click(C("mnuSave")));
    EXPECT_EQ(gui.messages[gui.messages.size() - 2].text,
              "game.bsz has been changed by another program since it was opened.\r"
              "Save your changes over it anyway?");
    EXPECT_EQ(gui.messages.back().title, "Save Complete");
    const std::vector<ZipPart> after = ZipParts(files.files["game.bsz"]);
    const Bytes ram = RamOfSlot(after[0].data);
    EXPECT_EQ(ram[kMissilesInState], 77);
    EXPECT_EQ(ram[0x100], 0xAB) << "bsnes's newer state under the edit";
    // The newer Slot 2, which the edit does not touch, is kept as the other program wrote it.
    EXPECT_EQ(after[1].local, ZipParts(ZipArchive(newer))[1].local);
}

// bsnes saves another slot at the moment the editor writes: the write finds the
// archive changed and writes nothing, and the save asks about the newer archive.
TEST_F(StateArchiveOpenTest, AnArchiveChangedAtTheMomentOfTheWriteIsCheckedAsAWhole) {
    OpenArchive(2);
    Type("txtMissiles", "77");
    std::vector<ZipEntry> newer = kSlots;
    newer[3] = Slot("Managed/Before the boss.bst", 41, 6, 10, 0);
    const Bytes newerArchive = ZipArchive(newer);
    int writes = 0;
    // On the first write only, the hook swaps in an archive whose last entry was resaved, so that
    // write sees a changed file; the second write, after the Yes answers, goes through.
    files.beforeWrite = [&] {
        if (writes++ == 0) {
            files.files["game.bsz"] = newerArchive;
        }
    };
    gui.Answer(MessageResult::Yes);
    gui.Answer(MessageResult::Yes);
    ASSERT_TRUE(model.Click(C("mnuSave")));
    // The first write found the archive changed and wrote nothing; the second wrote after the
    // question.
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(gui.messages[gui.messages.size() - 2].text,
              "game.bsz has been changed by another program since it was opened.\r"
              "Save your changes over it anyway?");
    EXPECT_EQ(gui.messages.back().title, "Save Complete");
    const std::vector<ZipPart> after = ZipParts(files.files["game.bsz"]);
    const std::vector<ZipPart> expected = ZipParts(newerArchive);
    EXPECT_EQ(RamOfSlot(after[0].data)[kMissilesInState], 77);
    // Every entry but the edited one matches the newer archive, including the resaved entry 3.
    for (size_t i = 1; i < after.size(); ++i) {
        EXPECT_EQ(after[i].local, expected[i].local) << after[i].name;
    }
}

TEST_F(StateArchiveOpenTest, ADamagedArchiveIsRefusedWithTheReasonAndLeftAsItWas) {
    const Bytes archive = ZipArchive(kSlots);
    // A ZIP's end record is 22 bytes when it has no comment, so end is that record's offset.
    const size_t end = archive.size() - 22;
    struct Case {
        std::string name;
        Bytes file;
        std::string reason;
    };
    // The first case cuts the central directory short. The second reads the directory's start from
    // byte 16 of the end record and skips the first 46-byte directory header and its 16-byte name.
    // It then writes 0x10 at byte 42 of the second header, where its local header offset starts.
    // The third case is a local-header signature with nothing valid after it. The fourth is a
    // sound ZIP holding only a text file.
    const std::vector<Case> cases = {
        {"cut in its central directory", Cut(archive, end - 40),
         "This ZIP archive is damaged or incomplete."},
        {"a local offset that is wrong",
         With(archive, ReadLittle(archive, end + 16, 4) + 46 + 16 + 42, {0x10}),
         "This ZIP archive is damaged or incomplete."},
        {"a ZIP archive's first header and nothing of an archive after it",
         [] {
             // The explicit length 6 keeps the embedded zero bytes, which a plain literal would
             // end at.
             Bytes file = Text(std::string("PK\x03\x04\x14\x00", 6));
             Append(file, PatternedBytes(4090));
             return file;
         }(),
         "This ZIP archive is damaged or incomplete."},
        {"text files alone",
         ZipArchive({ZipEntry{"notes.txt", Text("a note"), DosTime(1, 1, 2), DosDate(2026, 1, 1)}}),
         "This ZIP archive holds no state of the bsnes program (a .bsz file holds them as "
         "Quick/Slot 1.bst and so on)."},
    };
    // A plain state is open first, so each refusal can be checked against it.
    MakeFile("game.zst", {});
    Open("game.zst");
    const auto before = WindowState();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        files.files["bad.bsz"] = c.file;
        // A row is queued in case a list is shown; none must be.
        gui.ChooseRow(0);
        Open("bad.bsz");
        EXPECT_EQ(gui.messages.back().text,
                  "The file \"bad.bsz\" couldn't be opened.\rIn the current folder.\r" + c.reason);
        EXPECT_EQ(WindowState(), before);
        EXPECT_EQ(model.WindowCaption(), "game.zst-Quorvane Editor");
        // A refused archive is never written.
        EXPECT_EQ(files.files["bad.bsz"], c.file);
    }
    // Every refusal comes before any list is shown, so the queued rows go unused.
    EXPECT_TRUE(gui.lists.empty());
}

}  // namespace
}  // namespace quorvane
