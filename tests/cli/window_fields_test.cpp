/*
 * Checks the table of window fields and the two ways of finding one by text. FindField accepts a
 * full "Panel > Label" name or a bare label that only one field carries, ignoring case, and gives
 * null otherwise. SuggestedNames returns names that hold every given word before names spelt close
 * to the input, and nothing for empty or unrelated text. The last test holds every entry of
 * WindowFields to one " > " separator with its label after it.
 */
#include "cli/window_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane {
namespace {

struct Lookup {
    std::string given;
    // The field's full name; empty where no field answers to it.
    std::string found;
};

// A label shared by several fields, such as "Charge", finds nothing, and so do "/" as a separator,
// a panel that is not the field's own, and a separator missing its space.
TEST(WindowFields, FindsAFieldByItsNameOrByALabelNoOtherFieldHas) {
    const std::vector<Lookup> lookups = {
        {"Ammo > Missiles", "Ammo > Missiles"},
        {"Missiles", "Ammo > Missiles"},
        {"max missiles", "Ammo > Max Missiles"},
        {"Energy", "Life > Energy"},
        {"HOURS", "Time Played > Hours"},
        {"beams have > charge", "Beams Have > Charge"},
        {"Show", "Missiles > Show"},
        {"Super Missile", "Pictures > Super Missile"},
        {"Killed Kraid/Destroy Green Gem", "Brinstar > Killed Kraid/Destroy Green Gem"},
        {"Pictures > Grapple", "Pictures > Grapple"},
        {"Grapple > Show On", "Grapple > Show On"},
        // Labels that stand more than once name no field alone.
        {"Charge", ""},
        {"Grapple", ""},
        {"Show On", ""},
        {"Mins", ""},
        // The old separator and a panel with a heading's label are no names.
        {"Beams Have/Charge", ""},
        {"Cannon > Charge", ""},
        {"Ammo >Missiles", ""},
    };
    for (const Lookup& lookup : lookups) {
        const WindowField* field = FindField(lookup.given);
        EXPECT_EQ(field != nullptr ? field->name : std::string(), lookup.found) << lookup.given;
    }
}

struct Suggestion {
    std::string given;
    std::vector<std::string> suggested;
};

// "Beams/Charge" is split into words, so it finds both Charge fields, and "Hours Played" matches
// although its words come in another order than "Time Played > Hours".
TEST(WindowFields, SuggestsNamesThatHoldEveryWordThenNamesSpeltAlike) {
    const std::vector<Suggestion> suggestions = {
        {"Charge", {"Beams Have > Charge", "Beams On > Charge"}},
        {"charge have", {"Beams Have > Charge"}},
        {"Beams/Charge", {"Beams Have > Charge", "Beams On > Charge"}},
        {"Grapple", {"Weapons Have > Grapple", "Pictures > Grapple", "Grapple > Show On"}},
        {"Misiles", {"Ammo > Missiles"}},
        {"Enrgy", {"Life > Energy"}},
        {"Max Missile", {"Ammo > Max Missiles"}},
        {"Moonwalk", {"Others > Moon Walk"}},
        {"Hours Played", {"Time Played > Hours"}},
        {"Hyperspace", {}},
        {"xyz", {}},
        {"", {}},
        {"Show On",
         {"Missiles > Show On", "Super Missile > Show On", "Power Bomb > Show On",
          "Grapple > Show On", "X-Ray > Show On"}},
    };
    for (const Suggestion& suggestion : suggestions) {
        EXPECT_EQ(SuggestedNames(suggestion.given), suggestion.suggested) << suggestion.given;
    }
}

// The text after the separator must equal the label exactly; the panel is checked only for being
// non-empty.
TEST(WindowFields, EveryNameJoinsWhereTheFieldStandsAndItsLabelByOneSeparator) {
    for (const WindowField& field : WindowFields()) {
        const size_t at = field.name.find(" > ");
        ASSERT_NE(at, std::string::npos) << field.name;
        EXPECT_EQ(field.name.find(" > ", at + 1), std::string::npos) << field.name;
        EXPECT_EQ(field.name.substr(at + 3), field.label) << field.name;
        EXPECT_FALSE(field.panel.empty()) << field.name;
    }
}

}  // namespace
}  // namespace quorvane
