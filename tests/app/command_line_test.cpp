/*
 * Tests the three command-line entry points. OpenFromCommandLine opens a state in a shown window,
 * FileFromCommandLine picks the state's path and title from argv, and AnswerFromCommandLine
 * decides what to print before any window exists. Each test builds a char* argv over std::string
 * storage that it keeps alive for the whole call. The scripted GUI records its calls and messages,
 * so the open test can check that no Open dialog appeared and nothing was reported.
 */
#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "document/posix_file_system.h"
#include "editor/editor.h"
#include "editor/open_dialog_filter.h"
#include "gui/gui_test_support.h"
#include "gui/main_window.h"
#include "support/editor_fixture.h"
#include "support/scripted_gui.h"
#include "support/temp_folder.h"

namespace quorvane {
namespace {

// The state is written to a real temporary folder and read through PosixFileSystem, so the open
// goes through the real file path. The window must be shown and active before the command line is
// applied.
TEST(CommandLineTest, AStateNamedOnTheCommandLineOpensAtStartWithoutTheDialog) {
    testing::TempFolder folder;
    std::string path = folder.File("game.zst");
    testing::WriteFile(path, testing::PatternedSaveState(testing::kFullSize));
    testing::ScriptedGui gui;
    PosixFileSystem files;
    Editor editor{gui, files};
    ControlModel& model = editor.Model();
    MainWindow window{model, gui};
    ASSERT_TRUE(testing::ShowActive(window));

    std::string program = "quorvane-editor";
    // argv borrows the buffers of program and path, so both strings must outlive the call.
    std::vector<char*> argv = {program.data(), path.data()};
    OpenFromCommandLine(editor, &window, static_cast<int>(argv.size()), argv.data());
    // The open can finish after the call returns, so the test waits for the title. The title joins
    // the file name to the editor's name with a hyphen and no spaces.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.windowTitle() == "game.zst-Quorvane Editor"; }))
        << window.windowTitle().toStdString();
    EXPECT_TRUE(gui.messages.empty());
    // The dialog is recorded as "dialog:Open:" followed by the filter; a count of zero shows that
    // the file opened without asking.
    EXPECT_EQ(std::count(gui.calls.begin(), gui.calls.end(), "dialog:Open:" + OpenDialogFilter()),
              0);
    EXPECT_EQ(editor.File().Path(), path);
    // An enabled mnuSave shows that the model took the opened file as its document.
    EXPECT_TRUE(model.Get("mnuSave").enabled);
}

TEST(CommandLineTest, TheFirstArgumentThatIsNoOptionNamesTheState) {
    struct Case {
        std::vector<std::string> arguments;
        std::optional<std::string> path;
        std::string title;
    };
    // The title is the path's last component, so "/home/me/states/quest.state1" gives
    // "quest.state1". Only the first argument that is no option counts, and "--" makes the next
    // argument a file even when it starts with "-". An empty argument names no file.
    const Case cases[] = {
        {{"quorvane-editor"}, std::nullopt, ""},
        {{"quorvane-editor", "/home/me/states/quest.state1"},
         "/home/me/states/quest.state1",
         "quest.state1"},
        {{"quorvane-editor", "quest.000", "other.000"}, "quest.000", "quest.000"},
        {{"quorvane-editor", "--verbose", "quest.frz"}, "quest.frz", "quest.frz"},
        {{"quorvane-editor", "--", "-odd.000"}, "-odd.000", "-odd.000"},
        {{"quorvane-editor", ""}, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        // The cases are copied because argv needs writable char buffers, and the copies must live
        // until FileFromCommandLine returns.
        std::vector<std::string> arguments = c.arguments;
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        std::optional<ChosenFile> file =
            FileFromCommandLine(static_cast<int>(argv.size()), argv.data());
        // The last argument in the message identifies the failing case.
        ASSERT_EQ(file.has_value(), c.path.has_value()) << c.arguments.back();
        if (file) {
            EXPECT_EQ(file->path, *c.path);
            EXPECT_EQ(file->title, c.title);
        }
    }
}

// What the program answers without a window: the version, the usage, or the refusal
// of an option that neither it nor Qt knows; Qt's options, and their values, pass.
TEST(CommandLineTest, TheCommandLineIsAnsweredBeforeAnyWindow) {
    // None means the program goes on to a window; the other three are answers printed instead.
    enum class Answer { None, Version, Help, Refusal };
    struct Case {
        std::vector<std::string> arguments;
        Answer answer;
        std::string refused = {};
    };
    // Qt's -platform, -style, -geometry and -stylesheet take the next argument as their value,
    // also when written with two hyphens, so "-style --help" passes "--help" as a style. A value
    // after "=" passes for -style, but -reverse=1 and near-misses such as -platforms are refused.
    // The first of --help and an unknown option decides the answer. A lone "-" is refused, and so
    // is --verbose, which FileFromCommandLine skips.
    const Case cases[] = {
        {{"quorvane-editor", "--version"}, Answer::Version},
        {{"quorvane-editor", "quest.000", "--version"}, Answer::Version},
        {{"quorvane-editor"}, Answer::None},
        {{"quorvane-editor", "quest.000"}, Answer::None},
        {{"quorvane-editor", "--", "--version"}, Answer::None},
        {{"quorvane-editor", "--versions"}, Answer::Refusal, "--versions"},
        {{"quorvane-editor", "--help"}, Answer::Help},
        {{"quorvane-editor", "-h", "quest.000"}, Answer::Help},
        {{"quorvane-editor", "--", "--help"}, Answer::None},
        {{"quorvane-editor", "--bogus", "--help"}, Answer::Refusal, "--bogus"},
        {{"quorvane-editor", "--help", "--bogus"}, Answer::Help},
        {{"quorvane-editor", "-x"}, Answer::Refusal, "-x"},
        {{"quorvane-editor", "-"}, Answer::Refusal, "-"},
        {{"quorvane-editor", "--verbose", "quest.frz"}, Answer::Refusal, "--verbose"},
        {{"quorvane-editor", "-platform", "offscreen", "quest.000"}, Answer::None},
        {{"quorvane-editor", "--platform", "offscreen"}, Answer::None},
        {{"quorvane-editor", "-style", "--help"}, Answer::None},
        {{"quorvane-editor", "-style=Fusion", "--bogus"}, Answer::Refusal, "--bogus"},
        {{"quorvane-editor", "-geometry", "800x600+0+0", "-reverse", "quest.000"}, Answer::None},
        {{"quorvane-editor", "-stylesheet", "look.qss", "-widgetcount"}, Answer::None},
        {{"quorvane-editor", "-reverse=1"}, Answer::Refusal, "-reverse=1"},
        {{"quorvane-editor", "-platforms"}, Answer::Refusal, "-platforms"},
    };
    const std::string usage = "Usage: quorvane-editor [OPTION]... [FILE]\n";
    for (const Case& c : cases) {
        std::vector<std::string> arguments = c.arguments;
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        // Each case is traced by its first argument after the program name, or "(none)" for the
        // bare program.
        SCOPED_TRACE(arguments.size() > 1 ? arguments[1] : "(none)");
        const std::optional<AnswerWithoutWindow> answer =
            AnswerFromCommandLine(static_cast<int>(argv.size()), argv.data());
        ASSERT_EQ(answer.has_value(), c.answer != Answer::None);
        if (!answer) {
            continue;
        }
        switch (c.answer) {
            case Answer::Version:
                // The version is the program name and a three-part number, printed on standard
                // output with exit status 0.
                EXPECT_TRUE(std::regex_match(
                    answer->text, std::regex(R"(quorvane-editor [0-9]+\.[0-9]+\.[0-9]+\n)")))
                    << answer->text;
                EXPECT_FALSE(answer->onStandardError);
                EXPECT_EQ(answer->exitStatus, 0);
                break;
            case Answer::Help:
                // The help starts with the usage line and also names the terminal program
                // quorvane-state and its manual page.
                EXPECT_TRUE(answer->text.starts_with(usage)) << answer->text;
                for (const char* words : {"save state", "--version", "--help", "-platform",
                                          "quorvane-state", "man quorvane-state"}) {
                    EXPECT_NE(answer->text.find(words), std::string::npos) << words;
                }
                EXPECT_FALSE(answer->onStandardError);
                EXPECT_EQ(answer->exitStatus, 0);
                break;
            case Answer::Refusal:
                // A refusal quotes the option, repeats the usage and points to --help. It goes to
                // standard error with exit status 2.
                EXPECT_EQ(answer->text, "quorvane-editor: unknown option '" + c.refused + "'\n" +
                                            usage +
                                            "Try 'quorvane-editor --help' for more information.\n");
                EXPECT_TRUE(answer->onStandardError);
                EXPECT_EQ(answer->exitStatus, 2);
                break;
            case Answer::None:
                break;
        }
    }
}

}  // namespace
}  // namespace quorvane
