/*
 * Drives the editor through the fixture on compact game.zst files to pin down how progress is read
 * and written: the six per-area boss bytes, the map station bytes, the explored-map block and the
 * current area byte. Each case builds a file with MakeFile, opens it, reads the boxes, may click,
 * saves, and compares the saved bytes with those before through Saved and Differences. Several
 * cases save with no edit and require the file back byte for byte, so values no box shows are
 * kept.
 */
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
using testing::GoldenBit;
using testing::GoldenByte;
using testing::GoldenChoice;
using testing::GoldenStation;
using testing::kCompactSize;
using testing::kGoldenExploredMap;
using testing::kGoldenExploredMapSize;

// One boss byte per area from here.
constexpr uint32_t kBossFlags = 0xE43B;
// Areas 0 to 5, so the boss bytes run from kBossFlags to kBossFlags + 5.
constexpr uint32_t kBossAreas = 6;
// Values 0 to 5 match the six area buttons in order; the tests use 9 as a value no button stands
// for.
constexpr uint32_t kCurrentArea = 0x13B2;

class ProgressTest : public EditorFixture {
  protected:
    // Read before Save it gives the file as opened; read after, what Save wrote.
    const Bytes& Saved() { return files.files["game.zst"]; }

    // Names of the given boxes whose value is non-zero, in the order given, each followed by a
    // space; Ridley, Crocmire and ChozoStatue2 checked give "chkKillRidley chkKillCrocmire
    // chkKillChozoStatue2 ", none gives "".
    std::string Checked(std::initializer_list<const char*> boxes) {
        std::string checked;
        for (const char* box : boxes) {
            if (C(box).value != 0) {
                checked += std::string(box) + " ";
            }
        }
        return checked;
    }
};

// In area order: one box for area 0, two for 1, three for 2, one for 3, two for 4 and one for 5.
const std::initializer_list<const char*> kBossBoxes = {
    "chkKillChozoStatue1", "chkKillKraid",        "chkKillSporeBoss", "chkKillRidley",
    "chkKillCrocmire",     "chkKillChozoStatue2", "chkKillPhantoon",  "chkKillDraygon",
    "chkKillBotwoon",      "chkKillMotherBrain"};

// Within an area, bits combine (area 2 byte 7 checks Ridley, Crocmire and ChozoStatue2), but a
// value outside the handled set, such as 4 in area 1 or 8 in area 2, checks nothing; area 0 counts
// only 1 and area 5 only 2. The unedited save must return the file unchanged.
TEST_F(ProgressTest, BossBytesDecodeTheirHandledValuesOnly) {
    struct Case {
        uint32_t area;
        uint8_t value;
        const char* checked;
    };
    for (const Case& c : {
             Case{0, 1, "chkKillChozoStatue1 "},
             Case{0, 2, ""},
             Case{1, 3, "chkKillKraid chkKillSporeBoss "},
             Case{1, 2, "chkKillSporeBoss "},
             Case{1, 4, ""},
             Case{2, 5, "chkKillRidley chkKillChozoStatue2 "},
             Case{2, 7, "chkKillRidley chkKillCrocmire chkKillChozoStatue2 "},
             Case{2, 8, ""},
             Case{3, 1, "chkKillPhantoon "},
             Case{4, 2, "chkKillBotwoon "},
             Case{4, 1, "chkKillDraygon "},
             Case{5, 2, "chkKillMotherBrain "},
             Case{5, 1, ""},
             Case{5, 3, ""},
         }) {
        std::map<uint32_t, uint8_t> bytes;
        for (uint32_t a = 0; a < kBossAreas; ++a) {
            bytes[kBossFlags + a] = 0;
        }
        bytes[kBossFlags + c.area] = c.value;
        MakeFile("game.zst", bytes, kCompactSize);
        Open("game.zst");
        EXPECT_EQ(Checked(kBossBoxes), c.checked) << "area " << c.area << " byte " << int(c.value);
        const Bytes before = Saved();
        Save();
        EXPECT_EQ(Saved(), before) << "area " << c.area << " byte " << int(c.value);
    }
}

