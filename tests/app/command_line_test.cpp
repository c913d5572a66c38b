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
    std::vector<char*> argv = {program.data(), path.data()};
    OpenFromCommandLine(editor, &window, static_cast<int>(argv.size()), argv.data());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.windowTitle() == "game.zst-Quorvane Editor"; }))
        << window.windowTitle().toStdString();
    EXPECT_TRUE(gui.messages.empty());
    EXPECT_EQ(std::count(gui.calls.begin(), gui.calls.end(), "dialog:Open:" + OpenDialogFilter()),
              0);
    EXPECT_EQ(editor.File().Path(), path);
    EXPECT_TRUE(model.Get("mnuSave").enabled);
}

TEST(CommandLineTest, TheFirstArgumentThatIsNoOptionNamesTheState) {
    struct Case {
        std::vector<std::string> arguments;
        std::optional<std::string> path;
        std::string title;
    };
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
        std::vector<std::string> arguments = c.arguments;
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        std::optional<ChosenFile> file =
            FileFromCommandLine(static_cast<int>(argv.size()), argv.data());
        ASSERT_EQ(file.has_value(), c.path.has_value()) << c.arguments.back();
        if (file) {
            EXPECT_EQ(file->path, *c.path);
            EXPECT_EQ(file->title, c.title);
        }
    }
}

TEST(CommandLineTest, VersionIsAskedForBeforeAnyDoubleDash) {
    struct Case {
        std::vector<std::string> arguments;
        bool asked;
    };
    const Case cases[] = {
        {{"quorvane-editor", "--version"}, true},
        {{"quorvane-editor", "quest.000", "--version"}, true},
        {{"quorvane-editor"}, false},
        {{"quorvane-editor", "quest.000"}, false},
        {{"quorvane-editor", "--", "--version"}, false},
        {{"quorvane-editor", "--versions"}, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = c.arguments;
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        const std::optional<std::string> version =
            VersionFromCommandLine(static_cast<int>(argv.size()), argv.data());
        ASSERT_EQ(version.has_value(), c.asked) << c.arguments.back();
        if (version) {
            EXPECT_TRUE(std::regex_match(*version,
                                         std::regex(R"(quorvane-editor [0-9]+\.[0-9]+\.[0-9]+\n)")))
                << *version;
        }
    }
}

}  // namespace
}  // namespace quorvane
