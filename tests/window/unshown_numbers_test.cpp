#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/loaded_state.h"
#include "window/numeric_io.h"

namespace quorvane {
namespace {

using testing::Listed;
using testing::LoadedState;

struct NumberCase {
    std::map<uint32_t, uint8_t> bytes;
    std::vector<std::string> unshown;
};

TEST(UnshownNumbers, NumbersShownClampedOrInAFormTheirBoxDoesNotTakeAreReported) {
    // clang-format off
    const std::vector<NumberCase> cases = {
        {{}, {}},
        {{{0x15D5, 0xDB}, {0x15D6, 0x05}}, {}},
        {{{0x15D5, 0xD0}, {0x15D6, 0x07}}, {"txtEnergy word 07D0"}},
        {{{0x15E9, 0x91}, {0x15EA, 0x01}}, {"txtMaxReserveTank word 0191"}},
        // A negative word shows a minus sign; four digits do not fit a box of three.
        {{{0x15D9, 0xFB}, {0x15DA, 0xFF}}, {"txtMissiles word FFFB"}},
        {{{0x15DB, 0xE7}, {0x15DC, 0x03}}, {}},
        {{{0x15DB, 0xE8}, {0x15DC, 0x03}}, {"txtMaxMissiles word 03E8"}},
        {{{0x15DD, 99}}, {}},
        {{{0x15DD, 100}}, {"txtSuperMissiles 64"}},
        {{{0x15F1, 59}}, {}},
        {{{0x15F1, 60}, {0x15EF, 0xFF}}, {"txtMinutes 3C", "txtSeconds FF"}},
        {{{0x13B4, 0xFF}}, {}},
        // The timer shows hexadecimal digits, which its box does not take.
        {{{0x155A, 0x42}, {0x1558, 0x99}}, {}},
        {{{0x155A, 0x5A}, {0x1559, 0xA0}}, {"txtMinutesLeft 5A", "txtSecondsLeft A0"}},
    };
    // clang-format on
    for (const NumberCase& c : cases) {
        const LoadedState state(c.bytes);
        EXPECT_EQ(Listed(UnshownNumbers(state.File())), c.unshown)
            << ::testing::PrintToString(c.bytes);
    }
}

}  // namespace
}  // namespace quorvane