// Every boss byte starts at the same value, so exactly one saved byte may differ. Bit boxes set
// their bit and keep the rest (SporeBoss turns 0x40 into 0x42, ChozoStatue2 turns 3 into 7);
// Phantoon writes its whole byte, so 0x10 becomes 1.
TEST_F(ProgressTest, BossBoxesWriteTheirBitOrTheirWholeByte) {
    struct Case {
        const char* box;
        uint8_t file;
        uint8_t saved;
    };
    for (const Case& c : {
             Case{"chkKillKraid", 2, 3},
             Case{"chkKillSporeBoss", 0x40, 0x42},
             Case{"chkKillRidley", 6, 7},
             Case{"chkKillCrocmire", 0xF0, 0xF2},
             Case{"chkKillChozoStatue2", 3, 7},
             Case{"chkKillDraygon", 0, 1},
             Case{"chkKillBotwoon", 1, 3},
             Case{"chkKillChozoStatue1", 0, 1},
             Case{"chkKillPhantoon", 0x10, 1},
             Case{"chkKillMotherBrain", 0, 2},
         }) {
        std::map<uint32_t, uint8_t> bytes;
        for (uint32_t a = 0; a < kBossAreas; ++a) {
            bytes[kBossFlags + a] = c.file;
        }
        MakeFile("game.zst", bytes, kCompactSize);
        Open("game.zst");
        const Bytes before = Saved();
        Click(c.box);
        Save();
        std::vector<size_t> changed = Differences(before, Saved());
        ASSERT_EQ(changed.size(), 1u) << c.box;
        EXPECT_EQ(Saved()[changed[0]], c.saved) << c.box;
    }
    // Area 1's edited byte, read after clicks without saving: Kraid then SporeBoss give 3, and
    // unticking Kraid clears only its bit, leaving 2.
    uint8_t& brinstar = editor.State().flags[kBossFlags + 1].edited;
    MakeFile("game.zst", {{kBossFlags + 1, 0}}, kCompactSize);
    Open("game.zst");
    Click("chkKillKraid");
    Click("chkKillSporeBoss");
    EXPECT_EQ(brinstar, 3);
    Click("chkKillKraid");
    EXPECT_EQ(brinstar, 2);
}

// Norfair's station byte: only 0xFF shows checked, another value such as 0x01 is saved as it was,
// a click on an unchecked box writes 0xFF, and clicking a checked one still saves 0xFF, so no save
// lowers it.
TEST_F(ProgressTest, MapStationsOnlyGrow) {
    struct Case {
        uint8_t file;
        bool shown;
        bool click;
        uint8_t saved;
    };
    for (const Case& c : {Case{0xFF, true, false, 0xFF}, Case{0x01, false, false, 0x01},
                          Case{0x00, false, false, 0x00}, Case{0x01, false, true, 0xFF},
                          Case{0xFF, true, true, 0xFF}}) {
        MakeFile("game.zst", {{0xE51D, c.file}}, kCompactSize);
        Open("game.zst");
        EXPECT_EQ(C("chkSeeNorfair").value, c.shown ? 1 : 0) << int(c.file);
        if (c.click) {
            Click("chkSeeNorfair");
        }
        const Bytes before = Saved();
        Save();
        EXPECT_EQ(Saved()[0xE51D], c.saved) << int(c.file);
        EXPECT_LE(Differences(before, Saved()).size(), 1u);
    }
}

// 218 leading 0xFF bytes check the box while 217 or none do not, the rest being 0x7F; a checked
// box is disabled. Ticking and saving fills the whole block with 0xFF, so only the bytes not yet
// 0xFF differ.
TEST_F(ProgressTest, ExploredMapIsOneFlagThatASaveCanOnlySet) {
    struct Case {
        size_t revealed;  // bytes of 0xFF at the start of the block
        bool checked;
    };
    for (const Case& c : {Case{218, true}, Case{217, false}, Case{0, false}}) {
        std::map<uint32_t, uint8_t> bytes;
        for (uint32_t i = 0; i < kGoldenExploredMapSize; ++i) {
            bytes[kGoldenExploredMap + i] = i < c.revealed ? 0xFF : 0x7F;
        }
        MakeFile("game.zst", bytes, kCompactSize);
        Open("game.zst");
        Control& box = C("chkSeeCurrentMap");
        EXPECT_EQ(box.value, c.checked ? 1 : 0) << c.revealed;
        EXPECT_EQ(box.enabled, !c.checked) << c.revealed;
        const Bytes before = Saved();
        Save();
        EXPECT_EQ(Saved(), before) << c.revealed;
        if (!c.checked) {
            Click("chkSeeCurrentMap");
            // Only the save that succeeds disables the box.
            files.failWrite = true;
            Save();
            EXPECT_TRUE(box.enabled) << "a failed save leaves the box enabled";
            files.failWrite = false;
            Save();
            EXPECT_FALSE(box.enabled);
            for (uint32_t i = 0; i < kGoldenExploredMapSize; ++i) {
                ASSERT_EQ(Saved()[kGoldenExploredMap + i], 0xFF);
            }
            EXPECT_EQ(Differences(before, Saved()).size(), kGoldenExploredMapSize - c.revealed);
            Open("game.zst");
            EXPECT_EQ(box.value, 1);
            EXPECT_FALSE(box.enabled);
        }
    }
}

