/*
 * Checks MainWindow as a user meets it: a client area of fixed size with the menu bar added above
 * it, a title that follows the model's caption, menu shortcuts that reach the menu even while a
 * text box has the focus, F1 help from any focused widget, and closing that asks the model's
 * unload rule. Each test builds its window over the fixture's ControlModel and a
 * testing::ScriptedGui, whose calls list records each service the window asked for. Rules that a
 * test needs are attached to the model before the window is constructed.
 */
#include "gui/main_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>

#include <string>
#include <vector>

#include "gui/model_view.h"
#include "gui_test_support.h"
#include "support/scripted_gui.h"
#include "window/window_tables.h"

namespace quorvane {
namespace {

class MainWindowTest : public ::testing::Test {
  protected:
    // Every test starts from a model that already holds the window's controls, so a control can be
    // looked up by its name.
    MainWindowTest() { BuildWindow(model); }

    // A numeric box as it is after a file is opened, with the keyboard focus.
    QLineEdit* FocusTextBox(MainWindow& window, const char* name) {
        // The box is enabled and given the text "12" through the model, not the widget. Later
        // checks compare against this "12" to prove that a key never reached the box.
        Control& box = model.Get(name);
        model.SetEnabled(box, true);
        model.SetText(box, "12");
        // The widget is found through the view's map from control to widget. qobject_cast gives
        // null if the control is not shown as a QLineEdit.
        auto* edit = qobject_cast<QLineEdit*>(window.View()->WidgetOf(box));
        edit->setFocus();
        return edit;
    }

    ControlModel model;
    testing::ScriptedGui gui;
};

TEST_F(MainWindowTest, ClientAreaKeepsTheOriginalSizeAndTheWindowCannotGrow) {
    MainWindow window(model, gui);
    ASSERT_TRUE(testing::ShowActive(window));

    EXPECT_EQ(window.centralWidget()->size(), QSize(577, 401));
    // The window is the client area plus the menu bar's height. For example, a 20-pixel menu bar
    // gives 577 by 421, so the menu bar takes no room from the 401-pixel client area.
    EXPECT_EQ(window.size(), QSize(577, 401 + window.menuBar()->height()));
    // Equal minimum and maximum sizes pin the window to one size, so it cannot be resized.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(window.windowIcon().isNull());
}

TEST_F(MainWindowTest, TitleFollowsTheModelsCaption) {
    MainWindow window(model, gui);
    EXPECT_EQ(window.windowTitle(), "Quorvane Save State Editor");

    // Only the model changes here. The title must follow it without any call on the window.
    model.SetWindowCaption("game.zs1-Quorvane Editor");

    EXPECT_EQ(window.windowTitle(), "game.zs1-Quorvane Editor");
}

TEST_F(MainWindowTest, MenuShortcutsWinOverTheKeysOfAFocusedTextBox) {
    struct Case {
        const char* entry;
        QKeyCombination keys;
        bool runs;  // only enabled entries answer their shortcut
    };
    const Case cases[] = {
        {"mnuAbout", Qt::CTRL | Qt::Key_A, true},
        {"mnuOpen", Qt::CTRL | Qt::Key_O, true},
        {"mnuExit", Qt::CTRL | Qt::Key_Q, true},
        {"mnuDefaultAllStats", QKeyCombination(Qt::Key_F5), false},
    };
    std::vector<std::string> clicked;
    for (const Case& c : cases) {
        model.Attach(c.entry, Event::Click,
                     [&clicked](EventArgs& args) { clicked.push_back(args.control.name); });
    }
    MainWindow window(model, gui);
    ASSERT_TRUE(testing::ShowActive(window));
    QLineEdit* edit = FocusTextBox(window, "txtMissiles");
    ASSERT_TRUE(edit->hasFocus());

    std::vector<std::string> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // A QLineEdit would use Ctrl+A to select all its text. The checks below show the menu took
        // the key instead: no selection, and the text still "12".
        QTest::keyClick(edit, c.keys.key(), c.keys.keyboardModifiers());
        if (c.runs) {
            expected.push_back(c.entry);
        }
        EXPECT_EQ(clicked, expected);
        EXPECT_FALSE(edit->hasSelectedText());
        EXPECT_EQ(model.Get("txtMissiles").text, "12");
    }
}

TEST_F(MainWindowTest, F1AnywhereInTheWindowOpensTheHelp) {
    MainWindow window(model, gui);
    ASSERT_TRUE(testing::ShowActive(window));
    // The three widgets differ in kind: a text box, the tstGroup2 control's widget, and the menu
    // bar itself.
    QWidget* focused[] = {FocusTextBox(window, "txtMissiles"),
                          window.View()->WidgetOf(model.Get("tstGroup2")), window.menuBar()};
    for (QWidget* widget : focused) {
        SCOPED_TRACE(widget->objectName().toStdString());
        // The list is cleared on each pass, so each widget's F1 must add exactly one "help" of its
        // own.
        gui.calls.clear();

        QTest::keyClick(widget, Qt::Key_F1);

        EXPECT_EQ(gui.calls, (std::vector<std::string>{"help"}));
    }
}

TEST_F(MainWindowTest, ClosingTheWindowRunsTheUnloadRuleWhichMayCancel) {
    for (bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelled" : "closed");
        int asked = 0;
        // Each pass replaces the rule. The rule counts the times it is asked and sets the cancel
        // flag for that pass.
        model.SetUnloadRule([&](bool& cancelled) {
            ++asked;
            cancelled = cancel;
        });
        MainWindow window(model, gui);
        ASSERT_TRUE(testing::ShowActive(window));

        // QWidget::close returns false when the close was refused. So a cancelled unload gives
        // false and leaves the window visible.
        EXPECT_EQ(window.close(), !cancel);

        EXPECT_EQ(asked, 1);
        EXPECT_EQ(window.isVisible(), cancel);
    }
}

}  // namespace
}  // namespace quorvane
