/*
 * Tests the control model: adding named controls into containers, attaching one rule per control
 * and event, and how values, text, focus, typing, pasting and closing run those rules. The fixture
 * builds one window whose rules append "name.Event" to a shared log, so each test checks which
 * rules ran and in what order. Programmatic setters (SetValue, SetText, SetEnabled) act whatever
 * the control's state, while simulated user input (Click, TypeCharacter) goes through only when
 * the control and its containers are enabled and visible. Observers registered with Subscribe hear
 * of control and caption changes separately from rules.
 */
#include "controls/control_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane {
namespace {

// A small window: a panel with two check boxes and an option group, a frame with
// another option group, and a text box.
class ControlModelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The panel is added with index 3, so it is the member of a control array and is named
        // "picEditing(3)" in lookups and notifications.
        panel = &model.Add({.name = "picEditing", .index = 3, .kind = Kind::PictureBox});
        // The frame sits inside the panel, so its option buttons are two containers deep, and its
        // group is kept apart from the panel's own options.
        frame = &model.Add({.name = "Frame3", .kind = Kind::Frame, .container = panel});
        box = &model.Add({.name = "chkBombHave", .kind = Kind::CheckBox, .container = panel});
        other = &model.Add({.name = "chkIceHave", .kind = Kind::CheckBox, .container = panel});
        for (const char* name : {"optA", "optB", "optC"}) {
            panelOptions.push_back(
                &model.Add({.name = name, .kind = Kind::OptionButton, .container = panel}));
        }
        for (const char* name : {"optGrapplePicNone", "optGrapplePicGrapple"}) {
            frameOptions.push_back(
                &model.Add({.name = name, .kind = Kind::OptionButton, .container = frame}));
        }
        text = &model.Add(
            {.name = "txtEnergy", .kind = Kind::TextBox, .container = panel, .maxLength = 4});
        text2 = &model.Add({.name = "txtMaxEnergy", .kind = Kind::TextBox, .container = panel});
        // KeyPress is left unattached here so tests can attach their own KeyPress rule, since a
        // second rule for one event throws.
        for (Control* c : {box, other, text, text2}) {
            Record(*c, Event::Click);
            Record(*c, Event::Change);
            Record(*c, Event::GotFocus);
            Record(*c, Event::LostFocus);
        }
        for (Control* c : panelOptions) {
            Record(*c, Event::Click);
        }
        for (Control* c : frameOptions) {
            Record(*c, Event::Click);
        }
    }

    void Record(Control& c, Event event) {
        // The event's integer value indexes this array, so its order must follow Event's order.
        static const char* names[] = {"Click", "Change", "KeyPress", "GotFocus", "LostFocus"};
        model.Attach(c, event, [this, event](EventArgs& args) {
            log.push_back(args.control.name + "." + names[static_cast<int>(event)]);
        });
    }

    ControlModel model;
    Control* panel = nullptr;
    Control* frame = nullptr;
    Control* box = nullptr;
    Control* other = nullptr;
    Control* text = nullptr;
    Control* text2 = nullptr;
    std::vector<Control*> panelOptions;
    std::vector<Control*> frameOptions;
    std::vector<std::string> log;
};

// The second SetValue(1) changes nothing and runs no Click; the move back to 0 does run Click,
// making the log two entries long.
TEST_F(ControlModelTest, CheckBoxRunsItsClickOnlyWhenItsValueChanges) {
    model.SetValue(*box, 1);
    model.SetValue(*box, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"chkBombHave.Click"}));
    model.SetValue(*box, 0);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(box->value, 0);
}

