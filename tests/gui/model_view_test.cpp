/*
 * Checks ModelView, which turns the controls of a ControlModel into Qt widgets and menu actions
 * and routes what the user does back through the model's rules. The fixture adds every control and
 * rule first and builds the view last, over a QMenuBar that the fixture owns. Tests then drive the
 * widgets with QTest. They check three things: the model's fields, the state of the widgets, and
 * the ordered log that the rules append to. Widget<T>, WidgetOf and ActionOf map a Control to what
 * the view made for it.
 */
#include "gui/model_view.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "gui/model_line_edit.h"
#include "gui_test_support.h"

namespace quorvane {
namespace {

// A small window: a tab strip with two panels, text boxes, a check box, an option
// group in a frame and a menu with a submenu, and rules that log what runs.
class ModelViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // selectedTab counts from 1, while the tab bar counts from 0. Clicking the second tab, at
        // Qt index 1, gives selectedTab 2.
        strip = &model.Add({.name = "tstMain",
                            .kind = Kind::TabStrip,
                            .left = 240,
                            .top = 240,
                            .width = 3375,
                            .height = 3615,
                            .tabIndex = 0,
                            .tabs = {"Ammo", "Life"}});
        for (int i = 1; i <= 2; ++i) {
            // Both panels share the name picEditing and are told apart by index 1 and 2. Only
            // panel 1 starts enabled and visible, so the controls on panel 2 start hidden.
            panels.push_back(&model.Add({.name = "picEditing",
                                         .index = i,
                                         .kind = Kind::PictureBox,
                                         .left = 360,
                                         .top = 720,
                                         .width = 3135,
                                         .height = 3015,
                                         .enabled = i == 1,
                                         .visible = i == 1}));
        }
        // The tab indexes run against the screen order. txtEnergy sits above txtMaxEnergy but has
        // index 3 against 2, so Tab reaches txtMaxEnergy first.
        energy = &AddBox("txtEnergy", 3);
        maxEnergy = &AddBox("txtMaxEnergy", 2);
        check = &model.Add({.name = "chkBombHave",
                            .kind = Kind::CheckBox,
                            .container = panels[0],
                            .left = 120,
                            .top = 1200,
                            .width = 735,
                            .height = 255,
                            .tabIndex = 1,
                            .caption = "Bomb"});
        // chkMoonWalk lies on the hidden panel 2. Its tab index of 4 falls between txtEnergy and
        // the options, so the Tab test can show that it is skipped.
        hiddenCheck = &model.Add({.name = "chkMoonWalk",
                                  .kind = Kind::CheckBox,
                                  .container = panels[1],
                                  .tabIndex = 4,
                                  .caption = "Moon Walk"});
        frame = &model.Add({.name = "Frame1",
                            .kind = Kind::Frame,
                            .container = panels[0],
                            .top = 1560,
                            .width = 3000,
                            .height = 615});
        for (const char* name : {"optNone", "optGrapple"}) {
            // options.empty() is read before push_back. So the first button gets left 120 and tab
            // index 5, and the second gets left 1320 and tab index 6.
            options.push_back(&model.Add({.name = name,
                                          .kind = Kind::OptionButton,
                                          .container = frame,
                                          .left = options.empty() ? 120 : 1320,
                                          .top = 120,
                                          .width = 1095,
                                          .height = 255,
                                          .tabIndex = options.empty() ? 5 : 6,
                                          .caption = name}));
        }
        file = &model.Add({.name = "mnuFile", .kind = Kind::Menu, .caption = "&File"});
        open = &model.Add({.name = "mnuOpen",
                           .kind = Kind::Menu,
                           .container = file,
                           .caption = "&Open",
                           .shortcut = "Ctrl+O"});
        // A caption of "-" is expected to become a separator action.
        model.Add({.name = "mnuDash1", .kind = Kind::Menu, .container = file, .caption = "-"});
        oneStat = &model.Add({.name = "mnuDefaultOneStat",
                              .kind = Kind::Menu,
                              .container = file,
                              .caption = "Default One &Stat",
                              .enabled = false});
        // Giving mnuDefaultOneStat a child makes it a submenu. Both the submenu and its child
        // start disabled.
        model.Add({.name = "mnuDefaultEnergy",
                   .kind = Kind::Menu,
                   .container = oneStat,
                   .caption = "&Energy",
                   .enabled = false});

