#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

enum class FieldKind { Number, CheckBox, OptionGroup };

// One option button of a group: its control and the caption the user reads.
struct FieldOption {
    std::string control;
    std::string caption;
};

// One thing a user sets in the window, under the name the window's spoken names
// give it: where it stands (its heading, or its panel) and its label, as
// "Beams Have > Charge".
struct WindowField {
    std::string name;
    // The label alone: a shorthand for the name where no other field has that label.
    std::string label;
    std::string panel;  // the caption of the panel's tab
    FieldKind kind = FieldKind::Number;
    // The text box or check box; empty for an option group.
    std::string control;
    std::vector<FieldOption> options;
    // A number box takes this many digits, and no more than `largest`.
    int digits = 0;
    int largest = 0;
    // Whether the box reads its digits as a hexadecimal number.
    bool hexadecimal = false;
};

// Every field of the window, panel by panel in the order of the tabs, each panel's
// in the order of the window's tables.
std::span<const WindowField> WindowFields();

// The field of that name, or of that label where no other field has the label, told
// apart without regard to letter case; null if none.
const WindowField* FindField(std::string_view name);

// Whether two names or values are the same but for letter case.
bool SameName(std::string_view a, std::string_view b);

// The option of a group with that caption, without regard to letter case; null if none.
const FieldOption* FindOption(const WindowField& field, std::string_view caption);

// The names a user who wrote `name` may have meant, without regard to letter case:
// first those that hold every word of it, then those a few letters' edits away, the
// nearest first; none where no name comes near.
std::vector<std::string> SuggestedNames(std::string_view name);

// What a field takes, in words: "a number from 0 to 1499", "on or off", the options.
std::string WhatItTakes(const WindowField& field);

// A check box's value as given: on/off, yes/no, true/false or 1/0, in any letter
// case; nothing for anything else.
std::optional<bool> ParseBoxValue(std::string_view value);

// Why `value` cannot be set in `field`, or nothing when it can.
std::optional<std::string> CheckValue(const WindowField& field, std::string_view value);

}  // namespace quorvane
