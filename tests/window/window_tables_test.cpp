/*
 * Checks the window that BuildWindow lays out: how many controls of each kind it adds, their
 * starting state, tab orders, geometry, nesting, captions and fonts, the events attached in the
 * tables, and what selecting a tab does. Each test gets a fresh ControlModel filled in SetUp.
 * Tests query it through Names, which filters controls by a predicate into a set of qualified
 * names, and Snapshot, which flattens every control's changeable state into one string per
 * control. WindowTabTest reuses the fixture with a strip, a tab and a panel array. It selects that
 * tab, checks that only the two affected panels changed and the order they were notified in, then
 * selects tab 1 and expects the starting snapshot back.
 */
#include "window/window_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace quorvane {
namespace {

class WindowTablesTest : public ::testing::Test {
  protected:
    // gtest builds a new fixture for every test, so changes one test makes to the model never
    // reach another.
    void SetUp() override { BuildWindow(model); }

    // Because the result is a set, two controls sharing a qualified name count once, which the
    // total check in AddsEveryControlOfEachKind relies on to catch duplicates.
    std::set<std::string> Names(const std::function<bool(const Control&)>& keep) const {
        std::set<std::string> names;
        for (const auto& control : model.Controls()) {
            if (keep(*control)) {
                names.insert(control->QualifiedName());
            }
        }
        return names;
    }

    // Everything a rule or the user can change, keyed by control.
    std::map<std::string, std::string> Snapshot() const {
        std::map<std::string, std::string> states;
        for (const auto& c : model.Controls()) {
            // Keys are qualified names, so members of a control array such as picEditing(3) get
            // their own entries, and a failed map comparison names the control whose string
            // differs.
            states[c->QualifiedName()] =
                "enabled=" + std::to_string(c->enabled) + " visible=" + std::to_string(c->visible) +
                " value=" + std::to_string(c->value) + " text=" + c->text +
                " caption=" + c->caption + " tab=" + std::to_string(c->selectedTab);
        }
        return states;
    }

