// File > Open Recent: which files it lists, how an entry opens, a file that has
// gone, and what the next run finds.
#include "editor/recent_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/editor_fixture.h"
#include "support/state_archives.h"

namespace quorvane {
namespace {

using namespace testing;

// A slot of the bsnes program's archive holding the fixture's patterned state.
ZipEntry Slot(const std::string& path, int day) {
    // The slot's data is the RAM span of the fixture's full patterned state, wrapped by SlotOf.
    // The day fills only the entry's DOS date, so the two slots of one archive get different
    // dates.
    const Bytes state = PatternedSaveState(kFullSize);
    return ZipEntry{
        path,
        SlotOf(Bytes(state.begin() + kRamInOriginal, state.begin() + kRamInOriginal + kRamSize)),
        DosTime(9, 5, 40), DosDate(2026, 11, day)};
}

class RecentMenuTest : public EditorFixture {
  protected:
    // The captions of the entries shown, top down.
    std::vector<std::string> Shown() const { return ShownIn(model); }
    // Static so that it can read another editor's model, as the next-run test does. It walks all
    // ten mnuRecentFile entries. A visible entry must also be enabled, and a hidden one must have
    // an empty caption. Only the visible captions are returned.
    static std::vector<std::string> ShownIn(const ControlModel& shown) {
        std::vector<std::string> captions;
        for (int i = 0; i < 10; ++i) {
            const Control& entry = shown.Get("mnuRecentFile", i);
            if (entry.visible) {
                EXPECT_TRUE(entry.enabled) << i;
                captions.push_back(entry.caption);
            } else {
                EXPECT_EQ(entry.caption, "") << i;
            }
        }
        return captions;
    }
    // File > Open on `path`, named after its last part as the dialog names it; the
    // loaded file is not saved first.
    void OpenFile(const std::string& path) {
        // The save-first question is asked only when a file is loaded, so a No is queued only
        // then.
        if (editor.File().IsLoaded()) {
            gui.Answer(MessageResult::No);
        }
        ASSERT_TRUE(OpenThroughMenu(gui, model, path));
    }
    // Clicks the entry as the menu would; the loaded file is not saved first.
    void OpenEntry(int index) {
        if (editor.File().IsLoaded()) {
            gui.Answer(MessageResult::No);
        }
        // Clicks by index, 0 being the top entry.
        ASSERT_TRUE(model.Click(C("mnuRecentFile", index)));
    }
    size_t Questions() const {
        // Counts messages titled "Saving", the save-first question. This lets tests check that an
        // entry asks it exactly as Open does.
        size_t asked = 0;
        for (const ScriptedGui::Message& message : gui.messages) {
            asked += message.title == "Saving" ? 1 : 0;
        }
        return asked;
    }
};

TEST_F(RecentMenuTest, FilesOpenedFillItNewestFirstAndWhatFailedToOpenStaysOff) {
    // The submenu stays disabled while the list is empty.
    EXPECT_FALSE(C("mnuRecent").enabled);
    EXPECT_TRUE(Shown().empty());

    MakeFile("/states/a.zst", {});
    MakeFile("/states/R&D \xe9.zst", {});
    // These bytes are not a state, so loading fails with an error, and the file must not be
    // listed.
    files.files["/other/junk.zst"] = Bytes{'j', 'u', 'n', 'k'};
    OpenFile("/states/a.zst");
    OpenFile("/states/R&D \xe9.zst");
    OpenFile("/other/junk.zst");
    ASSERT_EQ(gui.messages.back().title, "Error while loading file");

    EXPECT_TRUE(C("mnuRecent").enabled);
    // Captions are numbered "&1", "&2". The '&' in the name is doubled so it shows as a literal
    // ampersand, and the non-ASCII byte shows as the text "\xE9". junk.zst is absent.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"&1 R&&D \\xE9.zst", "&2 a.zst"}));
    // "/states", not "/other": the failed open did not move the last folder.
    EXPECT_EQ(gui.settings.at("Recent/LastFolder"), "/states");
}

TEST_F(RecentMenuTest, AnEntryOpensItsFileAsOpenDoesAskingFirstToSaveTheLoadedOne) {
    MakeFile("/states/a.zst", {});
    MakeFile("/states/b.zst", {});
    OpenFile("/states/a.zst");
    OpenFile("/states/b.zst");
    const size_t asked = Questions();

    // Entry 1 is a.zst, because b.zst was opened after it.
    OpenEntry(1);

    EXPECT_EQ(Questions(), asked + 1) << "the loaded file may be saved first";
    EXPECT_EQ(model.WindowCaption(), "a.zst-Quorvane Editor");
    // Opening a.zst from the list moves it back to the top.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"&1 a.zst", "&2 b.zst"}));
}

TEST_F(RecentMenuTest, AStateOfAnArchiveIsListedWithItsPlaceAndReopensWithoutTheList) {
    files.files["/states/game.bsz"] =
        ZipArchive({Slot("Quick/Slot 1.bst", 3), Slot("Quick/Slot 2.bst", 5)});
    MakeFile("/states/b.zst", {});
    // Chooses the row in the archive's list of states that the open shows. The caption checked
    // below shows it is Quick/Slot 1.bst.
    gui.ChooseRow(1);
    OpenFile("/states/game.bsz");
    ASSERT_EQ(model.WindowCaption(), "game.bsz (Quick/Slot 1.bst)-Quorvane Editor");
    OpenFile("/states/b.zst");
    // Counts the lists shown so far. Reopening the state from the menu must not add one.
    const size_t lists = gui.lists.size();

    OpenEntry(1);

    EXPECT_EQ(gui.lists.size(), lists) << "the state is known: no list to choose from";
    EXPECT_EQ(model.WindowCaption(), "game.bsz (Quick/Slot 1.bst)-Quorvane Editor");
    // The caption carries the state's place in parentheses, as the window caption does.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"&1 game.bsz (Quick/Slot 1.bst)", "&2 b.zst"}));
}

TEST_F(RecentMenuTest, AFileThatHasGoneIsSaidAndDroppedAndTheLoadedOneStays) {
    MakeFile("/states/a.zst", {});
    MakeFile("/states/b.zst", {});
    OpenFile("/states/a.zst");
    OpenFile("/states/b.zst");
    // The file goes away after it was listed, before its entry is clicked.
    files.files.erase("/states/a.zst");
    const size_t asked = Questions();

    // Clicked directly rather than through OpenEntry: no save-first question is expected, so no
    // answer is queued.
    ASSERT_TRUE(model.Click(C("mnuRecentFile", 1)));

    ASSERT_FALSE(gui.messages.empty());
    EXPECT_EQ(gui.messages.back().title, "Open Recent");
    // The explanation and the missing path are joined by "\r".
    EXPECT_EQ(gui.messages.back().text,
              "The file is no longer there. It has been taken off the list.\r/states/a.zst");
    EXPECT_EQ(gui.messages.back().icon, MessageIcon::Information);
    EXPECT_EQ(Questions(), asked) << "nothing to open, nothing to save first";
    EXPECT_EQ(model.WindowCaption(), "b.zst-Quorvane Editor");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"&1 b.zst"}));
    // The saved list is the stored text: only b.zst is left, as its path, a tab for the empty
    // entry, and a line feed.
    EXPECT_EQ(gui.settings.at("Recent/Files"), "/states/b.zst\t\n");
}