// Values 0 to 5 check the matching button and 9 checks none; the loaded value is remembered and
// written back unchanged by a save without a click.
TEST_F(ProgressTest, CurrentAreaIsWrittenOnlyWhenTheUserChoosesOne) {
    const std::initializer_list<const char*> areas = {"optCrateriaOnMap", "optBrinstarOnMap",
                                                      "optNorfairOnMap",  "optWreckedShipOnMap",
                                                      "optMaridiaOnMap",  "optTourainOnMap"};
    for (uint8_t value : {0, 1, 2, 3, 4, 5, 9}) {
        MakeFile("game.zst", {{kCurrentArea, value}}, kCompactSize);
        Open("game.zst");
        std::string chosen = value < 6 ? std::string(areas.begin()[value]) + " " : "";
        EXPECT_EQ(Checked(areas), chosen) << int(value);
        EXPECT_EQ(editor.State().rememberedArea, value);
        Save();
        EXPECT_EQ(Saved()[kCurrentArea], value);
    }
    // The area of a.zst must not carry into game.zst: no button is checked and 9 is kept until
    // Tourain, index 5, is chosen.
    MakeFile("a.zst", {{kCurrentArea, 2}}, kCompactSize);
    MakeFile("game.zst", {{kCurrentArea, 9}}, kCompactSize);
    Open("a.zst");
    Open("game.zst");
    EXPECT_EQ(Checked(areas), "");
    Save();
    EXPECT_EQ(Saved()[kCurrentArea], 9);
    Click("optTourainOnMap");
    Save();
    EXPECT_EQ(Saved()[kCurrentArea], 5);
    EXPECT_EQ(editor.State().rememberedArea, 5);
}

// Every boss byte 0 but the given ones.
std::map<uint32_t, uint8_t> BossBytes(std::map<uint32_t, uint8_t> set) {
    std::map<uint32_t, uint8_t> bytes;
    for (uint32_t area = 0; area < kBossAreas; ++area) {
        bytes[kBossFlags + area] = 0;
    }
    // Given offsets overwrite the zeros.
    for (const auto& [offset, value] : set) {
        bytes[offset] = value;
    }
    return bytes;
}

// A GoldenBit's bit goes in as the whole byte value, so a file with just that byte must check that
// box and no other; the click is then checked from all-zero boss bytes.
TEST_F(ProgressTest, EveryBossBoxReadsAndWritesItsOwnBitOrByte) {
    struct Row {
        std::string_view box;
        uint32_t offset;
        uint8_t value;
    };
    std::vector<Row> rows;
    for (const GoldenBit& row : testing::kGoldenBossBits) {
        rows.push_back({row.box, row.offset, row.bit});
    }
    for (const GoldenByte& row : testing::kGoldenBossBytes) {
        rows.push_back({row.box, row.offset, row.value});
    }
    for (const Row& row : rows) {
        MakeFile("game.zst", BossBytes({{row.offset, row.value}}), kCompactSize);
        Open("game.zst");
        for (const Row& other : rows) {
            EXPECT_EQ(C(other.box).value, other.box == row.box ? 1 : 0)
                << row.box << " sets " << other.box;
        }

        ExpectClickWritesOnly(BossBytes({}), kCompactSize, row.box, row.offset, row.value);
    }
}

// Each station alone at kGoldenRevealed checks only its own box, and a click from all zeros
// changes only its offset. Of the golden choices only the current area's are taken: each value
// checks its button, and from 9 a click writes just that value.
TEST_F(ProgressTest, EveryStationAndAreaReadsAndWritesItsOwnByte) {
    for (const GoldenStation& row : testing::kGoldenStations) {
        std::map<uint32_t, uint8_t> none;
        for (const GoldenStation& station : testing::kGoldenStations) {
            none[station.offset] = 0;
        }
        std::map<uint32_t, uint8_t> one = none;
        one[row.offset] = testing::kGoldenRevealed;
        MakeFile("game.zst", one, kCompactSize);
        Open("game.zst");
        for (const GoldenStation& other : testing::kGoldenStations) {
            EXPECT_EQ(C(other.box).value, other.box == row.box ? 1 : 0)
                << row.box << " sets " << other.box;
        }

        MakeFile("game.zst", none, kCompactSize);
        Open("game.zst");
        const Bytes before = Saved();
        Click(row.box);
        Save();
        EXPECT_EQ(Differences(before, Saved()), std::vector<size_t>{row.offset}) << row.box;
        EXPECT_EQ(Saved()[row.offset], testing::kGoldenRevealed) << row.box;
    }
    for (const GoldenChoice& row : testing::kGoldenChoices) {
        if (row.offset != kCurrentArea) {
            continue;
        }
        MakeFile("game.zst", {{row.offset, row.value}}, kCompactSize);
        Open("game.zst");
        EXPECT_EQ(C(row.button).value, 1) << row.button;

        MakeFile("game.zst", {{row.offset, 9}}, kCompactSize);
        Open("game.zst");
        const Bytes before = Saved();
        Click(row.button);
        Save();
        EXPECT_EQ(Differences(before, Saved()), std::vector<size_t>{row.offset}) << row.button;
        EXPECT_EQ(Saved()[row.offset], row.value) << row.button;
    }
}

}  // namespace
}  // namespace quorvane