        // The rule shows and enables only the panel whose 1-based number equals the selected tab.
        // With selectedTab 2, only panels[1] is shown.
        model.Attach(*strip, Event::Click, [this](EventArgs& args) {
            for (size_t i = 0; i < panels.size(); ++i) {
                bool selected = static_cast<int>(i) + 1 == args.control.selectedTab;
                model.SetVisible(*panels[i], selected);
                model.SetEnabled(*panels[i], selected);
            }
        });
        for (Control* c : {check, options[0], options[1], open}) {
            Log(*c, Event::Click, "Click");
        }
        for (Control* c : {energy, maxEnergy}) {
            Log(*c, Event::GotFocus, "GotFocus");
            Log(*c, Event::LostFocus, "LostFocus");
        }
        // A key filter that drops letters, and a change rule that logs the text.
        model.Attach(*energy, Event::KeyPress, [](EventArgs& args) {
            // Setting keyCode to 0 makes the view drop the key, so letters never reach the text.
            if (std::isalpha(args.keyCode) != 0) {
                args.keyCode = 0;
            }
        });
        // The rule runs after each accepted change and logs the whole text at that moment.
        model.Attach(*energy, Event::Change,
                     [this](EventArgs& args) { log.push_back("Change:" + args.control.text); });

        // The view is made after every control and rule exists.
        view = std::make_unique<ModelView>(model, &menuBar);
    }

    // Every box goes on panel 0 with a MaxLength of 4. Only the box with tab index 3 is placed at
    // top 120, and all others at 600.
    Control& AddBox(const char* name, int tabIndex) {
        return model.Add({.name = name,
                          .kind = Kind::TextBox,
                          .container = panels[0],
                          .left = 2280,
                          .top = tabIndex == 3 ? 120 : 600,
                          .width = 470,
                          .height = 285,
                          .tabIndex = tabIndex,
                          .toolTipText = name,
                          .maxLength = 4});
    }

    void Log(Control& c, Event event, const std::string& what) {
        // what is captured by value because callers pass string literals. The temporary that the
        // reference is bound to dies once Log returns, while the rule lives on.
        model.Attach(c, event, [this, what](EventArgs& args) {
            log.push_back(args.control.name + "." + what);
        });
    }

    template <typename T>
    T* Widget(const Control& control) {
        // This gives null when the view made no widget of type T for the control.
        return qobject_cast<T*>(view->WidgetOf(control));
    }

    QLineEdit* Edit() { return Widget<QLineEdit>(*energy); }

    ControlModel model;
    QMenuBar menuBar;
    Control* strip = nullptr;
    std::vector<Control*> panels;
    Control* energy = nullptr;
    Control* maxEnergy = nullptr;
    Control* check = nullptr;
    Control* hiddenCheck = nullptr;
    Control* frame = nullptr;
    std::vector<Control*> options;
    Control* file = nullptr;
    Control* open = nullptr;
    Control* oneStat = nullptr;
    std::vector<std::string> log;
    std::unique_ptr<ModelView> view;
};

TEST_F(ModelViewTest, TypedCharactersPassTheKeyPressAndChangeRules) {
    // The letters a and b are zeroed by the KeyPress rule. Only the two digits reach the model, so
    // Change runs twice, giving "Change:1" and then "Change:12".
    QTest::keyClicks(Edit(), "1a2b");

    EXPECT_EQ(energy->text, "12");
    EXPECT_EQ(Edit()->text(), "12");
    EXPECT_EQ(Edit()->cursorPosition(), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"Change:1", "Change:12"}));
}

