#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "support/editor_fixture.h"
#include "support/terminal_commands.h"

namespace quorvane {
namespace {

constexpr uint32_t kAreaByte = 0x13B2;
constexpr uint32_t kBeamsHaveByte = 0x15BB;
constexpr uint32_t kEnergyWord = 0x15D5;
constexpr uint32_t kWeaponOnByte = 0x15E5;
constexpr uint32_t kMoonWalkByte = 0x15F7;

constexpr const char* kKeptUnlessChanged =
    ", which the window cannot show; saving leaves it as it is unless you change it here.";
constexpr const char* kBitsKept =
    ", which the window cannot show; saving leaves the bits that no box shows as they are.";

class UnshownMarksTest : public testing::EditorFixture {
  protected:
    // A ZSNES state of zeros, every status-bar icon blank (tile 0F, attributes 2C in
    // its four entries), with `set` at their offsets.
    void OpenState(const std::map<uint32_t, uint8_t>& set) {
        std::map<uint32_t, uint8_t> bytes;
        for (uint32_t run :
             {0xD237u, 0xD277u, 0xD23Du, 0xD27Du, 0xD243u, 0xD283u, 0xD249u, 0xD289u}) {
            for (uint32_t entry : {run, run + 2}) {
                bytes[entry] = 0x0F;
                bytes[entry + 1] = 0x2C;
            }
        }
        for (const auto& [offset, value] : set) {
            bytes[offset] = value;
        }
        files.files["state.zst"] = testing::ZsnesStateWith(bytes);
        Open("state.zst");
    }

    // Every control with a note, and its note.
    std::map<std::string, std::string> Noted() const {
        std::map<std::string, std::string> noted;
        for (const auto& control : model.Controls()) {
            if (!control->unshownNote.empty()) {
                noted[control->QualifiedName()] = control->unshownNote;
            }
        }
        return noted;
    }
};

// After a load, exactly the controls that cannot show their bytes carry a note that
// gives the bytes and what a save does with them.
TEST_F(UnshownMarksTest, ALoadNotesExactlyTheControlsThatCannotShowTheirBytes) {
    using Notes = std::map<std::string, std::string>;
    const std::string beams = std::string("This byte holds 0x11") + kBitsKept;
    struct Case {
        std::map<uint32_t, uint8_t> bytes;
        Notes noted;
    };
    const Case cases[] = {
        {{}, {}},
        {{{kMoonWalkByte, 1}, {kWeaponOnByte, 3}, {kEnergyWord, 0xDB}, {kEnergyWord + 1, 0x05}},
         {}},
        {{{kMoonWalkByte, 0x5A}},
         {{"chkMoonWalk", std::string("This byte holds 0x5A") + kKeptUnlessChanged}}},
        {{{kWeaponOnByte, 6}},
         {{"optNoWeaponOn", std::string("This byte holds 0x06") + kKeptUnlessChanged}}},
        {{{kEnergyWord, 0x40}, {kEnergyWord + 1, 0x06}},
         {{"txtEnergy",
           "These bytes hold 0x0640, which the window cannot show; saving writes the "
           "value that the box shows instead."}}},
        {{{0xD237, 0x11}, {0xD239, 0x22}, {0xD277, 0x33}, {0xD279, 0x44}},
         {{"optSuperMissilePicNone",
           "These bytes hold tiles 11 22 33 44, which the window cannot show; saving leaves "
           "them as they are unless you change them here."}}},
        {{{kBeamsHaveByte, 0x11}},
         {{"chkIceHave", beams},
          {"chkPlasmaHave", beams},
          {"chkSpazerHave", beams},
          {"chkWaveHave", beams}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.noted.empty() ? "clean" : c.noted.begin()->first);
        OpenState(c.bytes);
        EXPECT_EQ(Noted(), c.noted);
    }
}

// The user's edit that has the save write what the window shows takes the note away;
// setting the control back as the load left it brings it back; a flag byte's bits
// that no box shows stay whatever is clicked.
TEST_F(UnshownMarksTest, AnEditThatTheSaveWritesTakesTheNoteAway) {
    OpenState({{kMoonWalkByte, 0x5A},
               {kWeaponOnByte, 6},
               {kEnergyWord, 0x40},
               {kEnergyWord + 1, 0x06},
               {kBeamsHaveByte, 0x11},
               {kAreaByte, 6}});
    ASSERT_EQ(Noted().size(), 8u);

    Click("chkMoonWalk");
    EXPECT_EQ(C("chkMoonWalk").unshownNote, "");
    Click("chkMoonWalk");
    EXPECT_EQ(C("chkMoonWalk").unshownNote,
              std::string("This byte holds 0x5A") + kKeptUnlessChanged);

    Click("optMissilesOn");
    EXPECT_EQ(C("optNoWeaponOn").unshownNote, "") << "another option of the group was chosen";

    // No area's button is chosen: another button of the group is what the user sets.
    ASSERT_EQ(C("optCrateriaOnMap").value, 0);
    Click("optBrinstarOnMap");
    EXPECT_EQ(C("optCrateriaOnMap").unshownNote, "");

    Type("txtEnergy", "700");
    EXPECT_EQ(C("txtEnergy").unshownNote, "");

    Click("chkIceHave");
    EXPECT_EQ(C("chkIceHave").unshownNote, std::string("This byte holds 0x11") + kBitsKept);
    EXPECT_EQ(C("chkWaveHave").unshownNote, std::string("This byte holds 0x11") + kBitsKept);
}

// A save notes what the file holds then: a number box wrote what it shows, an
// untouched byte is kept; the next load's notes replace every earlier one.
TEST_F(UnshownMarksTest, SavesAndLoadsNoteWhatTheFileHoldsThen) {
    OpenState({{kMoonWalkByte, 0x5A}, {kEnergyWord, 0x40}, {kEnergyWord + 1, 0x06}});
    Save();
    ASSERT_EQ(gui.messages.back().title, "Save Complete");
    EXPECT_EQ(files.files["state.zst"][kEnergyWord], 0xDB) << "the save wrote the box's 1499";
    EXPECT_EQ((std::map<std::string, std::string>{
                  {"chkMoonWalk", std::string("This byte holds 0x5A") + kKeptUnlessChanged}}),
              Noted());

    OpenState({});
    EXPECT_EQ(Noted(), (std::map<std::string, std::string>{}));
}

}  // namespace
}  // namespace quorvane
