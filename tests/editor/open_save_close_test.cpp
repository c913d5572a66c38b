/*
 * Tests the editor's open, save and close paths through a fixture that pairs a scripted GUI with
 * an in-memory file system. Answers queued with gui.Answer or gui.CancelDialog are used by the
 * next message box or dialog, so each must be queued before the click or call that asks. The tests
 * check the exact wording, title, icon and buttons of each message. They check which bytes a save
 * changes, and that a failed open or save leaves both the window and the file as they were.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/messages.h"
#include "support/editor_fixture.h"
#include "support/golden_fields.h"
#include "support/open_through_menu.h"

namespace quorvane {
namespace {

using testing::Differences;
using testing::EditorFixture;
using testing::ScriptedGui;

// Every test starts from game.zst with these bytes set. Energy is stored low byte first, so 0x15D5
// = 0x40 and 0x15D6 = 0x06 give 0x06 * 256 + 0x40 = 1600.
class OpenSaveCloseTest : public EditorFixture {
  protected:
    void SetUp() override {
        // Energy 1600 (above its limit), timer seconds 0x3B, Hours 7, time played below
        // its limits.
        MakeFile("game.zst", {{0x15D5, 0x40},
                              {0x15D6, 0x06},
                              {0x1559, 0x3B},
                              {0x15F3, 7},
                              {0x15ED, 1},
                              {0x15EF, 2},
                              {0x15F1, 3}});
    }

    std::vector<std::string> Titles() const {
        std::vector<std::string> titles;
        for (const ScriptedGui::Message& m : gui.messages) {
            titles.push_back(m.title);
        }
        return titles;
    }
};

TEST_F(OpenSaveCloseTest, OpenShowsTheFileAndNamesTheWindowAfterIt) {
    Open("game.zst");
    EXPECT_EQ(model.WindowCaption(), "game.zst-Quorvane Editor");
    // The dialog's filter alternates a description and its patterns, separated by '|'. The first
    // pair joins the patterns of every format that follows it.
    EXPECT_EQ(gui.calls.front(),
              "dialog:Open:All save states"
              "|*.zs*;*.000;*.001;*.002;*.003;*.004;*.005;*.006;*.007;*.008;*.009;*.frz;*.oops;"
              "*.state;*.state[1-9];*.state[1-9][0-9];*.state[1-9][0-9][0-9];*.state.auto;"
              "*.mc0;*.mc1;*.mc2;*.mc3;*.mc4;*.mc5;*.mc6;*.mc7;*.mc8;*.mc9;"
              "*.bs1;*.bs2;*.bs3;*.bs4;*.bs5;*.bs6;*.bs7;*.bs8;*.bs9;*.bst;*.bsz;*.mss"
              "|ZSNES Save State File (*.zs)|*.zs*"
              "|Snes9x Freeze File (*.000 - *.009, *.frz, *.oops)"
              "|*.000;*.001;*.002;*.003;*.004;*.005;*.006;*.007;*.008;*.009;*.frz;*.oops"
              "|RetroArch State (*.state, *.state1, ..., *.state.auto)"
              "|*.state;*.state[1-9];*.state[1-9][0-9];*.state[1-9][0-9][0-9];*.state.auto"
              "|mednafen Save State (*.mc0 - *.mc9)"
              "|*.mc0;*.mc1;*.mc2;*.mc3;*.mc4;*.mc5;*.mc6;*.mc7;*.mc8;*.mc9"
              "|ares Save State (*.bs1 - *.bs9)"
              "|*.bs1;*.bs2;*.bs3;*.bs4;*.bs5;*.bs6;*.bs7;*.bs8;*.bs9"
              "|bsnes Save State (*.bst)|*.bst"
              "|bsnes Archive of States (*.bsz)|*.bsz"
              "|Mesen Save State (*.mss)|*.mss"
              "|All Files (*)|*");
    EXPECT_TRUE(gui.messages.empty()) << "no question before the first open";
    // Energy 1600 is above the box's limit of 1499, so the box shows the limit while loadedValues
    // keeps the byte value.
    EXPECT_EQ(C("txtEnergy").text, "1499") << "shown clamped";
    EXPECT_EQ(editor.State().loadedValues[FieldId::Energy], 1600) << "held as read";
    // The timer bytes are shown in hexadecimal: byte 0x3B shows as "3B", not "59".
    EXPECT_EQ(C("txtSecondsLeft").text, "3B");
    EXPECT_EQ(C("txtHours").text, "7");
    EXPECT_FALSE(gui.waitCursor);
    // After a load, every menu, text box and label is enabled.
    for (const auto& c : model.Controls()) {
        if (c->kind == Kind::Menu || c->kind == Kind::TextBox || c->kind == Kind::Label) {
            EXPECT_TRUE(c->enabled) << c->QualifiedName();
        }
    }
}

// Each case runs its own Editor on a fresh GUI and a copy of the fixture's files, so messages and
// writes never carry over between cases.
TEST_F(OpenSaveCloseTest, EachCallerOfTheSaveAsksAndReportsAsItShould) {
    struct Case {
        const char* caller;
        std::vector<std::string> titles;  // the message boxes shown, in order
        // Whether loadedValues takes the saved value afterwards.
        bool refreshed;
    };
    for (const Case& c : {
             Case{"Save command", {"Saving", "Save Complete"}, true},
             Case{"Open, answer Yes", {"Saving", "Save Complete"}, true},
             Case{"Close, answer Yes", {"Save Changes?"}, false},
         }) {
        ScriptedGui fresh;
        testing::MemoryFileSystem memory;
        memory.files = files.files;
        Editor other(fresh, memory);
        testing::OpenThroughMenu(fresh, other.Model(), "game.zst");
        ControlModel& m = other.Model();
        m.SetText(m.Get("txtHours"), "12");
        fresh.messages.clear();
        std::string caller = c.caller;
        if (caller == "Save command") {
            other.Model().Click(m.Get("mnuSave"));
        } else if (caller == "Open, answer Yes") {
            fresh.Answer(MessageResult::Yes);
            // Yes answers the question about saving before loading another file; the cancelled
            // dialog then leaves the same file loaded.
            fresh.CancelDialog();
            other.Model().Click(m.Get("mnuOpen"));
        } else {
            fresh.Answer(MessageResult::Yes);
            EXPECT_TRUE(m.RequestClose());
            EXPECT_TRUE(fresh.ended);
        }
        std::vector<std::string> titles;
        for (const auto& message : fresh.messages) {
            titles.push_back(message.title);
        }
        EXPECT_EQ(titles, c.titles) << c.caller;
        // 0x15F3 holds Hours, so 12 there shows that every caller wrote the edit to the file.
        EXPECT_EQ(memory.files["game.zst"][0x15F3], 12) << c.caller;
        EXPECT_EQ(other.State().loadedValues[FieldId::Hours], c.refreshed ? 12 : 7) << c.caller;
    }
}

TEST_F(OpenSaveCloseTest, TheMessagesAreWordedExactly) {
    model.Click(C("mnuOpen"));  // cancelled: nothing loaded
    // Called directly with nothing loaded, the save returns false and shows one critical error.
    EXPECT_TRUE(editor.WriteSaveState(SaveMode::AskFirst) == false);
    ASSERT_EQ(gui.messages.size(), 1u);
    EXPECT_EQ(gui.messages[0].text, "You can't save a file if you don't have a file loaded.");
    EXPECT_EQ(gui.messages[0].title, "Error for Saving");
    EXPECT_EQ(gui.messages[0].icon, MessageIcon::Critical);

    // The first Open asks nothing, so the save's question and its success message become entries 1
    // and 2.
    Open("game.zst");
    Save();
    ASSERT_EQ(gui.messages.size(), 3u);
    EXPECT_EQ(gui.messages[1].text, "Are you sure you want to save the file?");
    EXPECT_EQ(gui.messages[1].buttons, MessageButtons::YesNo);
    EXPECT_EQ(gui.messages[1].icon, MessageIcon::Question);
    EXPECT_EQ(gui.messages[2].text, "The file has been saved successfully.");
    EXPECT_EQ(gui.messages[2].icon, MessageIcon::Information);

    // With a file already loaded, Open asks first, and that question is entry 3.
    Open("game.zst");
    EXPECT_EQ(gui.messages[3].text, "Do you want to save the file before you load another one?");
    EXPECT_EQ(gui.messages[3].title, "Saving");

    // Cancel to the close question makes RequestClose return false.
    gui.Answer(MessageResult::Cancel);
    EXPECT_FALSE(model.RequestClose());
    EXPECT_EQ(gui.messages[4].text, "Do you want to save changes that you have made?");
    EXPECT_EQ(gui.messages[4].title, "Save Changes?");
    EXPECT_EQ(gui.messages[4].buttons, MessageButtons::YesNoCancel);
}

TEST_F(OpenSaveCloseTest, NoToTheQuestionWritesNothingAndLeavesABlankBoxBlank) {
    Open("game.zst");
    const Bytes before = files.files["game.zst"];
    // An empty Hours box, with No to the question, writes nothing and leaves the box blank.
    Type("txtHours", "");
    gui.Answer(MessageResult::No);
    model.Click(C("mnuSave"));
    EXPECT_EQ(files.writes, 0);
    EXPECT_EQ(files.files["game.zst"], before);
    EXPECT_EQ(C("txtHours").text, "");

    // A confirmed save applies the blank rule: the empty box becomes "0" and byte 0x15F3 is
    // written as 0.
    Save();
    EXPECT_EQ(C("txtHours").text, "0") << "the blank rule";
    EXPECT_EQ(files.files["game.zst"][0x15F3], 0);
}

TEST_F(OpenSaveCloseTest, AnUneditedSaveWritesOnlyTheClampedValue) {
    Open("game.zst");
    const Bytes before = files.files["game.zst"];
    Save();
    const Bytes& after = files.files["game.zst"];
    // Only Energy's two bytes change. The 1600 that was read is saved as the clamped 1499 =
    // 0x05DB, written low byte first as DB 05. loadedValues is then refreshed to 1499.
    EXPECT_EQ(Differences(before, after), (std::vector<size_t>{0x15D5, 0x15D6}));
    EXPECT_EQ(after[0x15D5], 0xDB);
    EXPECT_EQ(after[0x15D6], 0x05);
    EXPECT_EQ(editor.State().loadedValues[FieldId::Energy], 1499);
}

TEST_F(OpenSaveCloseTest, TimerTextsAreHexadecimalBothWays) {
    Open("game.zst");
    Type("txtSecondsLeft", "10");
    Type("txtMinutesLeft", "59");
    Save();
    // "10" and "59" are read as hexadecimal and stored as 0x10 and 0x59, not as decimal 10 and 59.
    EXPECT_EQ(files.files["game.zst"][0x1559], 0x10);
    EXPECT_EQ(files.files["game.zst"][0x155A], 0x59);
    EXPECT_EQ(editor.State().loadedValues[FieldId::SecondsLeft], 0x10);
    model.SetText(C("txtSecondsLeft"), "3B");
    Save();
    EXPECT_EQ(editor.State().loadedValues[FieldId::SecondsLeft], 0x3B);
    // The default entry restores the value last written, 0x3B, and shows it again in hexadecimal.
    Click("mnuDefaultSecondsLeft");
    EXPECT_EQ(C("txtSecondsLeft").text, "3B");
}

TEST_F(OpenSaveCloseTest, AConversionFailureInTheLastFieldWrittenLeavesTheFileIdentical) {
    // Energy and the Varia Suit box are edited before the Minutes box fails to convert. With
    // writes still 0 and the file identical, nothing is written when any field fails, even one
    // written last.
    Open("game.zst");
    const Bytes before = files.files["game.zst"];
    Type("txtEnergy", "99");
    Click("chkVariaSuitHave");
    model.SetText(C("txtMinutesLeft"), "G");  // not hexadecimal
    Save();
    EXPECT_EQ(files.files["game.zst"], before);
    EXPECT_EQ(files.writes, 0);
    EXPECT_EQ(gui.messages.back().text,
              "The file couldn't be saved successfully.\r"
              "The box \"Mins\" under \"Timer\" holds \"G\", which is not a hexadecimal "
              "number from 0 to FF.");
    EXPECT_EQ(gui.messages.back().title, "Saving was not Successful");
    // loadedValues is not refreshed after a failed save, and the wait cursor is cleared again.
    EXPECT_EQ(editor.State().loadedValues[FieldId::Energy], 1600) << "not refreshed";
    EXPECT_FALSE(gui.waitCursor);
}

TEST_F(OpenSaveCloseTest, AFailedSaveNamesTheBoxWhoseTextItsFieldCannotStore) {
    struct Case {
        const char* box;
        const char* text;
        const char* reason;
    };
    // Each reason names the box, the group it sits under when it has one, and the range its field
    // can store. The ranges are 0 to 255 for a byte, -32768 to 32767 for a signed 16-bit number,
    // and 0 to FF in hexadecimal for a timer byte.
    for (const Case& c : {
             Case{"txtHours", "300",
                  "The box \"Hours\" under \"Time Played\" holds \"300\", which is not a "
                  "number from 0 to 255."},
             Case{"txtMaxMissiles", "99999",
                  "The box \"Max Missiles\" holds \"99999\", which is not a number from -32768 "
                  "to 32767."},
             Case{"txtMapY", "-1",
                  "The box \"Down (Y)\" under \"On Map Location\" holds \"-1\", which is not "
                  "a number from 0 to 255."},
             Case{"txtMilliSecondsLeft", "x",
                  "The box \"Milli Secs\" under \"Timer\" holds \"x\", which is not a "
                  "hexadecimal number from 0 to FF."},
         }) {
        // Reopening on each pass gives every case the file's own values in every other box.
        Open("game.zst");
        const Bytes before = files.files["game.zst"];
        model.SetText(C(c.box), c.text);
        Save();
        EXPECT_EQ(gui.messages.back().text,
                  std::string("The file couldn't be saved successfully.\r") + c.reason)
            << c.box;
        EXPECT_EQ(files.files["game.zst"], before) << c.box;
    }
}

TEST_F(OpenSaveCloseTest, ASaveIntoAVanishedOrUnwritableFileChangesNothing) {
    Open("game.zst");
    Type("txtHours", "9");
    const Bytes before = files.files["game.zst"];
    // The message puts the system's text for the failed write on its own line after "\r". The file
    // keeps its old bytes.
    files.failWrite = true;
    Save();
    EXPECT_EQ(files.files["game.zst"], before);
    EXPECT_EQ(gui.messages.back().title, "Saving was not Successful");
    EXPECT_EQ(gui.messages.back().text,
              "The file couldn't be saved successfully.\rNo space left on device")
        << "the system's reason on a line of its own";

    files.failWrite = false;
    // With the file gone, a save fails and does not create the file again.
    files.files.erase("game.zst");
    Save();
    EXPECT_EQ(files.files.count("game.zst"), 0u) << "never created anew";
    EXPECT_EQ(gui.messages.back().title, "Saving was not Successful");
}

// The refusal names the file on its first line and its folder on the next, each with
// what could forge a line or hide a character written out, before the reason.
TEST_F(OpenSaveCloseTest, TheRefusalNamesTheFileAndItsFolder) {
    // path is what the dialog returns, and title is the file name the refusal prints on its first
    // line.
    struct Case {
        std::string path;
        std::string title;
        std::string text;
    };
    // Control characters in the name or the folder are written as \xNN, as "\x1B" and "\x0D" show.
    // A path with no folder gives "In the current folder.", and a file at the root gives the
    // folder "/". None of these paths exists, so each refusal ends with "No such file or
    // directory".
    const std::vector<Case> cases = {
        {"/home/user/states/game.bsz", "game.bsz",
         "The file \"game.bsz\" couldn't be opened.\rIn the folder \"/home/user/states\".\r"
         "No such file or directory"},
        {"/game.zst", "game.zst",
         "The file \"game.zst\" couldn't be opened.\rIn the folder \"/\".\r"
         "No such file or directory"},
        {"saves/old\rstates/a\x1b[2Jb.zst", "a\x1b[2Jb.zst",
         "The file \"a\\x1B[2Jb.zst\" couldn't be opened.\rIn the folder "
         "\"saves/old\\x0Dstates\".\r"
         "No such file or directory"},
        {"missing.zst", "missing.zst",
         "The file \"missing.zst\" couldn't be opened.\rIn the current folder.\r"
         "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_TRUE(testing::OpenThroughMenu(gui, model, c.path, c.title));
        EXPECT_EQ(gui.messages.back().text, c.text);
        EXPECT_EQ(gui.messages.back().title, "Error while loading file");
    }
}

TEST_F(OpenSaveCloseTest, AFailedOpenIsReportedAndChangesNothing) {
    Open("game.zst");
    Type("txtHours", "42");
    // The snapshot includes the unsaved 42 in Hours, which the failed open must not disturb.
    auto before = WindowState();
    files.failRead = true;
    Open("other.zst");
    EXPECT_EQ(gui.messages.back().text,
              "The file \"other.zst\" couldn't be opened.\rIn the current folder.\r"
              "Input/output error");
    EXPECT_EQ(gui.messages.back().title, "Error while loading file");
    EXPECT_EQ(gui.messages.back().icon, MessageIcon::Critical);
    EXPECT_EQ(WindowState(), before);
    EXPECT_EQ(model.WindowCaption(), "game.zst-Quorvane Editor");
    EXPECT_EQ(editor.File().Path(), "game.zst");
    EXPECT_FALSE(gui.waitCursor);

    files.failRead = false;
    // The failed open did not switch files, so this save writes 42 into game.zst and never creates
    // other.zst.
    Save();
    EXPECT_EQ(files.files["game.zst"][0x15F3], 42) << "a later save goes to the loaded file";
    EXPECT_EQ(files.files.count("other.zst"), 0u);
}

// Only a file that starts as a ZSNES state opens as one: any other file's bytes at
// the fields' offsets belong to something else (another emulator's compressed
// stream), which a save would corrupt.
TEST_F(OpenSaveCloseTest, AFileThatNoFormatClaimsIsRefusedWithWhatItLooksLikeAndLeftAsItWas) {
    // Builds a file of `size` bytes that starts with `start` and is filled with (i * 37 + 11)
    // truncated to a byte. For example, i = 32 gives 1195, stored as 171. If `start` is as long as
    // `size` or longer, the file is `start` alone.
    auto bytes = [](std::string_view start, size_t size) {
        Bytes file(start.begin(), start.end());
        for (size_t i = file.size(); i < size; ++i) {
            file.push_back(static_cast<uint8_t>(i * 37 + 11));
        }
        return file;
    };
    struct Case {
        Bytes file;
        std::string reason;
    };
    const std::string noSignature =
        "This file does not start as a save state that the editor reads.";
    // "ZSNES Save Stat" is one character short of the signature, so it counts as having no
    // signature at all. Each recognised foreign format gets its own reason, and each zlib header
    // gets the zlib reason.
    const std::vector<Case> cases = {
        {bytes("", 0x20000), noSignature},
        {bytes("", 0), "This file is empty."},
        {bytes("ZSNES Save Stat", 0x20000), noSignature},
        {bytes(std::string_view("PK\x05\x06", 4), 22),
         "This is an empty ZIP archive, not a save state."},
        {bytes("\x89PNG\r\n\x1A\n", 0x20000), "This is a PNG picture, not a save state."},
        {bytes("\xFF\xD8\xFF\xE0", 5000), "This is a JPEG picture, not a save state."},
        {bytes("\x78\x9C", 0x20000),
         "This is a zlib stream without the header of any save state the editor reads."},
        {bytes("\x78\x01", 0x20000),
         "This is a zlib stream without the header of any save state the editor reads."},
    };
    MakeFile("game.zst", {});
    Open("game.zst");
    Type("txtHours", "42");
    const auto before = WindowState();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        files.files["other.zst"] = c.file;
        Open("other.zst");
        // The reason is followed by the list of formats the editor reads. The window, its caption
        // and the refused file must all stay as they were.
        EXPECT_EQ(gui.messages.back().text,
                  "The file \"other.zst\" couldn't be opened.\rIn the current folder.\r" +
                      c.reason +
                      "\rThe editor reads the save states of ZSNES, Snes9x, RetroArch with a "
                      "Snes9x, bsnes or bsnes-mercury core, mednafen, ares, the bsnes program (its "
                      ".bst and .bsz files) and Mesen 2.");
        EXPECT_EQ(gui.messages.back().title, "Error while loading file");
        EXPECT_EQ(WindowState(), before);
        EXPECT_EQ(model.WindowCaption(), "game.zst-Quorvane Editor");
        EXPECT_EQ(files.files["other.zst"], c.file);
    }
    Save();
    EXPECT_EQ(files.files["game.zst"][0x15F3], 42) << "a later save goes to the loaded file";
    EXPECT_EQ(files.files["other.zst"], cases.back().file);

    // The 21 characters of the signature are enough to open a file, though ZsnesStart is 27 bytes.
    files.files["zsnes.zst"] = bytes("ZSNES Save State File", 21);
    Open("zsnes.zst");
    EXPECT_EQ(model.WindowCaption(), "zsnes.zst-Quorvane Editor") << "the signature alone opens";
}

TEST_F(OpenSaveCloseTest, CancellingTheDialogChangesNothing) {
    auto start = WindowState();
    gui.CancelDialog();
    model.Click(C("mnuOpen"));
    EXPECT_EQ(WindowState(), start);
    EXPECT_EQ(model.WindowCaption(), "Quorvane Save State Editor");
    // No "wait" call is recorded, so a cancelled dialog never shows the wait cursor.
    EXPECT_EQ(std::count(gui.calls.begin(), gui.calls.end(), "wait"), 0);

    Open("game.zst");
    auto loaded = WindowState();
    // No to the question about saving, then a cancelled dialog, keeps game.zst loaded with its
    // window unchanged.
    gui.Answer(MessageResult::No);
    gui.CancelDialog();
    model.Click(C("mnuOpen"));
    EXPECT_EQ(WindowState(), loaded);
    EXPECT_EQ(editor.File().Path(), "game.zst");
}

TEST_F(OpenSaveCloseTest, FileBAfterFileAShowsAndSavesAsFileBAlone) {
    // A sets bits, bosses, stations, a weapon, an area and icons; B holds values
    // that the decoders do not handle, so they would keep A's state.
    MakeFile("a.zst", {{0x15B7, 1},
                       {0x15B8, 0x13},
                       {0x15B9, 5},
                       {0xE43C, 1},
                       {0xE440, 2},
                       {0x15E5, 3},
                       {0x13B2, 2},
                       {0xD237, 0x34},
                       {0xD239, 0x34},
                       {0xD277, 0x35},
                       {0xD279, 0x35},
                       {0x15D3, 1}});
    MakeFile("b.zst", {{0x15B7, 200},
                       {0x15B8, 4},
                       {0x15B9, 20},
                       {0xE43C, 4},
                       {0xE440, 3},
                       {0x15E5, 9},
                       {0x13B2, 9}});
    // An editor that has only ever opened b.zst serves as the reference for the main editor, which
    // opens a.zst and then b.zst.
    testing::ScriptedGui aloneGui;
    testing::MemoryFileSystem aloneFiles;
    aloneFiles.files = files.files;
    Editor alone(aloneGui, aloneFiles);
    testing::OpenThroughMenu(aloneGui, alone.Model(), "b.zst");

    Open("a.zst");
    Open("b.zst");
    for (const auto& c : model.Controls()) {
        // File > Open Recent lists a.zst too, as it should: the files opened, not the file.
        if (c->name == "mnuRecentFile") {
            continue;
        }
        // Value, enabled, visible and text of each control must match the reference, so nothing
        // left over from a.zst shows.
        const Control& other = alone.Model().Get(c->name, c->index);
        EXPECT_EQ(c->value, other.value) << c->QualifiedName();
        EXPECT_EQ(c->enabled, other.enabled) << c->QualifiedName();
        EXPECT_EQ(c->visible, other.visible) << c->QualifiedName();
        EXPECT_EQ(c->text, other.text) << c->QualifiedName();
    }
    Click("chkBombHave");
    Save();
    // The reference editor is driven through its model directly. Its Yes answer is queued, and the
    // tab selected, by hand before the same click and save.
    aloneGui.Answer(MessageResult::Yes);
    alone.Model().SelectTab(alone.Model().Get("tstGroup2"), 2);
    alone.Model().Click(alone.Model().Get("chkBombHave"));
    alone.Model().Click(alone.Model().Get("mnuSave"));
    // Both saves must produce the same b.zst bytes and the same remembered area.
    EXPECT_EQ(files.files["b.zst"], aloneFiles.files["b.zst"]);
    EXPECT_EQ(editor.State().rememberedArea, alone.State().rememberedArea);
}

TEST_F(OpenSaveCloseTest, DefaultEntriesRestoreTheValuesLastReadOrWritten) {
    Open("game.zst");
    for (const auto& c : model.Controls()) {
        if (c->kind == Kind::TextBox) {
            // Blanks every text box so that the default entry has to refill each one.
            Type(c->name, "");
        }
    }
    Click("mnuDefaultAllStats");
    for (const testing::GoldenNumber& number : testing::kGoldenNumbers) {
        EXPECT_FALSE(C(number.box).text.empty()) << number.box;
    }
    EXPECT_EQ(C("txtEnergy").text, "1499") << "the box's limit applies";
    EXPECT_EQ(C("txtSuperMissiles").text, std::to_string(files.files["game.zst"][0x15DD]))
        << "all nineteen, Super Missiles too";

    // After a save, the default for Missiles is the 50 just written. Only that box is restored,
    // and Milliseconds keeps its 9.
    Type("txtMissiles", "50");
    Save();
    Type("txtMissiles", "7");
    Type("txtMilliseconds", "9");
    Click("mnuDefaultMissiles");
    EXPECT_EQ(C("txtMissiles").text, "50") << "the number now in the file";
    EXPECT_EQ(C("txtMilliseconds").text, "9") << "other boxes untouched";
}

TEST_F(OpenSaveCloseTest, ClosingAsksOnlyWithAFileAndEndsUnlessCancelled) {
    // With no file loaded, closing asks nothing and ends at once.
    EXPECT_TRUE(model.RequestClose());
    EXPECT_TRUE(gui.messages.empty());
    EXPECT_TRUE(gui.ended);

    gui.ended = false;
    Open("game.zst");
    const Bytes before = files.files["game.zst"];
    Type("txtHours", "");
    gui.Answer(MessageResult::Cancel);
    // The blank rule fills the box with "0" even when the close is then cancelled. The file is not
    // touched.
    EXPECT_FALSE(model.RequestClose());
    EXPECT_FALSE(gui.ended);
    EXPECT_EQ(C("txtHours").text, "0");
    EXPECT_EQ(files.files["game.zst"], before);

    gui.Answer(MessageResult::No);
    // No to the question ends the program without writing.
    Click("mnuExit");
    EXPECT_TRUE(gui.ended);
    EXPECT_EQ(files.files["game.zst"], before);
}

TEST_F(OpenSaveCloseTest, AFailedSaveOnClosingKeepsTheWindowOpen) {
    Open("game.zst");
    Type("txtHours", "5");
    files.failWrite = true;
    gui.Answer(MessageResult::Yes);
    // Yes followed by a failed write keeps the window open with the edit still in the box.
    EXPECT_FALSE(model.RequestClose());
    EXPECT_FALSE(gui.ended);
    EXPECT_EQ(gui.messages.back().title, "Saving was not Successful");
    EXPECT_EQ(C("txtHours").text, "5");

    files.failWrite = false;
    gui.Answer(MessageResult::Yes);
    EXPECT_TRUE(model.RequestClose());
    EXPECT_TRUE(gui.ended);
    EXPECT_EQ(files.files["game.zst"][0x15F3], 5);
    // A save made while closing shows no "Save Complete", so the close question stays the last
    // message.
    EXPECT_EQ(gui.messages.back().title, "Save Changes?") << "no success message";
}

TEST_F(OpenSaveCloseTest, AShortFileOpensAndGrowsWithZeroBytesWhenSaved) {
    // The signature's 27 bytes, then 1, 2, 3.
    Bytes shortFile = testing::ZsnesStart();
    shortFile.insert(shortFile.end(), {1, 2, 3});
    files.files["short.zst"] = shortFile;
    Open("short.zst");
    EXPECT_EQ(C("txtEnergy").text, "0");
    Type("txtMapX", "5");
    Save();
    const Bytes& after = files.files["short.zst"];
    // The save grows the file with zeros to 0x15F4, the end of Hours at 0x15F3.
    ASSERT_EQ(after.size(), 0x15F4u) << "up to the last numeric field written";
    EXPECT_EQ(Bytes(after.begin(), after.begin() + 30), shortFile);
    EXPECT_EQ(after[0x13B4], 5);
    // Compared against all zeros, the only non-zero bytes must be the original 30 and Map X at
    // 0x13B4. Every other field is saved as the 0 it was read as.
    for (size_t offset : Differences(Bytes(after.size(), 0), after)) {
        EXPECT_TRUE(offset < 30 || offset == 0x13B4) << std::hex << offset;
    }
}

}  // namespace
}  // namespace quorvane