// Selecting optC clears optA in the panel's group without running optA's Click; the frame's
// selected option is in another container and stays set.
TEST_F(ControlModelTest, OptionButtonClearsOnlyItsOwnContainersGroupWithoutRules) {
    model.SetValue(*frameOptions[1], 1);
    model.SetValue(*panelOptions[0], 1);
    log.clear();

    model.SetValue(*panelOptions[2], 1);

    EXPECT_EQ(log, (std::vector<std::string>{"optC.Click"}));
    EXPECT_EQ(panelOptions[0]->value, 0);
    EXPECT_EQ(panelOptions[2]->value, 1);
    EXPECT_EQ(frameOptions[1]->value, 1) << "another container's group is untouched";
}

// Clearing the selected option runs no rule and selects no other, so all three panel options end
// at 0.
TEST_F(ControlModelTest, OptionButtonSetToFalseOrToTrueAgainRunsNothing) {
    model.SetValue(*panelOptions[0], 1);
    log.clear();
    model.SetValue(*panelOptions[0], 1);
    model.SetValue(*panelOptions[0], 0);
    EXPECT_TRUE(log.empty());
    for (Control* option : panelOptions) {
        EXPECT_EQ(option->value, 0) << "the group may be left with none selected";
    }
}

// A separate model keeps the fixture's logging rules out of the order; a rule that sets another
// control runs that control's rule at once, inside its own call.
TEST_F(ControlModelTest, RulesRunNestedDepthFirst) {
    ControlModel nested;
    Control& a = nested.Add({.name = "chkA", .kind = Kind::CheckBox});
    Control& b = nested.Add({.name = "chkB", .kind = Kind::CheckBox});
    Control& t = nested.Add({.name = "txtT", .kind = Kind::TextBox});
    std::vector<std::string> order;
    nested.Attach(a, Event::Click, [&](EventArgs&) {
        order.push_back("a begins");
        nested.SetValue(b, 1);
        order.push_back("a ends");
    });
    nested.Attach(b, Event::Click, [&](EventArgs&) {
        order.push_back("b begins");
        nested.SetText(t, "x");
        order.push_back("b ends");
    });
    nested.Attach(t, Event::Change, [&](EventArgs&) { order.push_back("t changes"); });

    nested.SetValue(a, 1);

    EXPECT_EQ(order,
              (std::vector<std::string>{"a begins", "b begins", "t changes", "b ends", "a ends"}));
}

TEST_F(ControlModelTest, SecondRuleForOneEventIsRefused) {
    EXPECT_THROW(model.Attach(*box, Event::Click, [](EventArgs&) {}), std::logic_error);
    // Adding a second control under an existing name, with the default index, is refused the same
    // way.
    EXPECT_THROW(model.Add({.name = "chkBombHave"}), std::logic_error);
}

TEST_F(ControlModelTest, TextChangeRaisesChangeOnlyWhenTheTextDiffers) {
    model.SetText(*text, "12");
    model.SetText(*text, "12");
    EXPECT_EQ(log, (std::vector<std::string>{"txtEnergy.Change"}));
}

// Disabled and hidden block only user input: the setters still store the value and text.
TEST_F(ControlModelTest, RulesCanSetValuesOnDisabledOrHiddenControls) {
    model.SetEnabled(*box, false);
    model.SetVisible(*text, false);
    model.SetValue(*box, 1);
    model.SetText(*text, "7");
    EXPECT_EQ(box->value, 1);
    EXPECT_EQ(text->text, "7");
}

TEST_F(ControlModelTest, UserInputNeedsTheControlAndEveryContainerEnabledAndVisible) {
    struct Case {
        const char* what;
        Control* changed;
        bool enabled;
        bool visible;
    };
    // Each case disables or hides either the box itself or its container panel, then restores it
    // before the next case.
    for (auto [what, changed, enabled, visible] :
         {Case{"box disabled", box, false, true}, Case{"box hidden", box, true, false},
          Case{"panel disabled", panel, false, true}, Case{"panel hidden", panel, true, false}}) {
        model.SetEnabled(*changed, enabled);
        model.SetVisible(*changed, visible);
        EXPECT_FALSE(model.Click(*box)) << what;
        EXPECT_EQ(box->value, 0) << what;
        // Typing into the text box succeeds only when the change was to the box, because the text
        // box shares the panel and is blocked whenever the panel is.
        EXPECT_EQ(model.TypeCharacter(*text, '5'), changed == box) << what;
        // Disabling the panel leaves the box's own enabled flag as it was; only a change made to
        // the box itself alters it.
        EXPECT_TRUE(box->enabled == enabled || changed != box) << "own state kept: " << what;
        model.SetEnabled(*changed, true);
        model.SetVisible(*changed, true);
    }
    EXPECT_TRUE(model.Click(*box));
    EXPECT_EQ(box->value, 1);
}

