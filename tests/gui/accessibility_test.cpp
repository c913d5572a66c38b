/*
 * These tests build the whole control model, give it a ModelView, and ask Qt's accessibility layer
 * what each control's widget reports. They check the role each kind answers with, that names
 * exist, that lines are hidden, that each text box is tied to its label, and that focusable
 * controls sharing a name are told apart by a group caption. They also check that option buttons
 * act as radio buttons whose checked state follows the model. The fixture touches every control's
 * widget before any test runs, so each query finds the window as a screen reader would.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QMenuBar>
#include <QRadioButton>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gui/model_view.h"
#include "window/window_tables.h"

namespace quorvane {
namespace {

// These are the kinds treated as taking keyboard focus here; only these must carry names and take
// part in the shared-name check.
bool IsFocusable(Kind kind) {
    return kind == Kind::TextBox || kind == Kind::CheckBox || kind == Kind::OptionButton ||
           kind == Kind::TabStrip;
}

// Walks up the container links to the nearest PictureBox. Returns null when no PictureBox encloses
// the control, so every control outside a panel shares the null panel in GroupCaptions.
const Control* PanelOf(const Control& control) {
    const Control* panel = control.container;
    while (panel != nullptr && panel->kind != Kind::PictureBox) {
        panel = panel->container;
    }
    return panel;
}

// simplified() trims the ends and turns each run of whitespace, line breaks included, into one
// space, so captions compare by their words alone.
QString Simplified(const std::string& caption) {
    return QString::fromStdString(caption).simplified();
}

// The whole window, every panel built, as a screen reader finds it through Qt's
// accessibility interfaces.
class AccessibilityTest : public ::testing::Test {
  protected:
    // WidgetOf is asked for every control up front, which has every panel built before any test
    // queries an interface.
    AccessibilityTest() {
        BuildWindow(model);
        view = std::make_unique<ModelView>(model, &menuBar);
        for (const auto& control : model.Controls()) {
            view->WidgetOf(*control);
        }
    }

    QAccessibleInterface* Interface(const Control& control) {
        QWidget* widget = view->WidgetOf(control);
        // Null when the control has no widget; otherwise whatever Qt's accessibility factory gives
        // for that widget.
        return widget == nullptr ? nullptr : QAccessible::queryAccessibleInterface(widget);
    }

    // The captions that can name a group of the control's panel: its headings and the
    // caption of the panel's tab.
    std::set<QString> GroupCaptions(const Control& control) {
        const Control* panel = PanelOf(control);
        std::set<QString> captions;
        for (const auto& other : model.Controls()) {
            // Headings are labels with a nonzero fontSize that sit in the same panel as the
            // control.
            if (other->kind == Kind::Label && other->fontSize > 0 && PanelOf(*other) == panel) {
                captions.insert(Simplified(other->caption));
            }
        }
        for (const TabStripRow& strip : TabStripTable()) {
            // A tab strip row names the panels its tabs show. panel->index counts from 1, so panel
            // 4 takes tabs[3], and at() throws when the index runs past the tabs.
            if (panel != nullptr && strip.panels == panel->name) {
                captions.insert(Simplified(model.Get(strip.name).tabs.at(panel->index - 1)));
            }
        }
        return captions;
    }

    ControlModel model;
    QMenuBar menuBar;
    std::unique_ptr<ModelView> view;
};

TEST_F(AccessibilityTest, EveryControlAnswersWithTheRoleOfItsKind) {
    // Kinds missing from this map are skipped, so only these eight kinds are counted.
    const std::map<Kind, QAccessible::Role> roles = {
        {Kind::TextBox, QAccessible::EditableText},
        {Kind::CheckBox, QAccessible::CheckBox},
        {Kind::OptionButton, QAccessible::RadioButton},
        {Kind::Label, QAccessible::StaticText},
        {Kind::Frame, QAccessible::Grouping},
        {Kind::TabStrip, QAccessible::PageTabList},
        {Kind::Image, QAccessible::Graphic},
        {Kind::Line, QAccessible::Separator},
    };
    int asked = 0;
    for (const auto& control : model.Controls()) {
        auto role = roles.find(control->kind);
        if (role == roles.end()) {
            continue;
        }
        SCOPED_TRACE(control->QualifiedName());
        QAccessibleInterface* iface = Interface(*control);
        ASSERT_NE(iface, nullptr);
        ASSERT_TRUE(iface->isValid());
        EXPECT_EQ(iface->role(), role->second);
        ++asked;
    }
    // The counts add up to 183 controls checked, so any control gained or lost shows here. The 19
    // is the same text-box count that the label test expects.
    EXPECT_EQ(asked, 2 + 5 + 19 + 56 + 32 + 48 + 13 + 8);
}

TEST_F(AccessibilityTest, FocusableControlsAndPicturesHaveNamesAndLinesAreHidden) {
    for (const auto& control : model.Controls()) {
        SCOPED_TRACE(control->QualifiedName());
        if (IsFocusable(control->kind) || control->kind == Kind::Image ||
            control->kind == Kind::Frame) {
            // Frames must carry names as well. trimmed() makes a name made only of spaces fail.
            EXPECT_FALSE(Interface(*control)->text(QAccessible::Name).trimmed().isEmpty());
        }
        if (control->kind == Kind::Line) {
            // Lines must report themselves invisible, so screen readers pass over them.
            EXPECT_TRUE(Interface(*control)->state().invisible);
        }
    }
    EXPECT_EQ(Interface(model.Get("imgAutoOn"))->text(QAccessible::Name), "Reserve Tank AUTO On");
}

TEST_F(AccessibilityTest, EachNumberBoxIsNamedByTheLabelBesideIt) {
    int boxes = 0;
    for (const auto& control : model.Controls()) {
        if (control->kind != Kind::TextBox) {
            continue;
        }
        SCOPED_TRACE(control->name);
        ++boxes;
        QAccessibleInterface* box = Interface(*control);
        // Each box needs exactly one Label relation. That label must be a QLabel with the same
        // parent widget, with the box as its buddy, and its name must be the box's name.
        const auto labels = box->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), 1);
        QAccessibleInterface* label = labels.front().first;
        ASSERT_EQ(label->role(), QAccessible::StaticText);
        EXPECT_EQ(box->text(QAccessible::Name), label->text(QAccessible::Name));
        auto* labelWidget = qobject_cast<QLabel*>(label->object());
        ASSERT_NE(labelWidget, nullptr);
        EXPECT_EQ(labelWidget->parentWidget(), view->WidgetOf(*control)->parentWidget());
        EXPECT_EQ(labelWidget->buddy(), view->WidgetOf(*control));
    }
    EXPECT_EQ(boxes, 19);
    EXPECT_EQ(Interface(model.Get("txtMapX"))->text(QAccessible::Name), "Right (X)");
    EXPECT_EQ(Interface(model.Get("txtMilliSecondsLeft"))->text(QAccessible::Name), "Milli Secs");
}

TEST_F(AccessibilityTest, ControlsSharingANameAreToldApartByTheirGroup) {
    std::map<QString, std::vector<const Control*>> byName;
    for (const auto& control : model.Controls()) {
        if (IsFocusable(control->kind)) {
            // Focusable controls are grouped by the name their interface speaks; a name used only
            // once needs no description.
            byName[Interface(*control)->text(QAccessible::Name)].push_back(control.get());
        }
    }
    int shared = 0;
    for (const auto& [name, controls] : byName) {
        if (controls.size() < 2) {
            continue;
        }
        std::set<QString> descriptions;
        for (const Control* control : controls) {
            SCOPED_TRACE(control->QualifiedName());
            ++shared;
            const QString description = Interface(*control)->text(QAccessible::Description);
            // Each description must be one of its own panel's group captions. Because the
            // descriptions in one group go into a set, any two that are equal make the size check
            // below fail.
            EXPECT_TRUE(GroupCaptions(*control).contains(description)) << description.toStdString();
            descriptions.insert(description);
        }
        EXPECT_EQ(descriptions.size(), controls.size()) << name.toStdString();
    }
    // "Charge" ... "Plasma" twice, the nine accessories twice, the four frames' six
    // names and more.
    EXPECT_GE(shared, 2 * 5 + 2 * 9 + 4 * 5);
    // One description and one frame name are pinned as concrete examples.
    EXPECT_EQ(Interface(model.Get("chkChargeOn"))->text(QAccessible::Description), "Beams On");
    EXPECT_EQ(Interface(model.Get("Frame3"))->text(QAccessible::Name), "Grapple");
}

TEST_F(AccessibilityTest, OptionButtonsAreRadioButtonsWhoseChoiceTheModelMakes) {
    std::vector<std::string> clicked;
    // The handlers record each Click in order; the final check shows which of the three steps
    // below raised one.
    for (const char* name : {"optGrapplePicNone", "optGrapplePicGrapple"}) {
        model.Attach(name, Event::Click,
                     [&clicked](EventArgs& args) { clicked.push_back(args.control.name); });
    }
    // Frame3, both buttons, tab 4 of tstGroup2 and member 4 of picGroup2 are all made visible and
    // enabled before the buttons are acted on.
    model.SetEnabled(model.Get("Frame3"), true);
    for (const char* name : {"optGrapplePicNone", "optGrapplePicGrapple"}) {
        model.SetEnabled(model.Get(name), true);
    }
    model.SetSelectedTab(model.Get("tstGroup2"), 4);
    model.SetVisible(model.Get("picGroup2", 4), true);
    model.SetEnabled(model.Get("picGroup2", 4), true);
    QAccessibleInterface* none = Interface(model.Get("optGrapplePicNone"));
    QAccessibleInterface* grapple = Interface(model.Get("optGrapplePicGrapple"));
    ASSERT_NE(none->actionInterface(), nullptr);
    EXPECT_TRUE(none->state().checkable);

    // Setting the value through the model checks this button and unchecks its partner.
    model.SetValue(model.Get("optGrapplePicNone"), 1);
    EXPECT_TRUE(none->state().checked);
    EXPECT_FALSE(grapple->state().checked);

    // Toggling through the accessibility action writes 1 to the model for the chosen button.
    grapple->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_FALSE(none->state().checked);
    EXPECT_TRUE(grapple->state().checked);
    EXPECT_EQ(model.Get("optGrapplePicGrapple").value, 1);

    // Choosing the chosen button again leaves it chosen, as the model says.
    grapple->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(grapple->state().checked);
    EXPECT_EQ(model.Get("optGrapplePicGrapple").value, 1);
    // Two clicks are recorded: one from SetValue and one from the first toggle. The second toggle
    // adds none.
    EXPECT_EQ(clicked, (std::vector<std::string>{"optGrapplePicNone", "optGrapplePicGrapple"}));
}

}  // namespace
}  // namespace quorvane
