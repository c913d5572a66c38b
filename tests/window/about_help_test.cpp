/*
 * Builds the window's control model, attaches the About and Help handlers to a scripted GUI that
 * records each message box and call instead of showing it, then clicks the menu entries and checks
 * what was recorded.
 */
#include "window/about_help.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/scripted_gui.h"
#include "window/window_tables.h"

namespace quorvane {
namespace {

// Splits only at carriage returns, the line break the About text uses; an empty line between two
// breaks stays as an empty string, so the count and the indices match the lines as shown.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line, '\r');) {
        lines.push_back(line);
    }
    return lines;
}

TEST(AboutTest, ShowsSevenLinesThatSayOnlyWhatTheLicenceSays) {
    ControlModel model;
    BuildWindow(model);
    testing::ScriptedGui gui;
    AttachAboutAndHelp(model, gui);

    ASSERT_TRUE(model.Click(model.Get("mnuAbout")));

    ASSERT_EQ(gui.messages.size(), 1u);
    const testing::ScriptedGui::Message& about = gui.messages.front();
    EXPECT_EQ(about.title, "About Quorvane Editor");
    EXPECT_EQ(about.icon, MessageIcon::Information);
    EXPECT_EQ(about.buttons, MessageButtons::Ok);
    // No newline may appear, so splitting at '\r' alone sees every line of the message.
    EXPECT_EQ(about.text.find('\n'), std::string::npos);
    const std::vector<std::string> lines = Lines(about.text);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[4], "");
    // The licence grants its rights and disclaims any warranty; it reserves none.
    EXPECT_NE(lines[3].find("MIT License"), std::string::npos);
    EXPECT_NE(lines[3].find("copyright notice"), std::string::npos);
    EXPECT_EQ(lines[5], "It is provided \"as is\", without warranty of any kind.");
    EXPECT_EQ(lines[6], "Copyright (c) 2026 the Quorvane Editor developers.");
    EXPECT_EQ(about.text.find("reserved"), std::string::npos);
}

TEST(AboutTest, HelpMenuEntryOpensTheHelp) {
    ControlModel model;
    BuildWindow(model);
    testing::ScriptedGui gui;
    AttachAboutAndHelp(model, gui);

    ASSERT_TRUE(model.Click(model.Get("mnuHelp")));

    EXPECT_EQ(gui.calls, std::vector<std::string>{"help"});
}

}  // namespace
}  // namespace quorvane