    ControlModel model;
};

TEST_F(WindowTablesTest, AddsEveryControlOfEachKind) {
    // These counts sum to 240, so the total check below also fails on any control of an unlisted
    // kind or any duplicated qualified name.
    const std::pair<Kind, int> expected[] = {
        {Kind::TextBox, 19}, {Kind::CheckBox, 56},   {Kind::OptionButton, 32}, {Kind::Frame, 5},
        {Kind::Label, 48},   {Kind::PictureBox, 11}, {Kind::TabStrip, 2},      {Kind::Menu, 45},
        {Kind::Line, 13},    {Kind::Image, 8},       {Kind::CommonDialog, 1},
    };
    size_t total = 0;
    for (auto [kind, count] : expected) {
        auto ofKind = [kind](const Control& c) { return c.kind == kind; };
        EXPECT_EQ(Names(ofKind).size(), static_cast<size_t>(count)) << KindName(kind);
        total += static_cast<size_t>(count);
    }
    EXPECT_EQ(model.Controls().size(), total);
}

TEST_F(WindowTablesTest, StartsWithNothingToEditButTheTabsWorking) {
    EXPECT_EQ(model.WindowCaption(), kInitialCaption);

    auto editable = [](const Control& c) {
        return c.kind == Kind::TextBox || c.kind == Kind::CheckBox ||
               c.kind == Kind::OptionButton || c.kind == Kind::Frame || c.kind == Kind::Label;
    };
    // At start Label43 is the only enabled editing control, and none of them is hidden.
    EXPECT_EQ(Names([&](const Control& c) { return editable(c) && c.enabled; }),
              (std::set<std::string>{"Label43"}));
    EXPECT_EQ(Names([&](const Control& c) { return editable(c) && !c.visible; }),
              std::set<std::string>{});

    EXPECT_EQ(Names([](const Control& c) { return c.kind == Kind::Menu && c.enabled; }),
              (std::set<std::string>{"mnuFile", "mnuOpen", "mnuOpenRetroArch", "mnuOpenBackups",
                                     "mnuDash1", "mnuExit", "mnuOptions", "mnuHelps", "mnuHelp",
                                     "mnuDash2", "mnuAbout"}));

    // Of the 11 picture boxes, only panel 1 of each group is shown and enabled, matching both
    // strips starting on tab 1.
    const std::set<std::string> shownPanels = {"picEditing(1)", "picGroup2(1)"};
    EXPECT_EQ(Names([](const Control& c) { return c.kind == Kind::PictureBox && c.visible; }),
              shownPanels);
    EXPECT_EQ(Names([](const Control& c) { return c.kind == Kind::PictureBox && c.enabled; }),
              shownPanels);

    EXPECT_EQ(Names([](const Control& c) { return c.kind == Kind::Image && c.visible; }),
              (std::set<std::string>{"imgMissileOff", "imgSuperMissileOff", "imgPowerBombOff",
                                     "imgAutoOff"}));
    // For example, imgAutoOff must carry the picture imgAutoOff.png.
    for (const auto& c : model.Controls()) {
        if (c->kind == Kind::Image) {
            EXPECT_EQ(c->picture, c->name + ".png");
        }
    }

    // The two tab strips are the exception to nothing taking input: each starts on tab 1 and has a
    // Click rule.
    for (const char* name : {"tstMain", "tstGroup2"}) {
        const Control& strip = model.Get(name);
        EXPECT_EQ(strip.selectedTab, 1) << name;
        EXPECT_TRUE(model.TakesInput(strip)) << name;
        EXPECT_TRUE(model.HasRule(strip, Event::Click)) << name;
    }
}

TEST_F(WindowTablesTest, GivesEachTabOrderToOneControl) {
    std::map<int, std::string> owners;
    for (const auto& c : model.Controls()) {
        // Controls with a negative tabIndex have no tab order and are skipped; on a clash emplace
        // returns the earlier owner, so the message names both controls.
        if (c->tabIndex >= 0) {
            auto [it, added] = owners.emplace(c->tabIndex, c->QualifiedName());
            EXPECT_TRUE(added) << c->QualifiedName() << " and " << it->second << " share "
                               << c->tabIndex;
        }
    }
}

TEST_F(WindowTablesTest, PlacesEveryControlInsideItsContainer) {
    std::set<std::string> overhanging;
    for (const auto& c : model.Controls()) {
        if (c->kind == Kind::Menu) {
            continue;
        }
        // A control without a container is measured against the client area.
        int width = c->container != nullptr ? c->container->width : kClientWidth;
        int height = c->container != nullptr ? c->container->height : kClientHeight;
        int right = c->left + c->width;
        int bottom = c->top + c->height;
        // A Line has no box of its own, so its far edges come from its endpoints.
        if (c->kind == Kind::Line) {
            right = std::max(c->x1, c->x2);
            bottom = std::max(c->y1, c->y2);
        }
        // Bottoms must always fit, but overhanging right edges are collected and compared as an
        // exact set, so both a new overhang and a removed one fail.
        EXPECT_LE(bottom, height) << c->QualifiedName();
        if (right > width) {
            overhanging.insert(c->QualifiedName());
        }
    }
    // The two longest boss captions were laid out wider than the Bosses panel, which
    // clips them at its right edge.
    EXPECT_EQ(overhanging, (std::set<std::string>{"chkKillKraid", "chkKillDraygon"}));
}

TEST_F(WindowTablesTest, ListsTheEventsThatRulesAreAttachedTo) {
    using Use = std::pair<unsigned, Kind>;
    const std::map<Use, int> expected = {
        {{kClick, Kind::CheckBox}, 40},   {{kClick, Kind::OptionButton}, 20},
        {{kKeyPress, Kind::TextBox}, 19}, {{kChange, Kind::TextBox}, 9},
        {{kGotFocus, Kind::TextBox}, 6},  {{kLostFocus, Kind::TextBox}, 6},
    };
    std::map<Use, int> listed;
    for (const ControlRow& row : ControlTable()) {
        // Each bit is tested separately, so a row with several event bits adds to several counts;
        // the expected six pairs total 100 uses.
        for (unsigned bit : {kClick, kChange, kKeyPress, kGotFocus, kLostFocus}) {
            if ((row.events & bit) != 0) {
                ++listed[{bit, row.kind}];
            }
        }
    }
    EXPECT_EQ(listed, expected);
    // Picture rows never carry event rules.
    for (const PictureRow& row : PictureTable()) {
        EXPECT_EQ(row.events, kNoEvents) << row.name;
    }
}

TEST_F(WindowTablesTest, KeepsControlArraysAndNestingApart) {
    struct Placed {
        const char* name;
        int index;
        const char* container;  // empty: the window or the menu bar
    };
    // kNoIndex marks a control outside any array; Label4 shows that members of one array can sit
    // in different containers.
    const Placed placed[] = {
        {"Label4", 0, "picEditing(4)"},
        {"Label4", 1, "picEditing(1)"},
        {"Frame3", kNoIndex, "picGroup2(4)"},
        {"optGrapplePicNone", kNoIndex, "Frame3"},
        {"chkMissileShow", kNoIndex, "Frame5"},
        {"imgAutoOn", kNoIndex, "picEditing(7)"},
        {"Line13", kNoIndex, "picEditing(3)"},
        {"picEditing", 3, ""},
        {"Label43", kNoIndex, ""},
        {"mnuFile", kNoIndex, ""},
        {"mnuDefaultOneStat", kNoIndex, "mnuOptions"},
        {"mnuDefaultMapX", kNoIndex, "mnuDefaultOneStat"},
    };
    for (const Placed& p : placed) {
        const Control& c = model.Get(p.name, p.index);
        std::string container = c.container != nullptr ? c.container->QualifiedName() : "";
        EXPECT_EQ(container, p.container) << c.QualifiedName();
    }
}

TEST_F(WindowTablesTest, QuotesCaptionsAndFontsExactly) {
    struct Shown {
        const char* name;
        int index;
        const char* caption;
        const char* font;
        double size;
    };
    // Captions must match byte for byte, runs of spaces and quote characters included; an empty
    // font with size 0 means the control has neither set.
    const Shown shown[] = {
        {"Label44", kNoIndex, "See Current Map in            Yellow", "MS Sans Serif", 13.5},
        {"Label21", kNoIndex, "Mardia", "MS Sans Serif", 12},
        {"Label9", kNoIndex, "Beams Have", "Arial", 14.25},
        {"Label26", kNoIndex, "'", "", 0},
        {"Label25", kNoIndex, "\"", "", 0},
        {"Label4", 0, " :", "", 0},
        {"chkKillPhantoon", kNoIndex, "Killed Phantoom/Destroy Yellow Gem", "", 0},
        {"mnuExit", kNoIndex, "E&xit", "", 0},
    };
    for (const Shown& s : shown) {
        const Control& c = model.Get(s.name, s.index);
        EXPECT_EQ(c.caption, s.caption) << c.QualifiedName();
        EXPECT_EQ(c.fontName, s.font) << c.QualifiedName();
        // Exact comparison of doubles holds because sizes like 13.5 and 14.25 are exactly
        // representable in binary.
        EXPECT_EQ(c.fontSize, s.size) << c.QualifiedName();
    }
    EXPECT_EQ(model.Get("Label43").fontName, "MS Sans Serif");
    EXPECT_TRUE(model.Get("Label43").wordWrap);
    // A label either takes the size of its caption or wraps it inside its own.
    for (const auto& c : model.Controls()) {
        if (c->kind == Kind::Label) {
            EXPECT_NE(c->autoSize, c->wordWrap) << c->QualifiedName();
        }
    }
}

struct TabCase {
    const char* strip;
    int tab;
    const char* panels;
};

class WindowTabTest : public WindowTablesTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(WindowTabTest, ShowsAndEnablesTheSelectedPanelAlone) {
    const TabCase& tc = GetParam();
    // Giving every text box and check or option a non-default value first means a tab switch that
    // reset any of them would show up in the snapshot.
    for (const auto& c : model.Controls()) {
        if (c->kind == Kind::TextBox) {
            model.SetText(*c, "12");
        } else if (c->kind == Kind::CheckBox || c->kind == Kind::OptionButton) {
            model.SetValue(*c, 1);
        }
    }
    const auto before = Snapshot();
    std::vector<std::string> changes;
    // The callback records each picture box's state at the moment it is notified, so the order of
    // visibility and enabling changes is captured.
    model.Subscribe([&](Control* c) {
        if (c != nullptr && c->kind == Kind::PictureBox) {
            changes.push_back(c->QualifiedName() + (c->visible ? " shown" : " hidden") +
                              (c->enabled ? " enabled" : " disabled"));
        }
    });