TEST_F(ModelViewTest, EditingKeysWorkAtTheWidgetsCaretAndSelection) {
    struct Case {
        const char* name;
        int start;
        int length;  // of the selection made in the widget
        Qt::Key key;
        const char* expected;
        int caret;
    };
    // Each case starts from "1234" with a MaxLength of 4. Backspace at caret 2 removes the 2,
    // leaving "134" with caret 1. Delete at caret 2 removes the 3, leaving "124". A selection from
    // 1 of length 2 covers "23". A fifth digit at caret 4 is refused.
    const Case cases[] = {
        {"backspace", 2, 0, Qt::Key_Backspace, "134", 1},
        {"delete", 2, 0, Qt::Key_Delete, "124", 2},
        {"backspace over a selection", 1, 2, Qt::Key_Backspace, "14", 1},
        {"typed over a selection", 1, 2, Qt::Key_9, "194", 2},
        {"beyond MaxLength", 4, 0, Qt::Key_5, "1234", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The text is reset through the model on each pass, so the widget starts every case
        // showing "1234".
        model.SetText(*energy, "1234");
        Edit()->setSelection(c.start, c.length);
        if (c.length == 0) {
            // With no selection, the caret is placed at start explicitly.
            Edit()->setCursorPosition(c.start);
        }

        QTest::keyClick(Edit(), c.key);

        EXPECT_EQ(energy->text, c.expected);
        EXPECT_EQ(Edit()->text(), c.expected);
        EXPECT_EQ(Edit()->cursorPosition(), c.caret);
    }
}

TEST_F(ModelViewTest, ClipboardAndUndoKeysChangeNothing) {
    model.SetText(*energy, "12");
    QApplication::clipboard()->setText("34");
    Edit()->selectAll();
    // The whole text is selected, so a working paste or cut would have changed it. The clipboard
    // staying at "34" after Ctrl+C shows that copy did nothing either.
    for (Qt::Key key : {Qt::Key_V, Qt::Key_X, Qt::Key_Z, Qt::Key_C}) {
        QTest::keyClick(Edit(), key, Qt::ControlModifier);
    }

    EXPECT_EQ(energy->text, "12");
    EXPECT_EQ(Edit()->text(), "12");
    EXPECT_EQ(QApplication::clipboard()->text(), "34");
}

TEST_F(ModelViewTest, ContextMenuPastesThroughTheModelUpToMaxLength) {
    struct Case {
        const char* before;
        const char* clipboard;
        const char* after;
    };
    // Pasted text skips the key filter: letters arrive too.
    const Case cases[] = {{"", "7x", "7x"}, {"12", "3456", "1234"}, {"", "9\nsecond line", "9"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clipboard);
        model.SetText(*energy, c.before);
        QApplication::clipboard()->setText(c.clipboard);
        // The context menu is built by ModelLineEdit and owned here by the unique_ptr, so it is
        // freed at the end of each pass.
        auto* edit = qobject_cast<ModelLineEdit*>(Edit());
        std::unique_ptr<QMenu> menu(edit->CreateContextMenu());
        QAction* paste = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->text() == "&Paste") {
                paste = action;
            }
        }
        ASSERT_NE(paste, nullptr);

        paste->trigger();

        EXPECT_EQ(energy->text, c.after);
        EXPECT_EQ(edit->text(), QString::fromStdString(c.after));
    }
}

TEST_F(ModelViewTest, TextSetByARuleIsShown) {
    model.SetText(*maxEnergy, "1499");

    EXPECT_EQ(Widget<QLineEdit>(*maxEnergy)->text(), "1499");
}

TEST_F(ModelViewTest, CheckBoxClickRunsTheModelsClickRule) {
    // One click sets the model's value to 1, checks the box, and runs the Click rule once.
    QTest::mouseClick(Widget<QCheckBox>(*check), Qt::LeftButton);

    EXPECT_EQ(check->value, 1);
    EXPECT_TRUE(Widget<QCheckBox>(*check)->isChecked());
    EXPECT_EQ(log, (std::vector<std::string>{"chkBombHave.Click"}));
}

TEST_F(ModelViewTest, ClickOnAControlThatTakesNoInputDoesNothing) {
    struct Case {
        const char* name;
        bool boxEnabled;
        bool panelEnabled;
    };
    // Each case sets both flags, so a case does not inherit the state of the one before.
    const Case cases[] = {{"disabled box", false, true}, {"disabled panel", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.SetEnabled(*check, c.boxEnabled);
        model.SetEnabled(*panels[0], c.panelEnabled);
        auto* box = Widget<QCheckBox>(*check);

        QTest::mousePress(box, Qt::LeftButton);
        // A pressed button would show as down. Neither a disabled box nor a box on a disabled
        // panel may show it.
        EXPECT_FALSE(box->isDown());
        QTest::mouseRelease(box, Qt::LeftButton);
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_Space);

        EXPECT_EQ(check->value, 0);
        EXPECT_FALSE(box->isChecked());
        EXPECT_TRUE(log.empty());
        // A disabled panel leaves its controls drawn in their own state.
        EXPECT_EQ(box->isEnabled(), c.boxEnabled);
        // In both cases the box cannot take the keyboard focus.
        EXPECT_EQ(box->focusPolicy(), Qt::NoFocus);
    }
}

