/*
 * Checks that ParseBoxValue takes on/off, yes/no, true/false and 1/0 in any letter case, and
 * yields no value for anything else: empty, padded, partial or longer words, and digits other than
 * a lone 1 or 0.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "cli/window_fields.h"

namespace quorvane::box_value_tests {
namespace {

TEST(BoxValue, TakesTheWordsForOnAndOffInAnyLetterCase) {
    struct Case {
        std::string value;
        std::optional<bool> on;
    };
    const Case cases[] = {
        {"on", true},          {"off", false},        {"ON", true},
        {"Off", false},        {"yes", true},         {"no", false},
        {"Yes", true},         {"NO", false},         {"true", true},
        {"false", false},      {"TRUE", true},        {"fAlSe", false},
        {"1", true},           {"0", false},          {"", std::nullopt},
        {"2", std::nullopt},   {"01", std::nullopt},  {"y", std::nullopt},
        {"onn", std::nullopt}, {" on", std::nullopt}, {"enabled", std::nullopt},
        {"of", std::nullopt},
    };
    for (const Case& c : cases) {
        // The quotes around the value in the failure message show an empty or space-led value
        // plainly.
        EXPECT_EQ(ParseBoxValue(c.value), c.on) << '"' << c.value << '"';
    }
}

}  // namespace
}  // namespace quorvane::box_value_tests
