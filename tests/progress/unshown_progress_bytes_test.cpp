/*
 * Checks the functions that list progress values a load could not show: for a file whose boss,
 * station and area bytes are set as a case says, UnshownBossBytes, UnshownMapStations and
 * UnshownCurrentArea must give, through Listed, entries of a control name and its byte in two hex
 * digits, and nothing when each byte is one the boxes stand for.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "progress/boss_flags.h"
#include "progress/map_flags.h"
#include "support/loaded_state.h"

namespace quorvane {
namespace {

using testing::Listed;
using testing::LoadedState;

// Bytes set over the zeroed progress bytes, and the entries expected, written in name order.
struct ProgressCase {
    std::map<uint32_t, uint8_t> bytes;
    std::vector<std::string> unshown;
};

// The boss bytes from 0xE43B, the stations from 0xE51B and the area at 0x13B2, each
// 0 unless given.
LoadedState LoadedProgress(const std::map<uint32_t, uint8_t>& set) {
    std::map<uint32_t, uint8_t> bytes;
    for (uint32_t offset = 0xE43B; offset < 0xE441; ++offset) {
        bytes[offset] = 0;
    }
    for (uint32_t offset = 0xE51B; offset < 0xE521; ++offset) {
        bytes[offset] = 0;
    }
    bytes[0x13B2] = 0;
    for (const auto& [offset, value] : set) {
        bytes[offset] = value;
    }
    return LoadedState(bytes);
}

// An unhandled boss value is reported once for each box of its area, each with that area's byte,
// so area 2's 8 names Ridley, Crocmire and ChozoStatue2; the second case holds a handled value in
// every area and reports nothing.
TEST(UnshownProgressBytes, BossBoxesAreReportedWithTheirAreasByteWhereTheLoadLeftItUnshown) {
    // clang-format off
    const std::vector<ProgressCase> cases = {
        {{}, {}},
        {{{0xE43B, 1}, {0xE43C, 3}, {0xE43D, 7}, {0xE43E, 1}, {0xE43F, 3}, {0xE440, 2}}, {}},
        {{{0xE43B, 2}}, {"chkKillChozoStatue1 02"}},
        {{{0xE43C, 5}}, {"chkKillKraid 05", "chkKillSporeBoss 05"}},
        {{{0xE43D, 8}}, {"chkKillChozoStatue2 08", "chkKillCrocmire 08", "chkKillRidley 08"}},
        {{{0xE43E, 0xFF}}, {"chkKillPhantoon FF"}},
        {{{0xE43F, 4}, {0xE440, 1}}, {"chkKillBotwoon 04", "chkKillDraygon 04", "chkKillMotherBrain 01"}},
    };
    // clang-format on
    for (const ProgressCase& c : cases) {
        const LoadedState state = LoadedProgress(c.bytes);
        EXPECT_EQ(Listed(UnshownBossBytes(state.File())), c.unshown)
            << ::testing::PrintToString(c.bytes);
    }
}

// Only 0 and 0xFF are shown; 0xE520, the sixth zeroed byte, has no box, so its value is never
// reported.
TEST(UnshownProgressBytes, StationsAreReportedWhenTheirByteIsNeitherZeroNorRevealed) {
    const std::vector<ProgressCase> cases = {
        {{}, {}},
        {{{0xE51B, 0xFF}, {0xE51F, 0xFF}}, {}},
        {{{0xE51D, 0x01}}, {"chkSeeNorfair 01"}},
        {{{0xE51B, 0xFE}, {0xE51F, 0x80}}, {"chkSeeCrateria FE", "chkSeeMaridia 80"}},
        // Tourain has no station.
        {{{0xE520, 0x01}}, {}},
    };
    for (const ProgressCase& c : cases) {
        const LoadedState state = LoadedProgress(c.bytes);
        EXPECT_EQ(Listed(UnshownMapStations(state.File())), c.unshown)
            << ::testing::PrintToString(c.bytes);
    }
}

// Bytes 0 to 5 have buttons; 6 or 0x80 has none and is reported under optCrateriaOnMap.
TEST(UnshownProgressBytes, AreaIsReportedByItsFirstButtonWhenNoButtonStandsForItsByte) {
    const std::vector<ProgressCase> cases = {
        {{}, {}},
        {{{0x13B2, 5}}, {}},
        {{{0x13B2, 6}}, {"optCrateriaOnMap 06"}},
        {{{0x13B2, 0x80}}, {"optCrateriaOnMap 80"}},
    };
    for (const ProgressCase& c : cases) {
        const LoadedState state = LoadedProgress(c.bytes);
        EXPECT_EQ(Listed(UnshownCurrentArea(state.File())), c.unshown)
            << ::testing::PrintToString(c.bytes);
    }
}

}  // namespace
}  // namespace quorvane
