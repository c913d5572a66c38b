#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "equipment/hud_selection.h"
#include "equipment/item_flags.h"
#include "equipment/toggles.h"
#include "support/flag_bytes.h"
#include "support/loaded_state.h"

namespace quorvane {
namespace {

using testing::EquipmentAndBossBytes;
using testing::Listed;
using testing::LoadedState;

struct EquipmentCase {
    std::map<uint32_t, uint8_t> bytes;
    std::vector<std::string> unshown;
};

// Every byte of the equipment 0 unless given.
LoadedState LoadedEquipment(const std::map<uint32_t, uint8_t>& set) {
    std::map<uint32_t, uint8_t> bytes;
    for (uint32_t offset : EquipmentAndBossBytes()) {
        bytes[offset] = 0;
    }
    for (const auto& [offset, value] : set) {
        bytes[offset] = value;
    }
    return LoadedState(bytes);
}

TEST(UnshownEquipmentBytes, ItemAndBeamBoxesAreReportedWithTheByteTheirLoadLeftUnshown) {
    // clang-format off
    const std::vector<EquipmentCase> cases = {
        {{}, {}},
        {{{0x15BB, 0x0F}}, {}},
        {{{0x15BB, 0x11}}, {"chkIceHave 11", "chkPlasmaHave 11", "chkSpazerHave 11", "chkWaveHave 11"}},
        {{{0x15B9, 0x10}}, {"chkIceOn 10", "chkPlasmaOn 10", "chkSpazerOn 10", "chkWaveOn 10"}},
        // Spazer and Plasma together load corrected, not kept.
        {{{0x15B9, 0x0C}}, {}},
        {{{0x15BC, 0x10}, {0x15BA, 0x10}}, {}},
        {{{0x15BC, 0x11}}, {"chkChargeHave 11"}},
        {{{0x15BA, 0x20}}, {"chkChargeOn 20"}},
        {{{0x15B7, 0x2F}, {0x15B5, 0x2F}}, {}},
        {{{0x15B7, 0x40}}, {"chkGravitySuitHave 40", "chkMorphingBallHave 40", "chkScrewAttackHave 40",
                            "chkSpringBallHave 40", "chkVariaSuitHave 40"}},
        {{{0x15B5, 0x10}}, {"chkGravitySuitOn 10", "chkMorphingBallOn 10", "chkScrewAttackOn 10",
                            "chkSpringBallOn 10", "chkVariaSuitOn 10"}},
        {{{0x15B8, 0xF3}, {0x15B6, 0xF3}}, {}},
        // Grapple and X-Ray stand for their bits of the equipped byte alone.
        {{{0x15B8, 0x04}}, {"chkBombHave 04", "chkHighJumpBootsHave 04", "chkSpaceJumpHave 04",
                            "chkSpeedBoosterHave 04"}},
        {{{0x15B6, 0x84}}, {"chkBombOn 84", "chkHaveGrapple 84", "chkHaveXRay 84", "chkHighJumpBootsOn 84",
                            "chkSpaceJumpOn 84", "chkSpeedBoosterOn 84"}},
    };
    // clang-format on
    for (const EquipmentCase& c : cases) {
        const LoadedState state = LoadedEquipment(c.bytes);
        EXPECT_EQ(Listed(UnshownItemAndBeamBytes(state.File())), c.unshown)
            << ::testing::PrintToString(c.bytes);
    }
}

TEST(UnshownEquipmentBytes, TogglesAreReportedWhenTheirByteIsNeitherZeroNorTheirValue) {
    // clang-format off
    const std::vector<EquipmentCase> cases = {
        {{}, {}},
        {{{0x15D3, 1}, {0x15FD, 1}, {0x15F7, 1}, {0x168A, 60}}, {}},
        {{{0x15F7, 0x5A}}, {"chkMoonWalk 5A"}},
        {{{0x15D3, 2}}, {"chkReserveTankOn 02"}},
        {{{0x15FD, 0xFF}}, {"chkWeaponOffWhenThroughDoors FF"}},
        {{{0x168A, 1}, {0x15F7, 60}}, {"chkHyperBeam 01", "chkMoonWalk 3C"}},
    };
    // clang-format on
    for (const EquipmentCase& c : cases) {
        const LoadedState state = LoadedEquipment(c.bytes);
        EXPECT_EQ(Listed(UnshownToggleBytes(state.File())), c.unshown)
            << ::testing::PrintToString(c.bytes);
    }
}

TEST(UnshownEquipmentBytes, WeaponIsReportedByItsNoneOptionWhenNoOptionStandsForItsByte) {
    const std::vector<EquipmentCase> cases = {
        {{{0x15E5, 0}}, {}},
        {{{0x15E5, 5}}, {}},
        {{{0x15E5, 6}}, {"optNoWeaponOn 06"}},
        {{{0x15E5, 0xFF}}, {"optNoWeaponOn FF"}},
    };
    for (const EquipmentCase& c : cases) {
        const LoadedState state = LoadedEquipment(c.bytes);
        EXPECT_EQ(Listed(UnshownHudSelection(state.File())), c.unshown)
            << ::testing::PrintToString(c.bytes);
    }
}

}  // namespace
}  // namespace quorvane
