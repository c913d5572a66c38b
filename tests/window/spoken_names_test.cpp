/*
 * Checks the names that the window gives its controls for speech, against the window tables: each
 * number box's label, the heading or panel that groups each focusable control, the spoken names of
 * controls with no caption or tip, and the full names that join group and label. Each test builds
 * the window model afresh, and most also walk every control to prove that no control is left out
 * or counted twice.
 */
#include "window/spoken_names.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "window/numeric_fields.h"
#include "window/window_tables.h"

namespace quorvane {
namespace {

// Climbs the containers to the nearest PictureBox, the control's panel; returns null when there is
// none above it.
const Control* PanelOf(const Control& control) {
    const Control* panel = control.container;
    while (panel != nullptr && panel->kind != Kind::PictureBox) {
        panel = panel->container;
    }
    return panel;
}

class SpokenNamesTest : public ::testing::Test {
  protected:
    void SetUp() override { BuildWindow(model); }
    ControlModel model;
};

TEST_F(SpokenNamesTest, EveryNumberBoxHasOneLabelOnItsOwnPanel) {
    std::map<std::string, int> named;
    for (const NumericBox& row : NumericBoxes()) {
        SCOPED_TRACE(std::string(row.box));
        const Control& box = model.Get(row.box);
        const Control* label = model.Find(row.label, row.labelIndex);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(box.kind, Kind::TextBox);
        EXPECT_EQ(label->kind, Kind::Label);
        // Label and box share one container, so the label stands on the same panel or frame as its
        // box.
        EXPECT_EQ(label->container, box.container);
        EXPECT_EQ(NamingLabel(model, box), label);
        ++named[box.name];
    }
    // Every text box must be named by exactly one row, and every other control must have no naming
    // label.
    for (const auto& control : model.Controls()) {
        if (control->kind == Kind::TextBox) {
            EXPECT_EQ(named[control->name], 1) << control->name;
        } else {
            EXPECT_EQ(NamingLabel(model, *control), nullptr) << control->QualifiedName();
        }
    }
}

TEST_F(SpokenNamesTest, EveryControlThatTakesTheFocusStandsUnderOneHeadingOfItsPanel) {
    std::map<std::string, int> grouped;
    for (const GroupRow& group : GroupTable()) {
        const Control& namedBy = model.Get(group.namedBy, group.index);
        for (std::string_view member : group.members) {
            SCOPED_TRACE(std::string(member));
            const Control& control = model.Get(member);
            ++grouped[control.name];
            // A group named by a picture box is a whole panel; otherwise its heading is a label
            // with a font size set, on the same panel, and above the control or, for a control
            // inside a frame, above that frame.
            if (namedBy.kind == Kind::PictureBox) {
                EXPECT_EQ(PanelOf(control), &namedBy);
            } else {
                EXPECT_EQ(namedBy.kind, Kind::Label);
                EXPECT_GT(namedBy.fontSize, 0) << "a heading";
                EXPECT_EQ(PanelOf(namedBy), PanelOf(control));
                EXPECT_LT(namedBy.top, control.container->kind == Kind::Frame
                                           ? control.container->top
                                           : control.top)
                    << "the heading stands above";
            }
        }
    }
    // Every control that can take the focus, text, check and option boxes and frames, must stand
    // in exactly one group.
    for (const auto& control : model.Controls()) {
        const Kind kind = control->kind;
        if (kind == Kind::TextBox || kind == Kind::CheckBox || kind == Kind::OptionButton ||
            kind == Kind::Frame) {
            EXPECT_EQ(grouped[control->name], 1) << control->name;
        }
    }
}

TEST_F(SpokenNamesTest, GroupsAreNamedByTheirHeadingOrTheirTab) {
    // An empty caption means the control belongs to no group, as for the tab strip and a plain
    // label.
    const std::pair<const char*, const char*> cases[] = {
        {"chkChargeHave", "Beams Have"},
        {"chkChargeOn", "Beams On"},
        {"optXRayPicNone", "X-Ray"},
        {"Frame1", "Super Missile"},
        {"chkSeeCurrentMap", "See Current Map in Yellow"},
        {"chkKillBotwoon", "Mardia"},
        {"txtMissiles", "Ammo"},
        {"chkMoonWalk", "Others"},
        {"tstMain", ""},
        {"Label9", ""},
    };
    for (auto [name, caption] : cases) {
        EXPECT_EQ(GroupCaption(model, model.Get(name)), caption) << name;
    }
}

TEST_F(SpokenNamesTest, ControlsWithoutCaptionOrTipThatAUserMeetsHaveNames) {
    for (const SpokenNameRow& row : SpokenNameTable()) {
        const Control& control = model.Get(row.control);
        // The table holds only controls with neither caption nor tool tip, whose spoken name then
        // comes from the table.
        EXPECT_TRUE(control.caption.empty() && control.toolTipText.empty()) << row.control;
        EXPECT_EQ(SpokenName(control), row.name);
    }
    EXPECT_EQ(SpokenName(model.Get("imgAutoOff")), "Reserve Tank AUTO Off");
}

TEST_F(SpokenNamesTest, NamesEveryFieldByWhereItStandsAndItsLabel) {
    // The full name joins the group caption and the field's own label with the separator; where
    // both are the same, as for chkSeeCurrentMap, the text repeats.
    const std::pair<const char*, const char*> cases[] = {
        {"txtMissiles", "Ammo > Missiles"},
        {"txtHours", "Time Played > Hours"},
        {"txtMinutes", "Time Played > Mins"},
        {"txtMinutesLeft", "Timer > Mins"},
        {"chkChargeHave", "Beams Have > Charge"},
        {"chkChargeOn", "Beams On > Charge"},
        {"chkMoonWalk", "Others > Moon Walk"},
        {"chkMissileShow", "Missiles > Show"},
        {"chkMissileShowOn", "Missiles > Show On"},
        {"optGrapplePicXRay", "Pictures > Grapple"},
        {"chkGrappleShowOn", "Grapple > Show On"},
        {"optScannerOn", "Weapons > Weapon On"},
        {"chkSeeCurrentMap", "See Current Map in Yellow > See Current Map in Yellow"},
        {"chkKillKraid", "Brinstar > Killed Kraid/Destroy Green Gem"},
    };
    for (auto [name, full] : cases) {
        EXPECT_EQ(FieldNameOf(model, model.Get(name)).Full(), full) << name;
    }
    // With neither group nor label, Full still joins two empty parts, giving the bare separator.
    EXPECT_EQ(FieldNameOf(model, model.Get("Label9")).Full(), std::string(kNameSeparator));
}

// A name must split where the separator stands, so no text of the window holds it.
TEST_F(SpokenNamesTest, NoCaptionOfTheWindowHoldsTheSeparatorOfNames) {
    // Pins the separator's text, so that any change to it shows here first.
    EXPECT_EQ(kNameSeparator, " > ");
    for (const auto& control : model.Controls()) {
        EXPECT_EQ(control->caption.find(kNameSeparator), std::string::npos) << control->name;
        EXPECT_EQ(control->toolTipText.find(kNameSeparator), std::string::npos) << control->name;
        for (const std::string& tab : control->tabs) {
            EXPECT_EQ(tab.find(kNameSeparator), std::string::npos) << tab;
        }
    }
    for (const SpokenNameRow& row : SpokenNameTable()) {
        EXPECT_EQ(row.name.find(kNameSeparator), std::string::npos) << row.name;
    }
}

}  // namespace
}  // namespace quorvane