TEST_F(RecentMenuTest, TenAtMostNumberedOneToZero) {
    for (char name = 'a'; name <= 'l'; ++name) {
        const std::string path = std::string("/states/") + name + ".zst";
        MakeFile(path, {});
        OpenFile(path);
    }
    EXPECT_EQ(Shown(), (std::vector<std::string>{"&1 l.zst", "&2 k.zst", "&3 j.zst", "&4 i.zst",
                                                 "&5 h.zst", "&6 g.zst", "&7 f.zst", "&8 e.zst",
                                                 "&9 d.zst", "1&0 c.zst"}));
    // Index 9 is the tenth entry, c.zst, the oldest. Opening it moves it to the top and leaves
    // d.zst last.
    OpenEntry(9);
    EXPECT_EQ(model.WindowCaption(), "c.zst-Quorvane Editor");
    EXPECT_EQ(Shown().front(), "&1 c.zst");
    EXPECT_EQ(Shown().back(), "1&0 d.zst");
}

// The settings outlive the editor: a second one on them is the next run.
TEST_F(RecentMenuTest, TheNextRunListsThemAndItsDialogStartsInTheLastFilesFolder) {
    MakeFile("/states/a.zst", {});
    MakeFile("/saves/b.zst", {});
    OpenFile("/states/a.zst");
    OpenFile("/saves/b.zst");
    gui.environment["HOME"] = "/home/player";
    // A RetroArch config under the HOME set just above. The last check expects the dialog's first
    // place to come from it, with '~' taken as that HOME.
    files.files["/home/player/.config/retroarch/retroarch.cfg"] =
        Bytes{'s', 'a', 'v', 'e', 's', 't', 'a', 't', 'e', '_', 'd', 'i', 'r', 'e', 'c',
              't', 'o', 'r', 'y', ' ', '=', ' ', '"', '~', '/', 'r', 'a', '"', '\n'};

    // A second editor on the same gui and files: gui.settings carries what the first one saved.
    Editor next(gui, files);
    EXPECT_TRUE(next.Model().Get("mnuRecent").enabled);
    EXPECT_EQ(ShownIn(next.Model()), (std::vector<std::string>{"&1 b.zst", "&2 a.zst"}));

    // Cancelling lets File > Open show its dialog without loading anything.
    gui.CancelDialog();
    ASSERT_TRUE(next.Model().Click(next.Model().Get("mnuOpen")));
    ASSERT_FALSE(gui.dialogs.empty());
    // "/saves" is the folder of b.zst, the file opened last.
    EXPECT_EQ(gui.dialogs.back().startFolder, "/saves");
    ASSERT_FALSE(gui.dialogs.back().places.empty());
    EXPECT_EQ(gui.dialogs.back().places.front(), (FolderPlace{"RetroArch", "/home/player/ra"}));
}

}  // namespace
}  // namespace quorvane
