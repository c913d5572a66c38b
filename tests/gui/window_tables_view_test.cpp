/*
 * Checks that ModelView, over a model filled by BuildWindow, gives every control in the window
 * tables what its row says: a widget of the right class with the expected object name, parent,
 * geometry converted from twips, enabled and visible state, tool tip, spoken name and picture, or,
 * for menu entries, an action with the caption, shortcut and enabled state. A third test selects
 * each tab and checks that only its panel shows while the other strip's panels stay as they were.
 * The helpers convert twips to pixels, build object names with an index suffix, and strip mnemonic
 * ampersands for spoken names. The fixture gives each test a fresh model, menu bar and view.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "gui/model_view.h"
#include "window/spoken_names.h"
#include "window/window_tables.h"

namespace quorvane {
namespace {

int Pixels(int twips) {
    // 15 twips to a pixel, rounded to the nearest: 1440 gives 96 and 100 gives 7.
    return static_cast<int>(std::lround(twips / 15.0));
}

std::string ExpectedName(const Control& control) {
    // Controls in an array carry their index, so picEditing with index 3 is "picEditing_3".
    if (control.index == kNoIndex) {
        return control.name;
    }
    return control.name + "_" + std::to_string(control.index);
}

QString WithoutAmpersands(const std::string& caption) {
    // Every & goes, so "&File" is spoken as "File".
    return QString::fromStdString(caption).remove(u'&');
}

class WindowTablesViewTest : public ::testing::Test {
  protected:
    WindowTablesViewTest() {
        BuildWindow(model);
        view = std::make_unique<ModelView>(model, &menuBar);
    }

    ControlModel model;
    QMenuBar menuBar;
    std::unique_ptr<ModelView> view;
};

TEST_F(WindowTablesViewTest, EveryControlHasAWidgetOfItsKindWhereTheTablesPlaceIt) {
    const std::map<Kind, const char*> classes = {
        {Kind::TextBox, "QLineEdit"},
        {Kind::CheckBox, "QCheckBox"},
        {Kind::OptionButton, "QRadioButton"},
        {Kind::Label, "QLabel"},
        {Kind::Image, "QLabel"},
        {Kind::Frame, "QGroupBox"},
        {Kind::TabStrip, "QTabBar"},
        {Kind::Line, "quorvane::LineWidget"},
        {Kind::PictureBox, "QWidget"},
    };
    int drawn = 0;
    for (const auto& control : model.Controls()) {
        const Control& c = *control;
        SCOPED_TRACE(c.QualifiedName());
        QWidget* widget = view->WidgetOf(c);
        // Menu entries and common dialogs get no widget: entries become actions, and common
        // dialogs have nothing to draw.
        if (c.kind == Kind::Menu || c.kind == Kind::CommonDialog) {
            EXPECT_EQ(widget, nullptr);
            continue;
        }
        ASSERT_NE(widget, nullptr);
        ++drawn;
        EXPECT_EQ(widget->objectName().toStdString(), ExpectedName(c));
        EXPECT_TRUE(widget->inherits(classes.at(c.kind)));
        if (c.kind == Kind::PictureBox) {
            EXPECT_STREQ(widget->metaObject()->className(), "QWidget");
        }
        // A control without a container sits directly on the view.
        QWidget* container = c.container != nullptr ? view->WidgetOf(*c.container) : view.get();
        EXPECT_EQ(widget->parentWidget(), container);

        const QRect table(Pixels(c.left), Pixels(c.top), Pixels(c.width), Pixels(c.height));
        if (c.kind == Kind::Line) {
            // QRect from two points includes both corners, so a horizontal line from x1 to x2 is
            // x2 - x1 + 1 pixels wide.
            EXPECT_EQ(widget->geometry(), QRect(QPoint(Pixels(c.x1), Pixels(c.y1)),
                                                QPoint(Pixels(c.x2), Pixels(c.y2))));
        } else if (c.kind == Kind::TabStrip) {
            // A tab strip keeps its table position and width but not its height.
            EXPECT_EQ(widget->pos(), table.topLeft());
            EXPECT_EQ(widget->width(), table.width());
        } else if (c.autoSize) {
            EXPECT_EQ(widget->pos(), table.topLeft());
        } else {
            EXPECT_EQ(widget->geometry(), table);
        }

        // Enabled state is not compared for picture boxes and frames.
        if (c.kind != Kind::PictureBox && c.kind != Kind::Frame) {
            EXPECT_EQ(widget->isEnabled(), c.enabled);
        }
        EXPECT_EQ(widget->isHidden(), !c.visible);
        EXPECT_EQ(widget->toolTip().toStdString(), c.toolTipText);
        // A number box is named by the label beside it; strips, frames and the pictures
        // without a tip have names of their own.
        const Control* label = NamingLabel(model, c);
        // The naming label's caption comes first, then the tool tip when the caption is empty,
        // then the caption itself.
        const QString spoken = label != nullptr    ? WithoutAmpersands(label->caption)
                               : c.caption.empty() ? QString::fromStdString(c.toolTipText)
                                                   : WithoutAmpersands(c.caption);
        // Only text boxes, and all of them, have a naming label.
        EXPECT_EQ(c.kind == Kind::TextBox, label != nullptr);
        if (!spoken.isEmpty()) {
            EXPECT_EQ(widget->accessibleName(), spoken);
        } else if (c.kind == Kind::TabStrip || c.kind == Kind::Frame || c.kind == Kind::Image) {
            EXPECT_FALSE(widget->accessibleName().isEmpty());
        }
        if (c.kind == Kind::Image) {
            EXPECT_FALSE(qobject_cast<QLabel*>(widget)->pixmap().isNull()) << c.picture;
        }
    }
    // 2 tab strips, 11 panels, 5 frames, 19 text boxes, 56 check boxes, 32 option
    // buttons, 48 labels, 13 lines and 8 pictures.
    EXPECT_EQ(drawn, 194);
}

TEST_F(WindowTablesViewTest, EveryMenuEntryHasAnActionWithItsCaptionShortcutAndState) {
    // An entry missing from this map is expected to have no shortcut at all.
    const std::map<std::string, QKeySequence> shortcuts = {
        {"mnuOpen", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"mnuOpenRetroArch", QKeySequence(Qt::CTRL | Qt::Key_R)},
        {"mnuSave", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"mnuExit", QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {"mnuDefaultAllStats", QKeySequence(Qt::Key_F5)},
        {"mnuAbout", QKeySequence(Qt::CTRL | Qt::Key_A)},
    };
    int entries = 0;
    for (const auto& control : model.Controls()) {
        if (control->kind != Kind::Menu) {
            continue;
        }
        SCOPED_TRACE(control->name);
        ++entries;
        QAction* action = view->ActionOf(*control);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->objectName().toStdString(), ExpectedName(*control));
        // A caption of "-" makes a separator, whose text is not compared.
        if (control->caption == "-") {
            EXPECT_TRUE(action->isSeparator());
        } else {
            EXPECT_EQ(action->text().toStdString(), control->caption);
        }
        auto shortcut = shortcuts.find(control->name);
        EXPECT_EQ(action->shortcut(),
                  shortcut == shortcuts.end() ? QKeySequence() : shortcut->second);
        EXPECT_EQ(action->isEnabled(), control->enabled);
    }
    EXPECT_EQ(entries, 45);

    QStringList titles;
    for (QAction* title : menuBar.actions()) {
        titles << title->text();
    }
    EXPECT_EQ(titles, QStringList({"&File", "&Options", "&Help"}));
    QMenu* oneStat = view->ActionOf(model.Get("mnuDefaultOneStat"))->menu();
    ASSERT_NE(oneStat, nullptr);
    // The entry's submenu holds 19 actions.
    EXPECT_EQ(oneStat->actions().size(), 19);
}

TEST_F(WindowTablesViewTest, SelectingATabShowsItsPanelAloneAndLeavesTheOtherStrip) {
    struct Strip {
        const char* name;
        const char* panels;
        int tabs;
        const char* otherPanels;
        int otherTabs;
    };
    const Strip strips[] = {{"tstMain", "picEditing", 7, "picGroup2", 4},
                            {"tstGroup2", "picGroup2", 4, "picEditing", 7}};
    for (const Strip& strip : strips) {
        auto* bar = qobject_cast<QTabBar*>(view->WidgetOf(model.Get(strip.name)));
        ASSERT_NE(bar, nullptr);
        ASSERT_EQ(bar->count(), strip.tabs);
        // Records which of the other strip's panels show, so that selecting on one strip can be
        // shown to leave them as they were.
        auto otherShown = [&] {
            std::vector<bool> shown;
            for (int i = 1; i <= strip.otherTabs; ++i) {
                shown.push_back(!view->WidgetOf(model.Get(strip.otherPanels, i))->isHidden());
            }
            return shown;
        };
        const std::vector<bool> before = otherShown();
        // Tabs go from the last down, so the first selection differs from the current tab and the
        // change is emitted; setting the index a bar already has would emit nothing.
        for (int tab = strip.tabs; tab >= 1; --tab) {
            SCOPED_TRACE(std::string(strip.name) + " tab " + std::to_string(tab));
            // What the user's choice of a tab emits.
            bar->setCurrentIndex(tab - 1);

            for (int i = 1; i <= strip.tabs; ++i) {
                const Control& panel = model.Get(strip.panels, i);
                EXPECT_EQ(view->WidgetOf(panel)->isHidden(), i != tab) << i;
                // The model's enabled state follows the selection too, not only the widget's
                // visibility.
                EXPECT_EQ(panel.enabled, i == tab) << i;
            }
            EXPECT_EQ(otherShown(), before);
        }
    }
}

}  // namespace
}  // namespace quorvane
