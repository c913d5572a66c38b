#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/editor_fixture.h"
#include "support/flag_bytes.h"
#include "support/golden_fields.h"

namespace quorvane {
namespace {

using testing::Differences;
using testing::EditorFixture;
using testing::EquipmentAndBossBytes;
using testing::GoldenBit;
using testing::GoldenByte;
using testing::GoldenChoice;
using testing::kCompactSize;

// The item and beam bytes.
constexpr uint32_t kEquippedItemsLow = 0x15B5;
constexpr uint32_t kEquippedItemsHigh = 0x15B6;
constexpr uint32_t kCollectedItemsLow = 0x15B7;
constexpr uint32_t kCollectedItemsHigh = 0x15B8;
constexpr uint32_t kEquippedBeamsLow = 0x15B9;
constexpr uint32_t kEquippedBeamsHigh = 0x15BA;
constexpr uint32_t kCollectedBeamsHigh = 0x15BC;

// Every flag byte 0 unless given.
std::map<uint32_t, uint8_t> Flags(std::map<uint32_t, uint8_t> set) {
    std::map<uint32_t, uint8_t> bytes;
    for (uint32_t offset : EquipmentAndBossBytes()) {
        bytes[offset] = 0;
    }
    for (const auto& [offset, value] : set) {
        bytes[offset] = value;
    }
    return bytes;
}

class EquipmentTest : public EditorFixture {
  protected:
    const Bytes& Saved() { return files.files["game.zst"]; }
};

// Every box bound to a bit, with the byte it decodes from and saves to.
std::vector<GoldenBit> BoundBits() {
    std::vector<GoldenBit> rows(std::begin(testing::kGoldenItemBits),
                                std::end(testing::kGoldenItemBits));
    rows.insert(rows.end(), std::begin(testing::kGoldenBeamBits),
                std::end(testing::kGoldenBeamBits));
    return rows;
}

TEST_F(EquipmentTest, EveryBitDecodesToItsBoxAndSavesFromIt) {
    for (const GoldenBit& row : BoundBits()) {
        MakeFile("game.zst", Flags({{row.offset, row.bit}}), kCompactSize);
        Open("game.zst");
        for (const GoldenBit& other : BoundBits()) {
            bool expected = other.box == row.box;
            // Grapple and X-Ray also decode from the collected byte.
            EXPECT_EQ(C(other.box).value, expected ? 1 : 0) << row.box << " sets " << other.box;
        }
        EXPECT_EQ(editor.State().flags[row.offset].edited, row.bit) << row.box;

        ExpectClickWritesOnly(Flags({}), kCompactSize, row.box, row.offset, row.bit);
    }
}

TEST_F(EquipmentTest, ItemHalvesDecodeApartAndUnhandledHalvesKeepTheirBoxes) {
    // Low byte 14: Spring Ball, Morphing Ball, Screw Attack; high byte 114: Space Jump,
    // Bomb, Speed Booster, Grapple.
    MakeFile("game.zst", Flags({{kEquippedItemsLow, 14}, {kEquippedItemsHigh, 114}}), kCompactSize);
    Open("game.zst");
    std::string on;
    for (const char* box :
         {"chkVariaSuitOn", "chkGravitySuitOn", "chkMorphingBallOn", "chkSpringBallOn",
          "chkScrewAttackOn", "chkHighJumpBootsOn", "chkSpaceJumpOn", "chkBombOn",
          "chkSpeedBoosterOn", "chkHaveGrapple", "chkHaveXRay"}) {
        if (C(box).value != 0) {
            on += std::string(box) + " ";
        }
    }
    EXPECT_EQ(on,
              "chkMorphingBallOn chkSpringBallOn chkScrewAttackOn chkSpaceJumpOn chkBombOn "
              "chkSpeedBoosterOn chkHaveGrapple ");

    // Low byte 16 is not handled; the high byte still is.
    MakeFile("game.zst", Flags({{kCollectedItemsLow, 16 + 1}, {kCollectedItemsHigh, 16}}),
             kCompactSize);
    Open("game.zst");
    EXPECT_EQ(C("chkVariaSuitHave").value, 0);
    EXPECT_EQ(C("chkBombHave").value, 1);
}

TEST_F(EquipmentTest, GrappleAndXRayDecodeFromBothItemBytesTheEquippedLast) {
    struct Case {
        uint8_t collectedHigh;
        uint8_t equippedHigh;
        int grapple;
    };
    for (const Case& c : {Case{64, 0, 0}, Case{64, 4, 1}, Case{0, 64, 1}, Case{64, 64, 1}}) {
        MakeFile(
            "game.zst",
            Flags({{kCollectedItemsHigh, c.collectedHigh}, {kEquippedItemsHigh, c.equippedHigh}}),
            kCompactSize);
        Open("game.zst");
        EXPECT_EQ(C("chkHaveGrapple").value, c.grapple)
            << int(c.collectedHigh) << "/" << int(c.equippedHigh);
        const Bytes before = Saved();
        Save();
        EXPECT_EQ(Saved(), before) << "an unedited save keeps both bytes";
    }
    // Ticking it writes its bit of the equipped byte only.
    Click("chkHaveXRay");
    const Bytes before = Saved();
    Save();
    EXPECT_EQ(Differences(before, Saved()), std::vector<size_t>{kEquippedItemsHigh});
    EXPECT_EQ(Saved()[kEquippedItemsHigh], 64 + 128);
}

TEST_F(EquipmentTest, SpazerAndPlasmaExcludeEachOtherBothWays) {
    MakeFile("game.zst", Flags({}), kCompactSize);
    Open("game.zst");
    uint8_t& edited = editor.State().flags[kEquippedBeamsLow].edited;
    Click("chkSpazerOn");
    EXPECT_EQ(edited, 4);
    Click("chkPlasmaOn");
    EXPECT_EQ(C("chkSpazerOn").value, 0);
    EXPECT_EQ(edited, 8);
    Click("chkSpazerOn");
    EXPECT_EQ(C("chkPlasmaOn").value, 0);
    EXPECT_EQ(edited, 4);
    Click("chkSpazerHave");
    EXPECT_EQ(C("chkSpazerOn").value, 1) << "Have and On boxes are independent";
}

TEST_F(EquipmentTest, BothSpazerAndPlasmaOnAreAnnouncedAndSavedOff) {
    MakeFile("game.zst", Flags({{kEquippedBeamsLow, 13}}), kCompactSize);
    Open("game.zst");
    ASSERT_EQ(gui.messages.size(), 1u);
    EXPECT_EQ(gui.messages[0].title, "Error while loading file");
    EXPECT_EQ(gui.messages[0].text,
              "The following error has occured when file was loading: Spazer and Plasma Beams are "
              "both on. They both will be now turned off and the loading process will continue.");
    EXPECT_EQ(gui.messages[0].icon, MessageIcon::Critical);
    EXPECT_EQ(gui.messages[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(C("chkWaveOn").value, 1);
    EXPECT_EQ(C("chkIceOn").value, 0);
    EXPECT_EQ(C("chkSpazerOn").value, 0);
    EXPECT_EQ(C("chkPlasmaOn").value, 0);
    const Bytes before = Saved();
    Save();
    EXPECT_EQ(Differences(before, Saved()), std::vector<size_t>{kEquippedBeamsLow});
    EXPECT_EQ(Saved()[kEquippedBeamsLow], 1);

    MakeFile("game.zst", Flags({{kEquippedBeamsLow, 20}}), kCompactSize);
    gui.messages.clear();
    Open("game.zst");
    for (const auto& message : gui.messages) {
        EXPECT_NE(message.title, "Error while loading file") << "20 is not handled: no message";
    }
}

TEST_F(EquipmentTest, ATickedThenUntickedBoxEndsUntickedInTheFile) {
    MakeFile("game.zst", Flags({}), kCompactSize);
    Open("game.zst");
    Click("chkBombOn");
    Save();
    EXPECT_EQ(Saved()[kEquippedItemsHigh], 16);
    Click("chkBombOn");
    Save();
    EXPECT_EQ(Saved()[kEquippedItemsHigh], 0);
}

TEST_F(EquipmentTest, HudSelectionWritesOnlyAChosenWeapon) {
    struct Case {
        uint8_t file;
        const char* shown;
        const char* chosen;  // null: no edit
        uint8_t saved;
    };
    for (const Case& c : {
             Case{0, "optNoWeaponOn", nullptr, 0},
             Case{7, "optNoWeaponOn", nullptr, 7},
             Case{7, "optNoWeaponOn", "optMissilesOn", 1},
             Case{3, "optPowerBombsOn", nullptr, 3},
             Case{3, "optPowerBombsOn", "optNoWeaponOn", 3},
             Case{5, "optScannerOn", "optGrappleBeamOn", 4},
         }) {
        MakeFile("game.zst", Flags({{0x15E5, c.file}}), kCompactSize);
        Open("game.zst");
        EXPECT_EQ(C(c.shown).value, 1) << int(c.file);
        if (c.chosen != nullptr) {
            Click(c.chosen);
        }
        Save();
        EXPECT_EQ(Saved()[0x15E5], c.saved) << int(c.file);
    }
}

TEST_F(EquipmentTest, ReserveTankBoxSwapsTheAutoPictures) {
    MakeFile("game.zst", Flags({{0x15D3, 1}}), kCompactSize);
    Open("game.zst");
    EXPECT_TRUE(C("imgAutoOn").visible);
    EXPECT_FALSE(C("imgAutoOff").visible);
    Click("chkReserveTankOn");
    EXPECT_FALSE(C("imgAutoOn").visible);
    EXPECT_TRUE(C("imgAutoOff").visible);
    MakeFile("game.zst", Flags({{0x15D3, 2}}), kCompactSize);
    Open("game.zst");
    EXPECT_EQ(C("chkReserveTankOn").value, 0);
    EXPECT_TRUE(C("imgAutoOff").visible);
}

TEST_F(EquipmentTest, UnrecognisedBytesSurviveUntilTheirBoxIsChanged) {
    struct Case {
        const char* box;
        uint32_t offset;
        uint8_t file;
        uint8_t afterTick;  // what the box's rule writes once the user ticks it
    };
    for (const Case& c : {
             Case{"chkMoonWalk", 0x15F7, 255, 1},
             Case{"chkReserveTankOn", 0x15D3, 2, 1},
             Case{"chkHyperBeam", 0x168A, 61, 60},
             Case{"chkWeaponOffWhenThroughDoors", 0x15FD, 9, 1},
             Case{"chkChargeHave", kCollectedBeamsHigh, 17, 16},
             Case{"chkChargeOn", kEquippedBeamsHigh, 48, 16},
             Case{"chkKillMotherBrain", 0xE440, 3, 2},
             Case{"chkKillChozoStatue1", 0xE43B, 7, 1},
         }) {
        MakeFile("game.zst", Flags({{c.offset, c.file}}), kCompactSize);
        Open("game.zst");
        EXPECT_EQ(C(c.box).value, 0) << c.box;
        Save();
        EXPECT_EQ(Saved()[c.offset], c.file) << c.box << " untouched";
        Click(c.box);
        Save();
        EXPECT_EQ(Saved()[c.offset], c.afterTick) << c.box << " ticked";
        Click(c.box);
        Save();
        EXPECT_EQ(Saved()[c.offset], 0) << c.box << " unticked";
    }
}

TEST_F(EquipmentTest, EveryValueOfEveryByteSurvivesAnUneditedSave) {
    for (int value = 0; value < 256; ++value) {
        std::map<uint32_t, uint8_t> bytes;
        for (uint32_t offset : EquipmentAndBossBytes()) {
            bytes[offset] = static_cast<uint8_t>(value);
        }
        MakeFile("game.zst", bytes, kCompactSize);
        Open("game.zst");
        Bytes expected = Saved();
        if (value <= 15 && (value & 12) == 12) {
            expected[kEquippedBeamsLow] = static_cast<uint8_t>(value & 3);
        }
        Save();
        for (uint32_t offset : EquipmentAndBossBytes()) {
            EXPECT_EQ(Saved()[offset], expected[offset])
                << "value " << value << " at " << std::hex << offset;
        }
    }
}

TEST_F(EquipmentTest, ASingleEditChangesOnlyItsOwnBitOrByte) {
    std::vector<std::string> boxes;
    for (const GoldenBit& row : BoundBits()) {
        boxes.emplace_back(row.box);
    }
    for (const GoldenByte& row : testing::kGoldenEquipmentBytes) {
        boxes.emplace_back(row.box);
    }
    for (uint8_t seed : {0x00, 0x5A, 0xA5, 0xFF, 0x33}) {
        std::map<uint32_t, uint8_t> bytes;
        uint8_t value = seed;
        for (uint32_t offset : EquipmentAndBossBytes()) {
            bytes[offset] = value;
            value = static_cast<uint8_t>(value * 37 + 11);
        }
        for (const std::string& box : boxes) {
            MakeFile("game.zst", bytes, kCompactSize);
            Open("game.zst");
            Save();
            const Bytes before = Saved();
            Click(box);
            Save();
            std::vector<size_t> changed = Differences(before, Saved());
            ASSERT_LE(changed.size(), 1u) << box;
            if (changed.empty()) {
                continue;  // the byte already held what the box stands for
            }
            int diff = before[changed[0]] ^ Saved()[changed[0]];
            for (const GoldenBit& row : BoundBits()) {
                if (row.box == box) {
                    EXPECT_EQ(changed[0], row.offset) << box;
                    EXPECT_EQ(diff, row.bit) << box;
                }
            }
            for (const GoldenByte& row : testing::kGoldenEquipmentBytes) {
                if (row.box == box) {
                    EXPECT_EQ(changed[0], row.offset) << box;
                    EXPECT_TRUE(Saved()[row.offset] == row.value || Saved()[row.offset] == 0)
                        << box;
                }
            }
        }
    }
}

TEST_F(EquipmentTest, EveryWholeByteBoxReadsItsValueAloneAndWritesItOrZero) {
    for (const GoldenByte& row : testing::kGoldenEquipmentBytes) {
        MakeFile("game.zst", Flags({{row.offset, row.value}}), kCompactSize);
        Open("game.zst");
        for (const GoldenByte& other : testing::kGoldenEquipmentBytes) {
            EXPECT_EQ(C(other.box).value, other.box == row.box ? 1 : 0)
                << row.box << " sets " << other.box;
        }

        ExpectClickWritesOnly(Flags({}), kCompactSize, row.box, row.offset, row.value);
    }
}

TEST_F(EquipmentTest, EveryWeaponReadsAndWritesItsValue) {
    for (const GoldenChoice& row : testing::kGoldenChoices) {
        if (row.offset != 0x15E5) {
            continue;
        }
        MakeFile("game.zst", Flags({{row.offset, row.value}}), kCompactSize);
        Open("game.zst");
        EXPECT_EQ(C(row.button).value, 1) << row.button;

        // From a file with another weapon selected, the button writes its own value;
        // no weapon is never written.
        MakeFile("game.zst", Flags({{row.offset, static_cast<uint8_t>((row.value + 1) % 6)}}),
                 kCompactSize);
        Open("game.zst");
        const Bytes before = Saved();
        Click(row.button);
        Save();
        if (row.value == 0) {
            EXPECT_EQ(Saved(), before);
            continue;
        }
        EXPECT_EQ(Differences(before, Saved()), std::vector<size_t>{row.offset}) << row.button;
        EXPECT_EQ(Saved()[row.offset], row.value) << row.button;
    }
}

}  // namespace
}  // namespace quorvane