    Control& strip = model.Get(tc.strip);
    ASSERT_TRUE(model.SelectTab(strip, tc.tab));

    const int tabs = static_cast<int>(strip.tabs.size());
    auto after = Snapshot();
    // Panels are indexed from 1 to the strip's tab count; e.g. for tstMain tab 4 only
    // picEditing(4) ends visible and enabled.
    for (int i = 1; i <= tabs; ++i) {
        const Control& panel = model.Get(tc.panels, i);
        EXPECT_EQ(panel.visible, i == tc.tab) << panel.QualifiedName();
        EXPECT_EQ(panel.enabled, i == tc.tab) << panel.QualifiedName();
        // Restoring the checked panels and the strip to their old strings leaves a comparison that
        // fails only if something else changed.
        after[panel.QualifiedName()] = before.at(panel.QualifiedName());
    }
    // The strip is looked up by plain name, as a control without an index is listed under it.
    after[strip.name] = before.at(strip.name);
    EXPECT_EQ(after, before);

    // Panel by panel in increasing order, each shown before it is enabled and hidden
    // before it is disabled.
    const std::string first = std::string(tc.panels) + "(1)";
    const std::string selected = std::string(tc.panels) + "(" + std::to_string(tc.tab) + ")";
    // Only the old and new panels are notified: panel 1 is hidden while still enabled, then
    // disabled, and the selected panel is shown while still disabled, then enabled.
    EXPECT_EQ(changes, (std::vector<std::string>{
                           first + " hidden enabled", first + " hidden disabled",
                           selected + " shown disabled", selected + " shown enabled"}));

    // Selecting tab 1 again must restore every control, panels included, to the starting snapshot.
    ASSERT_TRUE(model.SelectTab(strip, 1));
    EXPECT_EQ(Snapshot(), before);
}

// Each case pairs a strip with a tab other than 1 and the panel array it switches.
INSTANTIATE_TEST_SUITE_P(WindowStrips, WindowTabTest,
                         ::testing::Values(TabCase{"tstMain", 4, "picEditing"},
                                           TabCase{"tstGroup2", 3, "picGroup2"}));

}  // namespace
}  // namespace quorvane
