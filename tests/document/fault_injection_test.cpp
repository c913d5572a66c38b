/*
 * Drives the whole editor against real files in a temporary folder while chosen system calls fail,
 * checking that each failure is reported, that the file on disk keeps its old bytes and that no
 * temporary file is left. FaultTest builds the ScriptedGui, FailingCalls, PosixFileSystem and
 * Editor together, and a test sets calls.failing before the action it wants to break. The
 * full-disk case runs in a forked child that mounts a small tmpfs over the folder in its own mount
 * namespace.
 */
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "document/editor.h"
#include "document/posix_file_system.h"
#include "support/failing_calls.h"
#include "support/scripted_gui.h"
#include "support/temp_folder.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using testing::FailingCalls;
using testing::PatternedBytes;
using testing::ReadFile;
using testing::ScriptedGui;
using testing::TempFolder;
using testing::WriteFile;

constexpr size_t kSize = 0x40000;

// The editor on real files, its system calls open to failure.
class FaultTest : public ::testing::Test {
  protected:
    void SetUp() override {
        path = folder.File("game.zst");
        original = PatternedBytes(kSize);
        // Sets the byte that a saved Hours of 42 lands in to 1, so reading 42 there later proves
        // the save reached the disk.
        original[0x15F3] = 1;
        WriteFile(path, original);
    }

    void Open(const std::string& file) {
        gui.ChooseFile(file, fs::path(file).filename().string());
        model.Click(model.Get("mnuOpen"));
    }

    // Types Hours and saves; returns the title of the last message.
    std::string EditAndSave() {
        model.SetText(model.Get("txtHours"), "42");
        // The Yes is queued before the click so the scripted GUI already holds the answer when the
        // save asks.
        gui.Answer(MessageResult::Yes);
        model.Click(model.Get("mnuSave"));
        return gui.messages.back().title;
    }

    TempFolder folder;
    std::string path;
    Bytes original;
    ScriptedGui gui;
    // Declared before files and editor, which are built from it in member order; setting
    // calls.failing in a test affects the system calls the editor makes through files from then
    // on.
    FailingCalls calls;
    PosixFileSystem files{calls};
    Editor editor{gui, files};
    ControlModel& model = editor.Model();
};

TEST_F(FaultTest, AnIoErrorWhileReadingIsReportedAndLoadsNothing) {
    calls.failing = FailingCalls::Step::Read;
    Open(path);
    // The message joins the editor's own sentence and the system's error text with a carriage
    // return.
    EXPECT_EQ(gui.messages.back().text, "The file couldn't be opened.\rInput/output error");
    EXPECT_EQ(model.WindowCaption(), "Quorvane Save State Editor");
    EXPECT_FALSE(editor.File().IsLoaded());
    EXPECT_FALSE(model.Get("mnuSave").enabled);
}

TEST_F(FaultTest, EveryFailingStepOfASaveIsReportedAndLeavesTheFileAsItWas) {
    Open(path);
    // Each step fails on its own save of the same open editor, so every failure must leave the
    // editor fit for the next save.
    for (auto step : {FailingCalls::Step::Read, FailingCalls::Step::Write, FailingCalls::Step::Sync,
                      FailingCalls::Step::Rename, FailingCalls::Step::Temporary}) {
        calls.failing = step;
        EXPECT_EQ(EditAndSave(), "Saving was not Successful") << static_cast<int>(step);
        EXPECT_EQ(ReadFile(path), original) << static_cast<int>(step);
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1)
            << "no temporary file is left";
    }
    calls.failing = FailingCalls::Step::None;
    EXPECT_EQ(EditAndSave(), "Save Complete") << "the editor goes on working";
    EXPECT_EQ(ReadFile(path)[0x15F3], 42);
}

TEST_F(FaultTest, AFileDeletedOrReplacedByAFolderIsNotSaved) {
    Open(path);
    // Removing the opened file must not let the save create it anew, and a folder put in its place
    // must not be replaced either.
    fs::remove(path);
    EXPECT_EQ(EditAndSave(), "Saving was not Successful");
    EXPECT_FALSE(fs::exists(path));
    fs::create_directory(path);
    EXPECT_EQ(EditAndSave(), "Saving was not Successful");
    EXPECT_TRUE(fs::is_directory(path));
}

TEST_F(FaultTest, ASymbolicLinkStaysALinkAndItsTargetIsSaved) {
    std::string link = folder.File("link.zst");
    fs::create_symlink(path, link);
    Open(link);
    EXPECT_EQ(EditAndSave(), "Save Complete");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFile(path)[0x15F3], 42);
}

// Runs `check` in a child process with a mount namespace of its own, in which a
// small tmpfs is mounted over `folder`. Needs root.
bool InSmallDisk(const std::string& folder, const std::function<bool()>& check) {
    pid_t child = fork();
    if (child == 0) {
        // The root mount is made private, recursively, so the tmpfs mount does not spread back to
        // the parent's namespace; any failed step ends the child with status 1.
        bool mounted = unshare(CLONE_NEWNS) == 0 &&
                       mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                       mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=600k") == 0;
        // _exit leaves without running the exit handlers and test-framework teardown copied into
        // the child.
        _exit(mounted && check() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(DiskFull, ASaveOnAFullDiskIsReportedAndLeavesTheFileAsItWas) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "mounting a small tmpfs in a private mount namespace needs root";
    }
    TempFolder folder;
    EXPECT_TRUE(InSmallDisk(folder.Path().string(), [&] {
        std::string path = folder.File("game.zst");
        Bytes original = PatternedBytes(kSize);
        WriteFile(path, original);
        // Most of what is left is taken, so a second copy of the file does not fit.
        WriteFile(folder.File("filler"), Bytes(200 * 1024, 1));
        ScriptedGui gui;
        PosixFileSystem files;
        Editor editor(gui, files);
        gui.ChooseFile(path, "game.zst");
        editor.Model().Click(editor.Model().Get("mnuOpen"));
        editor.Model().SetText(editor.Model().Get("txtHours"), "42");
        bool failed = !editor.WriteSaveState(true, false) &&
                      gui.messages.back().title == "Saving was not Successful";
        bool unchanged = ReadFile(path) == original;
        // Freeing the filler leaves room for a copy, so the same editor must now save and write
        // 42.
        fs::remove(folder.File("filler"));
        bool savedLater = editor.WriteSaveState(true, false) && ReadFile(path)[0x15F3] == 42;
        return failed && unchanged && savedLater;
    }));
}

}  // namespace
}  // namespace quorvane