TEST_F(ControlModelTest, DisabledFrameBlocksItsOptionsButNotOthers) {
    model.SetEnabled(*frame, false);
    EXPECT_FALSE(model.Click(*frameOptions[0]));
    EXPECT_TRUE(model.Click(*panelOptions[0]));
    // The frame's block comes from the container chain; the option's own enabled flag stays true.
    EXPECT_FALSE(frameOptions[0]->enabled == false) << "children keep their own Enabled";
}

TEST_F(ControlModelTest, FocusMoveRunsLostFocusOfTheOldBeforeGotFocusOfTheNew) {
    // Moving focus to the control that already has it runs nothing, and moving to nullptr runs
    // only the old control's LostFocus.
    model.MoveFocus(text);
    model.MoveFocus(text);
    model.MoveFocus(text2);
    model.MoveFocus(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"txtEnergy.GotFocus", "txtEnergy.LostFocus",
                                             "txtMaxEnergy.GotFocus", "txtMaxEnergy.LostFocus"}));
}

TEST_F(ControlModelTest, TypedCharacterGoesThroughKeyPressThenMaxLength) {
    std::vector<int> keys;
    model.Attach(*text, Event::KeyPress, [&](EventArgs& args) {
        keys.push_back(args.keyCode);
        if (args.keyCode == 'x') {
            args.keyCode = 0;
        }
    });
    // Trace with MaxLength 4: 1 and 2 go in, x is zeroed by the rule, 3 and 4 fill the box, and 5
    // passes KeyPress but is refused by MaxLength, so the text is "1234" after four Change events.
    for (char c : std::string("12x345")) {
        model.TypeCharacter(*text, c);
    }
    EXPECT_EQ(text->text, "1234") << "x discarded, 5 over MaxLength";
    EXPECT_EQ(keys, (std::vector<int>{'1', '2', 'x', '3', '4', '5'}));
    EXPECT_EQ(std::count(log.begin(), log.end(), "txtEnergy.Change"), 4);

    // The caret is at the end after typing, so Backspace removes the 4.
    model.TypeCharacter(*text, '\b');
    EXPECT_EQ(text->text, "123") << "Backspace passes KeyPress and deletes";
}

TEST_F(ControlModelTest, EditingAtTheCaretAndOverASelection) {
    struct Case {
        const char* what;
        std::string before;
        int start;
        int length;
        char typed;  // 0: Delete, '\b': Backspace
        std::string after;
        int caret;
    };
    // Example: "1999" with a selection from 1 of length 3, typing 5, replaces "999" to give "15"
    // with the caret at 2; a selection in a full box frees room, so MaxLength does not refuse the
    // typed character.
    for (const Case& c : {
             Case{"insert in the middle", "13", 1, 0, '2', "123", 2},
             Case{"replace a selection", "1999", 1, 3, '5', "15", 2},
             Case{"selection lifts MaxLength", "1234", 0, 4, '7', "7", 1},
             Case{"full box refuses", "1234", 4, 0, '5', "1234", 4},
             Case{"backspace at caret", "123", 2, 0, '\b', "13", 1},
             Case{"backspace at start", "123", 0, 0, '\b', "123", 0},
             Case{"backspace over selection", "1234", 1, 2, '\b', "14", 1},
             Case{"delete at caret", "123", 0, 0, 0, "23", 0},
             Case{"delete at end", "123", 3, 0, 0, "123", 3},
         }) {
        // The text is written straight into the field rather than through SetText, so no Change
        // rule runs while the case is set up.
        text->text = c.before;
        model.SetSelection(*text, c.start, c.length);
        if (c.typed == 0) {
            model.PressDelete(*text);
        } else {
            model.TypeCharacter(*text, c.typed);
        }
        EXPECT_EQ(text->text, c.after) << c.what;
        EXPECT_EQ(text->selStart, c.caret) << c.what;
    }
}

