/*
 * Drives the headless editor against in-memory save states to check how the status bar's item
 * icons load and save. Each icon is four tilemap entries, each a tile byte followed by an
 * attribute byte: the tiles pick one of the radio-button pictures and the attributes set the Show
 * On box. A save must write back unchanged bytes when nothing was edited. A tile pattern that
 * matches no picture must keep its bytes until the user chooses one. Every test builds a file with
 * MakeFile, opens it, clicks controls and saves, then compares the bytes that were written.
 */
#include "statusbar/hud_icons.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "support/editor_fixture.h"
#include "support/flag_bytes.h"

namespace quorvane {
namespace {

using testing::Differences;
using testing::EditorFixture;
using testing::kCompactSize;

using Four = std::array<uint8_t, 4>;

// One tile group per picture, indexed as the icon's picture buttons are. Index 0 is the "none"
// picture, tile 0F in all four entries; in each of the others the top two entries share one tile
// and the bottom two the next tile.
constexpr std::array<Four, 5> kTiles = {{{0x0F, 0x0F, 0x0F, 0x0F},
                                         {0x34, 0x34, 0x35, 0x35},
                                         {0x36, 0x36, 0x37, 0x37},
                                         {0x38, 0x38, 0x39, 0x39},
                                         {0x3A, 0x3A, 0x3B, 0x3B}}};
// The attribute groups that the tests load: blank goes with the none picture, off leaves Show On
// unchecked and on checks it. In off and on the second and fourth entries differ from the first
// and third by 0x40.
constexpr Four kBlank = {0x2C, 0x2C, 0x2C, 0x2C};
constexpr Four kOff = {0x34, 0x74, 0x34, 0x74};
constexpr Four kOn = {0x30, 0x70, 0x30, 0x70};
// A mix of the on and off attributes that no Show On state stands for, so the box loads unchecked.
constexpr Four kOdd = {0x30, 0x74, 0x30, 0x74};

class HudIconsTest : public EditorFixture {
  protected:
    const Bytes& Saved() { return files.files["game.zst"]; }

    // Puts the tile into each of the icon's four entries and the attribute into the byte after it;
    // for example, entry D23D takes the tile and D23E the attribute.
    std::map<uint32_t, uint8_t> IconBytes(const ItemIcon& icon, const Four& tiles,
                                          const Four& attributes) {
        std::map<uint32_t, uint8_t> bytes;
        for (size_t i = 0; i < 4; ++i) {
            bytes[icon.entries[i]] = tiles[i];
            bytes[icon.entries[i] + 1] = attributes[i];
        }
        return bytes;
    }

    // With step 0 this reads the four saved tiles, and with step 1 the four attribute bytes that
    // follow them.
    Four SavedTiles(const ItemIcon& icon, uint32_t step) {
        Four bytes{};
        for (size_t i = 0; i < 4; ++i) {
            bytes[i] = Saved()[icon.entries[i] + step];
        }
        return bytes;
    }

