#include "window/spoken_names.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "window/numeric_fields.h"
#include "window/window_tables.h"

namespace quorvane {
namespace {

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
        EXPECT_EQ(label->container, box.container);
        EXPECT_EQ(NamingLabel(model, box), label);
        ++named[box.name];
    }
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
    for (const auto& control : model.Controls()) {
        const Kind kind = control->kind;
        if (kind == Kind::TextBox || kind == Kind::CheckBox || kind == Kind::OptionButton ||
            kind == Kind::Frame) {
            EXPECT_EQ(grouped[control->name], 1) << control->name;
        }
    }
}

TEST_F(SpokenNamesTest, GroupsAreNamedByTheirHeadingOrTheirTab) {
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
        EXPECT_TRUE(control.caption.empty() && control.toolTipText.empty()) << row.control;
        EXPECT_EQ(SpokenName(control), row.name);
    }
    EXPECT_EQ(SpokenName(model.Get("imgAutoOff")), "Reserve Tank AUTO Off");
}

}  // namespace
}  // namespace quorvane