TEST_F(ControlModelTest, PasteSkipsKeyPressAndKeepsWhatFitsMaxLength) {
    // This rule zeroes every key, yet the pasted text still goes in, showing that Paste does not
    // run KeyPress.
    model.Attach(*text, Event::KeyPress, [](EventArgs& args) { args.keyCode = 0; });
    model.Paste(*text, "ab");
    EXPECT_EQ(text->text, "ab");
    // With "ab" already in place and MaxLength 4, only "cd" of "cdef" fits; each paste raises one
    // Change, two in all.
    model.Paste(*text, "cdef");
    EXPECT_EQ(text->text, "abcd");
    EXPECT_EQ(std::count(log.begin(), log.end(), "txtEnergy.Change"), 2);
}

TEST_F(ControlModelTest, TabOrderListsFocusableControlsThatTakeInput) {
    text->tabIndex = 2;
    text2->tabIndex = 1;
    box->tabIndex = 3;
    // A disabled check box takes no input and so is left out of the tab order, whatever its tab
    // index.
    model.SetEnabled(*other, false);
    std::vector<Control*> order = model.TabOrder();
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(std::find(order.begin(), order.end(), other), order.end());
    auto position = [&](Control* c) { return std::find(order.begin(), order.end(), c); };
    // Tab indexes 1, 2 and 3 put txtMaxEnergy before txtEnergy before chkBombHave.
    EXPECT_LT(position(text2), position(text));
    EXPECT_LT(position(text), position(box));
}

TEST_F(ControlModelTest, CloseRequestHonoursTheUnloadRulesCancel) {
    // With no unload rule a close is allowed; once the rule sets cancel, RequestClose returns
    // false.
    EXPECT_TRUE(model.RequestClose());
    model.SetUnloadRule([](bool& cancel) { cancel = true; });
    EXPECT_FALSE(model.RequestClose());
}

TEST_F(ControlModelTest, ObserversHearOfChangesAndTheCaption) {
    std::vector<std::string> heard;
    // The observer gets nullptr for a caption change, which is logged here as "caption".
    model.Subscribe([&](Control* c) { heard.push_back(c ? c->QualifiedName() : "caption"); });
    model.SetValue(*box, 1);
    model.SetEnabled(*panel, false);
    model.SetWindowCaption("game.zst-Quorvane Editor");
    // Disabling the panel is heard once, for the panel itself, under its qualified name with the
    // index.
    EXPECT_EQ(heard, (std::vector<std::string>{"chkBombHave", "picEditing(3)", "caption"}));
    EXPECT_EQ(model.WindowCaption(), "game.zst-Quorvane Editor");
}

TEST_F(ControlModelTest, LooksUpArrayMembersByNameAndIndex) {
    EXPECT_EQ(&model.Get("picEditing", 3), panel);
    // The only picEditing has index 3, so a lookup without that index, or with index 4, finds
    // nothing.
    EXPECT_EQ(model.Find("picEditing"), nullptr);
    EXPECT_EQ(model.Find("picEditing", 4), nullptr);
    EXPECT_EQ(panel->QualifiedName(), "picEditing(3)");
    int checkBoxes = 0;
    for (const auto& c : model.Controls()) {
        checkBoxes += c->kind == Kind::CheckBox;
    }
    EXPECT_EQ(checkBoxes, 2);
}

}  // namespace
}  // namespace quorvane
