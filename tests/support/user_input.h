#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "controls/control_model.h"
#include "support/reveal.h"

namespace quorvane::testing {

// A click by the user, on the control's panel; fails the test if the control takes
// no input.
inline void ClickAsUser(ControlModel& model, std::string_view name) {
    Control& control = model.Get(name);
    Reveal(model, control);
    EXPECT_TRUE(model.Click(control)) << name;
}

// Replaces a box's text by typing, as a user does: focus, select all, type.
inline void TypeAsUser(ControlModel& model, std::string_view name, std::string_view text) {
    Control& box = model.Get(name);
    Reveal(model, box);
    model.MoveFocus(&box);
    model.SetSelection(box, 0, static_cast<int>(box.text.size()));
    if (text.empty()) {
        model.PressDelete(box);
    }
    for (char c : text) {
        EXPECT_TRUE(model.TypeCharacter(box, c)) << name;
    }
}

}  // namespace quorvane::testing
