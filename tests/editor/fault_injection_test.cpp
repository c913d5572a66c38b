/*
 * Runs the editor on real files in a temporary folder, with PosixFileSystem over FailingCalls so
 * that one chosen step of the system calls fails. Each test checks that the failure is reported
 * with the system's own error text, leaves the file's bytes as they were and leaves no stray file
 * behind. It also checks that the editor saves normally once the fault is gone. The fixture writes
 * a 256 KiB patterned file with Hours at 1, so typing 42 is always a change. EditAndSave types
 * Hours 42, answers Yes to the confirmation and clicks Save. The last test uses a small private
 * tmpfs to meet a real full disk.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "document/posix_file_system.h"
#include "editor/editor.h"
#include "support/failing_calls.h"
#include "support/open_through_menu.h"
#include "support/private_tmpfs.h"
#include "support/scripted_gui.h"
#include "support/temp_folder.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using testing::FailingCalls;
using testing::OnPrivateTmpfs;
using testing::PatternedBytes;
using testing::ReadFile;
using testing::ScriptedGui;
using testing::TempFolder;
using testing::TmpfsOutcome;
using testing::WriteFile;

// 0x40000 bytes, 256 KiB: in the full-disk test, one copy fits on the small tmpfs and a second
// does not.
constexpr size_t kSize = 0x40000;

// The editor on real files, its system calls open to failure.
class FaultTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Every test opens this path; the folder holds nothing else.
        path = folder.File("game.zst");
        original = PatternedBytes(kSize);
        // Hours starts at 1, so saving 42 is always a change that must be written.
        original[0x15F3] = 1;
        WriteFile(path, original);
    }

    // Opens through the File menu, as the user does, with the GUI answering the file dialog with
    // `file`.
    void Open(const std::string& file) { testing::OpenThroughMenu(gui, model, file); }

    // Types Hours and saves; returns the title of the last message.
    std::string EditAndSave() {
        // The confirmation question is answered Yes before the click, because the scripted GUI
        // takes its answers in advance.
        model.SetText(model.Get("txtHours"), "42");
        gui.Answer(MessageResult::Yes);
        model.Click(model.Get("mnuSave"));
        // Only the title is returned, so callers compare against "Save Complete" or the failure
        // title.
        return gui.messages.back().title;
    }

    // Declaration order is construction order: `calls` must exist before `files` takes it, and
    // `gui` and `files` before `editor` takes them. `model` refers into `editor`.
    TempFolder folder;
    std::string path;
    Bytes original;
    ScriptedGui gui;
    FailingCalls calls;
    PosixFileSystem files{calls};
    Editor editor{gui, files};
    ControlModel& model = editor.Model();
};

TEST_F(FaultTest, AnIoErrorWhileReadingIsReportedAndLoadsNothing) {
    // Only reads fail, so the open fails at the read itself with EIO, reported as "Input/output
    // error".
    calls.failing = FailingCalls::Step::Read;
    Open(path);
    // A file given with a full path names its folder in the message, unlike a bare name.
    EXPECT_EQ(gui.messages.back().text,
              "The file \"game.zst\" couldn't be opened.\rIn the folder \"" +
                  folder.Path().string() + "\".\rInput/output error");
    // The initial caption and a disabled Save show that no document was loaded.
    EXPECT_EQ(model.WindowCaption(), "Quorvane Save State Editor");
    EXPECT_FALSE(editor.File().IsLoaded());
    EXPECT_FALSE(model.Get("mnuSave").enabled);
}

TEST_F(FaultTest, EveryFailingStepOfASaveIsReportedAndLeavesTheFileAsItWas) {
    // Without this first save, a fault could meet the backup step instead of the commit.
    Open(path);
    // The first save keeps its backup; the faults then meet the commit alone.
    model.SetText(model.Get("txtHours"), "41");
    gui.Answer(MessageResult::Yes);
    model.Click(model.Get("mnuSave"));
    ASSERT_EQ(gui.messages.back().title, "Save Complete");
    // The reference becomes the file as the first save left it.
    original = ReadFile(path);
    // Each step fails in turn, from reading the file again before the write to making the
    // temporary file.
    for (auto step : {FailingCalls::Step::Read, FailingCalls::Step::Write, FailingCalls::Step::Sync,
                      FailingCalls::Step::Rename, FailingCalls::Step::Temporary}) {
        calls.failing = step;
        EXPECT_EQ(EditAndSave(), "Saving was not Successful") << static_cast<int>(step);
        EXPECT_EQ(gui.messages.back().text,
                  "The file couldn't be saved successfully.\rInput/output error")
            << static_cast<int>(step);
        // Byte-for-byte equal: a failed commit writes nothing into the original.
        EXPECT_EQ(ReadFile(path), original) << static_cast<int>(step);
        // Exactly one entry, the file itself, so a failing step leaves no temporary file behind.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1)
            << "no temporary file is left";
    }
    // With faults off, the same editor and document must save normally.
    calls.failing = FailingCalls::Step::None;
    EXPECT_EQ(EditAndSave(), "Save Complete") << "the editor goes on working";
    // 0x15F3 is Hours; 42 shows the last edit reached the file.
    EXPECT_EQ(ReadFile(path)[0x15F3], 42);
}

TEST_F(FaultTest, AFileDeletedOrReplacedByAFolderIsNotSaved) {
    Open(path);
    // The file vanishes after the open; the save must fail and create no new file.
    fs::remove(path);
    EXPECT_EQ(EditAndSave(), "Saving was not Successful");
    EXPECT_FALSE(fs::exists(path));
    // Now a folder stands at the path, and it must still be a folder afterwards.
    fs::create_directory(path);
    EXPECT_EQ(EditAndSave(), "Saving was not Successful");
    EXPECT_TRUE(fs::is_directory(path));
}

TEST_F(FaultTest, ASymbolicLinkStaysALinkAndItsTargetIsSaved) {
    std::string link = folder.File("link.zst");
    // The link is opened, not the file it leads to.
    fs::create_symlink(path, link);
    Open(link);
    EXPECT_EQ(EditAndSave(), "Save Complete");
    // The save writes into the link's target; the link itself is not replaced by a regular file.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFile(path)[0x15F3], 42);
}

TEST(DiskFull, ASaveOnAFullDiskIsReportedAndLeavesTheFileAsItWas) {
    TempFolder folder;
    // OnPrivateTmpfs runs the lambda over a private 600 KiB tmpfs mounted on the folder and
    // reports whether it returned true.
    TmpfsOutcome outcome = OnPrivateTmpfs(folder.Path().string(), "size=600k", [&] {
        std::string path = folder.File("game.zst");
        Bytes original = PatternedBytes(kSize);
        WriteFile(path, original);
        // Most of what is left is taken, so a second copy of the file does not fit.
        WriteFile(folder.File("filler"), Bytes(200 * 1024, 1));
        // A fresh GUI and editor, built inside the lambda so that they work on the tmpfs.
        ScriptedGui gui;
        PosixFileSystem files;
        Editor editor(gui, files);
        testing::OpenThroughMenu(gui, editor.Model(), path, "game.zst");
        editor.Model().SetText(editor.Model().Get("txtHours"), "42");
        // `failed` requires the false return, the failure title and the "No space left on device"
        // text together.
        bool failed = !editor.WriteSaveState(SaveMode::Agreed) &&
                      gui.messages.back().title == "Saving was not Successful" &&
                      gui.messages.back().text ==
                          "The file couldn't be saved successfully.\rNo space left on device";
        // The full disk must leave the original bytes in place.
        bool unchanged = ReadFile(path) == original;
        // Freeing the filler makes room for a second copy of the file.
        fs::remove(folder.File("filler"));
        // The same editor saves once there is room, and Hours 42 reaches the file.
        bool savedLater = editor.WriteSaveState(SaveMode::Agreed) && ReadFile(path)[0x15F3] == 42;
        return failed && unchanged && savedLater;
    });
    // Where no private mount is possible, the test is skipped with the reason rather than failed.
    if (outcome.result == TmpfsOutcome::Result::Unavailable) {
        GTEST_SKIP() << "a small disk of its own is not available here: " << outcome.missing;
    }
    EXPECT_EQ(outcome.result, TmpfsOutcome::Result::Passed);
}

}  // namespace
}  // namespace quorvane