TEST_F(ModelViewTest, OptionButtonClickClearsItsGroupThroughTheModel) {
    model.SetValue(*options[0], 1);
    // The log is cleared after the setup, so only the clicks below count.
    log.clear();
    auto* grapple = Widget<QRadioButton>(*options[1]);

    QTest::mouseClick(grapple, Qt::LeftButton);
    // A second click on the option that is already chosen must not run its Click rule again. The
    // log holds one entry.
    QTest::mouseClick(grapple, Qt::LeftButton);

    EXPECT_EQ(options[0]->value, 0);
    EXPECT_EQ(options[1]->value, 1);
    EXPECT_FALSE(Widget<QRadioButton>(*options[0])->isChecked());
    EXPECT_TRUE(grapple->isChecked());
    EXPECT_EQ(log, (std::vector<std::string>{"optGrapple.Click"}));
}

TEST_F(ModelViewTest, SelectingATabShowsItsPanel) {
    auto* bar = Widget<QTabBar>(*strip);
    // The view is shown so that the tab bar is laid out and tabRect(1) is a real place to click.
    ASSERT_TRUE(testing::ShowActive(*view));

    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());

    EXPECT_EQ(strip->selectedTab, 2);
    EXPECT_EQ(bar->currentIndex(), 1);
    EXPECT_TRUE(view->WidgetOf(*panels[0])->isHidden());
    EXPECT_FALSE(view->WidgetOf(*panels[1])->isHidden());
    // Clicking the tab also moves the model's focus to the tab strip.
    EXPECT_EQ(model.Focus(), strip);
}

TEST_F(ModelViewTest, FocusMovesRunLostFocusBeforeGotFocus) {
    ASSERT_TRUE(testing::ShowActive(*view));

    Edit()->setFocus();
    Widget<QLineEdit>(*maxEnergy)->setFocus();
    Widget<QCheckBox>(*check)->setFocus();

    // There are three focus moves but four log entries, because the check box has no focus rules.
    // Each LostFocus comes before the next GotFocus.
    EXPECT_EQ(log, (std::vector<std::string>{"txtEnergy.GotFocus", "txtEnergy.LostFocus",
                                             "txtMaxEnergy.GotFocus", "txtMaxEnergy.LostFocus"}));
    EXPECT_EQ(model.Focus(), check);
}

TEST_F(ModelViewTest, TabKeyFollowsTheTabIndexOverControlsThatTakeInput) {
    ASSERT_TRUE(testing::ShowActive(*view));
    // The walk starts at the strip, tab index 0. Six Tab presses pass the five controls that take
    // input and return to the strip.
    view->WidgetOf(*strip)->setFocus();
    std::vector<Control*> visited;
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(model.Focus());
    }

    // The check box on the hidden panel is skipped.
    EXPECT_EQ(visited,
              (std::vector<Control*>{check, maxEnergy, energy, options[0], options[1], strip}));
}

TEST_F(ModelViewTest, MenusCarryCaptionsShortcutsAndSubmenus) {
    // ActionOf gives the QAction that the view made for a menu control.
    QAction* openAction = view->ActionOf(*open);
    ASSERT_NE(openAction, nullptr);
    EXPECT_EQ(openAction->objectName(), "mnuOpen");
    EXPECT_EQ(openAction->text(), "&Open");
    EXPECT_EQ(openAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_TRUE(view->ActionOf(model.Get("mnuDash1"))->isSeparator());
    QAction* submenu = view->ActionOf(*oneStat);
    ASSERT_NE(submenu->menu(), nullptr);
    EXPECT_FALSE(submenu->isEnabled());
    EXPECT_EQ(submenu->menu()->actions().value(0), view->ActionOf(model.Get("mnuDefaultEnergy")));

    // Enabling the submenu through the model must reach its action, and triggering Open must run
    // its Click rule.
    model.SetEnabled(*oneStat, true);
    openAction->trigger();

    EXPECT_TRUE(submenu->isEnabled());
    EXPECT_EQ(log, (std::vector<std::string>{"mnuOpen.Click"}));
}

}  // namespace
}  // namespace quorvane