    // Gives the index of the first checked picture button, or -1 when the loaded tiles matched
    // none.
    int Chosen(const ItemIcon& icon) {
        for (size_t i = 0; i < icon.pictures.size(); ++i) {
            if (C(icon.pictures[i]).value != 0) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
};

TEST_F(HudIconsTest, EveryPictureInEveryIconWithEveryAttributeSetLoadsAndSavesBack) {
    struct Attributes {
        const Four* bytes;
        int showOn;  // -1: left as it was (unchecked after a fresh open)
    };
    for (const ItemIcon& icon : ItemIcons()) {
        for (size_t picture = 0; picture < kTiles.size(); ++picture) {
            for (Attributes a : {Attributes{&kBlank, 0}, Attributes{&kOff, 0}, Attributes{&kOn, 1},
                                 Attributes{&kOdd, -1}}) {
                MakeFile("game.zst", IconBytes(icon, kTiles[picture], *a.bytes), kCompactSize);
                Open("game.zst");
                Control& showOn = C(icon.showOn);
                EXPECT_EQ(Chosen(icon), static_cast<int>(picture)) << icon.showOn;
                EXPECT_EQ(showOn.value, a.showOn < 0 ? 0 : a.showOn) << icon.showOn << picture;
                // Show On can be used only with a real picture, not with "none".
                EXPECT_EQ(showOn.enabled, picture != 0) << icon.showOn << picture;
                // Captured after Open so that the comparison checks only the save.
                const Bytes before = Saved();
                Save();
                EXPECT_EQ(Saved(), before) << icon.showOn << " picture " << picture;
            }
        }
    }
}

TEST_F(HudIconsTest, ChoosingAPictureWritesItsTilesAndAttributes) {
    const ItemIcon& powerBomb = ItemIcons()[1];
    MakeFile("game.zst", IconBytes(powerBomb, kTiles[2], kOn), kCompactSize);
    Open("game.zst");
    const Bytes before = Saved();
    // Switching the picture rewrites all four tiles but keeps the attributes that were loaded.
    Click("optPowerBombPicXRay");
    Save();
    EXPECT_EQ(SavedTiles(powerBomb, 0), kTiles[4]);
    EXPECT_EQ(SavedTiles(powerBomb, 1), kOn) << "Show On stays checked";
    EXPECT_EQ(Saved()[0xD23D], 0x3A);
    EXPECT_EQ(Saved()[0xD27F], 0x3B);

    // Choosing "none" unchecks and disables Show On, and the save writes the blank attributes.
    Click("optPowerBombPicNone");
    EXPECT_EQ(C("chkPowerBombShowOn").value, 0);
    EXPECT_FALSE(C("chkPowerBombShowOn").enabled);
    Save();
    EXPECT_EQ(SavedTiles(powerBomb, 0), kTiles[0]);
    EXPECT_EQ(SavedTiles(powerBomb, 1), kBlank);

    // Choosing a picture after "none" enables Show On but leaves it unchecked, so the attributes
    // are written as off.
    Click("optPowerBombPicSuperMissile");
    EXPECT_TRUE(C("chkPowerBombShowOn").enabled);
    EXPECT_EQ(C("chkPowerBombShowOn").value, 0);
    Save();
    EXPECT_EQ(SavedTiles(powerBomb, 1), kOff);
    // Over all three saves, the only bytes changed lie between the icon's first tile (D23D) and
    // its last attribute (D280).
    for (size_t offset : Differences(before, Saved())) {
        EXPECT_TRUE(offset >= 0xD23D && offset <= 0xD280) << std::hex << offset;
    }
}

TEST_F(HudIconsTest, MixedOrUnknownTilesKeepTheirBytesUnlessTheUserChooses) {
    const ItemIcon& grapple = ItemIcons()[2];
    const Four mixed = {0x34, 0x34, 0x37, 0x37};
    MakeFile("game.zst", IconBytes(grapple, mixed, kOn), kCompactSize);
    Open("game.zst");
    EXPECT_EQ(Chosen(grapple), -1);
    EXPECT_EQ(C("chkGrappleShowOn").value, 1) << "attributes still decode";
    Save();
    EXPECT_EQ(SavedTiles(grapple, 0), mixed);

    // With no picture chosen, toggling Show On rewrites only the attribute bytes.
    Click("chkGrappleShowOn");
    Save();
    EXPECT_EQ(SavedTiles(grapple, 0), mixed) << "no picture chosen: tiles kept";
    EXPECT_EQ(SavedTiles(grapple, 1), kOff);
    Click("chkGrappleShowOn");
    Save();
    EXPECT_EQ(SavedTiles(grapple, 1), kOn);
}

TEST_F(HudIconsTest, MissilesIconShowsAndHides) {
    // The missile icon is three entries wide, with a top row starting at D22F and a bottom row
    // starting at D26F.
    const std::vector<uint32_t> entries = {0xD22F, 0xD231, 0xD233, 0xD26F, 0xD271, 0xD273};
    auto bytes = [&](std::vector<uint8_t> tiles, std::vector<uint8_t> attributes) {
        std::map<uint32_t, uint8_t> set;
        for (size_t i = 0; i < entries.size(); ++i) {
            set[entries[i]] = tiles[i];
            set[entries[i] + 1] = attributes[i];
        }
        return set;
    };
    auto saved = [&](uint32_t step) {
        std::vector<uint8_t> out;
        for (uint32_t e : entries) {
            out.push_back(Saved()[e + step]);
        }
        return out;
    };
    const std::vector<uint8_t> shown = {0x4B, 0x49, 0x4B, 0x4C, 0x4A, 0x4C};
    const std::vector<uint8_t> hidden(6, 0x0F);
    const std::vector<uint8_t> off = {0x34, 0x34, 0x74, 0x34, 0x34, 0x74};
    const std::vector<uint8_t> on = {0x30, 0x30, 0x70, 0x30, 0x30, 0x70};

    MakeFile("game.zst", bytes(shown, on), kCompactSize);
    Open("game.zst");
    EXPECT_EQ(C("chkMissileShow").value, 1);
    EXPECT_EQ(C("chkMissileShowOn").value, 1);
    EXPECT_TRUE(C("chkMissileShowOn").enabled);
    Click("chkMissileShowOn");
    Save();
    EXPECT_EQ(saved(0), shown);
    EXPECT_EQ(saved(1), off);

    // Hiding writes tile 0F into all six entries, keeps the attributes as they were and disables
    // Show On; reopening the file reads it back as hidden.
    Click("chkMissileShow");
    EXPECT_FALSE(C("chkMissileShowOn").enabled);
    Save();
    EXPECT_EQ(saved(0), hidden);
    EXPECT_EQ(saved(1), off);
    Open("game.zst");
    EXPECT_EQ(C("chkMissileShow").value, 0);
    EXPECT_FALSE(C("chkMissileShowOn").enabled);

    // Showing it again restores the picture tiles, but Show On stays unchecked because its
    // attributes were left off.
    Click("chkMissileShow");
    EXPECT_TRUE(C("chkMissileShowOn").enabled);
    EXPECT_EQ(C("chkMissileShowOn").value, 0);
    Save();
    EXPECT_EQ(saved(0), shown);
}

// Changes every icon and the missile show box, then checks that the bytes lying between icon
// entries, in both rows, are never written.
TEST_F(HudIconsTest, EntriesBetweenTheIconsAreNeverWritten) {
    MakeFile("game.zst", {}, kCompactSize);
    Open("game.zst");
    const Bytes before = Saved();
    for (const ItemIcon& icon : ItemIcons()) {
        Click(icon.pictures[3]);
        Click(icon.showOn);
    }
    Click("chkMissileShow");
    Save();
    for (uint32_t between : {0xD235u, 0xD236u, 0xD23Bu, 0xD23Cu, 0xD241u, 0xD242u, 0xD247u, 0xD248u,
                             0xD275u, 0xD276u, 0xD27Bu, 0xD281u, 0xD287u, 0xD288u}) {
        EXPECT_EQ(Saved()[between], before[between]) << std::hex << between;
    }
}

}  // namespace
}  // namespace quorvane
