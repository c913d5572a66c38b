/*
 * Checks keyboard focus in the main window against the tables. TablesCycle derives the Tab order
 * from TabStripTable and ControlTable, keeping only the enabled focusable controls on the panel
 * each strip shows. EditorWindow walks the real widgets with Tab and Shift+Tab so the two can be
 * compared. EditorWindow builds the editor over an in-memory file system and a scripted GUI,
 * opening game.zst through the menu when asked, and Reach selects tabs as a user would. Further
 * tests cover panel widgets made only when shown, the strips' scroll arrows and Ctrl+Tab between
 * tabs.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "gui/main_window.h"
#include "gui/model_view.h"
#include "gui_test_support.h"
#include "support/editor_fixture.h"
#include "support/memory_file_system.h"
#include "support/open_through_menu.h"
#include "support/scripted_gui.h"
#include "window/window_tables.h"

namespace quorvane {
namespace {

bool IsFocusable(Kind kind) {
    return kind == Kind::TextBox || kind == Kind::CheckBox || kind == Kind::OptionButton;
}

// A control in an array gets its index after an underscore, as name_2 for index 2; a lone control
// keeps the bare name.
std::string WidgetNameOf(std::string_view name, int index) {
    return index == kNoIndex ? std::string(name) : std::string(name) + "_" + std::to_string(index);
}

// The name must be a row of ControlTable.
const ControlRow& Row(std::string_view name) {
    const auto rows = ControlTable();
    return *std::ranges::find(rows, name, &ControlRow::name);
}

// The editor in its window with a save state open, or none.
struct EditorWindow {
    explicit EditorWindow(bool open) {
        files.files["game.zst"] = testing::PatternedSaveState(testing::kFullSize);
        EXPECT_TRUE(testing::ShowActive(window));
        if (open) {
            testing::OpenThroughMenu(gui, model, "game.zst");
        }
    }

    QTabBar* Bar(const char* strip) {
        return qobject_cast<QTabBar*>(window.View()->WidgetOf(model.Get(strip)));
    }

    // As a user gets there: a click on the strip's first tab, then the arrow keys.
    void Reach(const char* strip, int tab) {
        QTabBar* bar = Bar(strip);
        // Qt counts tabs from 0 while the model's selectedTab counts from 1, so tab 1 is reached
        // by the click alone and tab 3 by two Right presses.
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(0).center());
        for (int i = 1; i < tab; ++i) {
            QTest::keyClick(bar, Qt::Key_Right);
        }
    }

    std::string Focused() const {
        QWidget* focus = QApplication::focusWidget();
        return focus == nullptr ? "(none)" : focus->objectName().toStdString();
    }

    // The widgets that Tab (or Shift+Tab) visits from tstMain until it is back there.
    std::vector<std::string> Cycle(bool forward) {
        // Each walk starts from the tstMain strip and stops once the focus is back on it; the 200
        // steps only bound a walk that never returns.
        Bar("tstMain")->setFocus(Qt::OtherFocusReason);
        std::vector<std::string> visited{Focused()};
        for (int step = 0; step < 200; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                            forward ? Qt::NoModifier : Qt::ShiftModifier);
            if (Focused() == visited.front()) {
                break;
            }
            visited.push_back(Focused());
        }
        if (!forward) {
            // Shift+Tab visits the stops in reverse, so all but the starting one are turned around
            // to match the forward order: A, C, B becomes A, B, C.
            std::reverse(visited.begin() + 1, visited.end());
        }
        return visited;
    }

    testing::ScriptedGui gui;
    testing::MemoryFileSystem files;
    Editor editor{gui, files};
    ControlModel& model = editor.Model();
    MainWindow window{model, gui};
};

// The Tab cycle as the tables number it: both strips and the controls of the two
// panels shown that are themselves enabled, in a frame that is enabled too.
std::vector<std::string> TablesCycle(const ControlModel& model) {
    std::vector<std::pair<int, std::string>> stops;
    std::vector<const Control*> shown;
    for (const TabStripRow& strip : TabStripTable()) {
        stops.emplace_back(strip.tabIndex, std::string(strip.name));
        // The panel a strip shows is the entry of its panels array at the strip's selected tab.
        shown.push_back(&model.Get(strip.panels, model.Get(strip.name).selectedTab));
    }
    for (const ControlRow& row : ControlTable()) {
        // Controls that cannot take the focus, or are disabled, are no stops.
        if (!IsFocusable(row.kind) || !model.Get(row.name, row.index).enabled) {
            continue;
        }
        std::string_view panel = row.container;
        int index = row.containerIndex;
        // With no container index the container is not a panel, so the container's own row gives
        // the panel and index to look for.
        if (index == kNoIndex) {
            // In a frame, which passes input on only while it is enabled.
            if (!model.Get(row.container).enabled) {
                continue;
            }
            panel = Row(row.container).container;
            index = Row(row.container).containerIndex;
        }
        // The panel is matched by address against the shown ones, so only controls on a visible
        // panel count.
        if (std::ranges::count(shown, &model.Get(panel, index)) > 0) {
            stops.emplace_back(row.tabIndex, WidgetNameOf(row.name, row.index));
        }
    }
    // Stops sort by tab index first, and the name decides between equal indexes.
    std::ranges::sort(stops);
    std::vector<std::string> names;
    for (const auto& stop : stops) {
        names.push_back(stop.second);
    }
    return names;
}

struct Panel {
    const char* strip;
    int tab;
};

std::vector<Panel> EveryPanel() {
    std::vector<Panel> panels;
    for (const TabStripRow& strip : TabStripTable()) {
        // Tabs run from 1 to the count, as selectedTab numbers them.
        for (int tab = 1; tab <= static_cast<int>(strip.tabs.size()); ++tab) {
            panels.push_back({strip.name.data(), tab});
        }
    }
    return panels;
}

void ExpectTablesCycle(EditorWindow& editor) {
    const std::vector<std::string> expected = TablesCycle(editor.model);
    EXPECT_EQ(editor.Cycle(true), expected) << "Tab";
    EXPECT_EQ(editor.Cycle(false), expected) << "Shift+Tab";
}

TEST(KeyboardTest, TabFollowsTheTablesOnEveryPanelInAFreshWindow) {
    for (const Panel& panel : EveryPanel()) {
        SCOPED_TRACE(std::string(panel.strip) + " tab " + std::to_string(panel.tab));
        EditorWindow editor(true);
        editor.Reach(panel.strip, panel.tab);
        ASSERT_EQ(editor.model.Get(panel.strip).selectedTab, panel.tab);
        ExpectTablesCycle(editor);
    }
}

TEST(KeyboardTest, TabFollowsTheTablesOnEveryPanelAfterOtherTabsWereVisited) {
    EditorWindow editor(true);
    std::vector<Panel> panels = EveryPanel();
    // Visiting every panel first, in reverse, means each panel's widgets exist before the checks,
    // unlike in the fresh window of the test above.
    std::ranges::reverse(panels);
    for (const Panel& panel : panels) {
        editor.Reach(panel.strip, panel.tab);
    }
    std::ranges::reverse(panels);
    for (const Panel& panel : panels) {
        SCOPED_TRACE(std::string(panel.strip) + " tab " + std::to_string(panel.tab));
        editor.Reach(panel.strip, panel.tab);
        ExpectTablesCycle(editor);
    }
}

TEST(KeyboardTest, PanelsNotShownYetStillGetTheirWidgetsOnlyWhenShown) {
    EditorWindow editor(true);
    auto boxes = [&] { return editor.window.View()->findChildren<QLineEdit*>().size(); };
    // Only shown panels have their boxes: six on the first tab of tstMain, and four more once tab
    // 2 is shown, which must then join the Tab cycle.
    EXPECT_EQ(boxes(), 6) << "the boxes of \"Ammo\" alone";
    editor.Reach("tstMain", 2);
    EXPECT_EQ(boxes(), 6 + 4);
    EXPECT_EQ(editor.Cycle(true), TablesCycle(editor.model));
}

TEST(KeyboardTest, BeforeAFileIsOpenTabMovesBetweenTheStripsAlone) {
    EditorWindow editor(false);
    editor.Reach("tstGroup2", 3);
    // With nothing open, only the two strips are stops, whichever tab of tstGroup2 is shown.
    EXPECT_EQ(editor.Cycle(true), (std::vector<std::string>{"tstMain", "tstGroup2"}));
}

TEST(KeyboardTest, ScrollArrowsNeverTakeTheFocus) {
    EditorWindow editor(true);
    QTabBar* bar = editor.Bar("tstMain");
    const QList<QToolButton*> arrows = bar->findChildren<QToolButton*>();
    ASSERT_EQ(arrows.size(), 2);
    QWidget* edit = editor.window.View()->WidgetOf(editor.model.Get("txtMissiles"));
    edit->setFocus();
    ASSERT_TRUE(edit->hasFocus());
    for (QToolButton* arrow : arrows) {
        // The bar has two scroll buttons, and each must refuse the focus; they are clicked only
        // when shown and enabled, since they can be hidden or disabled.
        EXPECT_EQ(arrow->focusPolicy(), Qt::NoFocus);
        if (arrow->isVisible() && arrow->isEnabled()) {
            // A click may hand the focus to the strip, as one on a tab does.
            QTest::mouseClick(arrow, Qt::LeftButton);
            EXPECT_FALSE(arrow->hasFocus());
            EXPECT_TRUE(edit->hasFocus() || bar->hasFocus()) << editor.Focused();
        }
    }
}

TEST(KeyboardTest, ControlTabMovesThroughTheTabsOfTheStripThatHoldsTheFocus) {
    struct Case {
        QKeyCombination keys;
        int step;
    };
    const Case cases[] = {
        {Qt::CTRL | Qt::Key_Tab, 1},
        {Qt::CTRL | Qt::Key_PageDown, 1},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, -1},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, -1},
        {Qt::CTRL | Qt::Key_PageUp, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.keys).toString().toStdString());
        EditorWindow editor(true);
        Control& main = editor.model.Get("tstMain");
        Control& group = editor.model.Get("tstGroup2");

        // From a box on "Ammo": the focus goes to the first stop of the panel shown.
        QWidget* missiles = editor.window.View()->WidgetOf(editor.model.Get("txtMissiles"));
        const std::string typed = editor.model.Get("txtMissiles").text;
        missiles->setFocus();
        QTest::keyClick(missiles, c.keys.key(), c.keys.keyboardModifiers());
        // Forward from tab 1 gives tab 2; backward wraps to the last tab, 7.
        const int mainTab = c.step > 0 ? 2 : 7;
        EXPECT_EQ(main.selectedTab, mainTab);
        EXPECT_EQ(group.selectedTab, 1);
        EXPECT_EQ(editor.Focused(), c.step > 0 ? "txtMaxReserveTank" : "chkReserveTankOn");
        EXPECT_EQ(editor.model.Get("txtMissiles").text, typed) << "nothing typed";

        // From the strip itself the focus stays on it, and the other strip follows.
        QTabBar* bar = editor.Bar("tstGroup2");
        bar->setFocus();
        for (int i = 1; i <= 4; ++i) {
            QTest::keyClick(bar, c.keys.key(), c.keys.keyboardModifiers());
            // tstGroup2 has four tabs, and adding 4 before the second modulo keeps backward steps
            // positive: for step -1 and i 1, (-1 + 4) % 4 + 1 = 4, and i 4 wraps back to tab 1.
            EXPECT_EQ(group.selectedTab, (c.step * i % 4 + 4) % 4 + 1) << i;
            EXPECT_TRUE(bar->hasFocus());
        }
        // tstMain keeps the tab it reached above while tstGroup2 moves.
        EXPECT_EQ(main.selectedTab, mainTab);
    }
}

}  // namespace
}  // namespace quorvane
