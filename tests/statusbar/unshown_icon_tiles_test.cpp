/*
 * Checks which item icons get reported as having tiles that match none of their pictures. Each
 * case starts from four icons whose tiles are all blank, the "none" picture, and overwrites only
 * the bytes it lists. An icon is reported by its "none" button name followed by its four tiles in
 * two-digit uppercase hex. The order is top-left, top-right, bottom-left, bottom-right, and icons
 * appear in their own order.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "statusbar/hud_icons.h"
#include "support/loaded_state.h"

namespace quorvane {
namespace {

using testing::Listed;
using testing::LoadedState;

// One case: the bytes to overwrite, and the report expected from them.
struct IconCase {
    std::map<uint32_t, uint8_t> bytes;
    std::vector<std::string> unshown;
};

// Every item icon blank (tile 0F, attributes 2C in its four entries) unless given.
LoadedState LoadedIcons(const std::map<uint32_t, uint8_t>& set) {
    std::map<uint32_t, uint8_t> bytes;
    // Each pair of offsets is one icon's top and bottom row, and each row has two entries two
    // bytes apart.
    for (uint32_t run : {0xD237u, 0xD277u, 0xD23Du, 0xD27Du, 0xD243u, 0xD283u, 0xD249u, 0xD289u}) {
        for (uint32_t entry : {run, run + 2}) {
            bytes[entry] = 0x0F;
            bytes[entry + 1] = 0x2C;
        }
    }
    // Bytes passed in override the blank defaults; for example, D245 set to 38 gives the third
    // icon the tiles 0F 38 0F 0F.
    for (const auto& [offset, value] : set) {
        bytes[offset] = value;
    }
    return LoadedState(bytes);
}

// Tiles that form a whole picture are not reported, and neither are attribute-only changes, since
// the tiles still match "none". Any other tile combination is reported, even a partial mix of
// known tiles such as 36 36 37 36.
TEST(UnshownIconTiles, IconsWhoseTilesAreNoPictureAreReportedByTheirNoneButtonWithTheTiles) {
    // clang-format off
    const std::vector<IconCase> cases = {
        {{}, {}},
        {{{0xD249, 0x3A}, {0xD24B, 0x3A}, {0xD289, 0x3B}, {0xD28B, 0x3B}}, {}},
        {{{0xD237, 0x11}, {0xD239, 0x22}, {0xD277, 0x33}, {0xD279, 0x44}},
         {"optSuperMissilePicNone tiles 11 22 33 44"}},
        {{{0xD23D, 0x36}, {0xD23F, 0x36}, {0xD27D, 0x37}, {0xD27F, 0x36}},
         {"optPowerBombPicNone tiles 36 36 37 36"}},
        {{{0xD245, 0x38}, {0xD24B, 0x0E}},
         {"optGrapplePicNone tiles 0F 38 0F 0F", "optXRayPicNone tiles 0F 0E 0F 0F"}},
        // Attributes that no Show On state stands for are no picture's concern.
        {{{0xD238, 0x30}, {0xD23A, 0x74}}, {}},
    };
    // clang-format on
    for (const IconCase& c : cases) {
        const LoadedState state = LoadedIcons(c.bytes);
        EXPECT_EQ(Listed(UnshownItemIconTiles(state.File())), c.unshown)
            << ::testing::PrintToString(c.bytes);
    }
}

}  // namespace
}  // namespace quorvane
