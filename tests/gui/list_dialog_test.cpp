// The list that asks which state of an archive to open, as a user works it: the keys
// and a double click, and what QtGuiServices gives back.
#include "gui/list_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <vector>

#include "gui/qt_gui_services.h"

namespace quorvane {
namespace {

const ListRow kHeadings{"State", "Saved"};
const std::vector<ListRow> kRows = {
    {"Slot 2", "2026-11-05 20:15:40"},
    {"Undo", "2026-11-04 08:30:40"},
    {"Slot 1", "2026-11-03 09:05:40"},
    {"Before the boss", "2026-11-01 23:59:40"},
};

TEST(ListDialogTest, ShowsOneRowPerChoiceUnderItsHeadingsWithTheFirstSelected) {
    ListDialog dialog("Choose a State", kHeadings, kRows, nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTreeWidget* list = dialog.List();
    EXPECT_EQ(dialog.windowTitle(), "Choose a State");
    EXPECT_EQ(list->headerItem()->text(0), "State");
    EXPECT_EQ(list->headerItem()->text(1), "Saved");
    ASSERT_EQ(list->topLevelItemCount(), 4);
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(list->topLevelItem(row)->text(0).toStdString(), kRows[row].name);
        EXPECT_EQ(list->topLevelItem(row)->text(1).toStdString(), kRows[row].detail);
    }
    EXPECT_EQ(list->currentItem(), list->topLevelItem(0));
    EXPECT_TRUE(list->topLevelItem(0)->isSelected());
    EXPECT_TRUE(list->hasFocus());
    // Where the tests are asked to, the list as a user sees it.
    if (const char* folder = std::getenv("QUORVANE_SCREENSHOTS")) {
        dialog.grab().save(QString(folder) + "/choose-a-state.png");
    }
}

// Names that read alike show where each state lies, in a third column that only
// such a list has; every text arrives with its hidden characters written out.
TEST(ListDialogTest, PlacesStandInAThirdColumnWhereARowHasOne) {
    const ListRow headings{"State", "Saved", "Place in the Archive"};
    const std::vector<ListRow> rows = {
        {"Slot 1", "2026-11-05 20:15:40", "Managed/Slot 1.bst"},
        {"Slot\\u200D 1", "2026-11-04 08:30:40", "Managed/Slot\\u200D 1.bst"},
        {"Slot 1", "2026-11-03 09:05:40", "Quick/Slot 1.bst"},
        {"\\x1B]0;owned\\x07", "2026-11-01 23:59:40"},
    };
    ListDialog dialog("Choose a State", headings, rows, nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTreeWidget* list = dialog.List();
    ASSERT_EQ(list->columnCount(), 3);
    EXPECT_EQ(list->headerItem()->text(2), "Place in the Archive");
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(list->topLevelItem(row)->text(0).toStdString(), rows[row].name);
        EXPECT_EQ(list->topLevelItem(row)->text(2).toStdString(), rows[row].place);
    }
    if (const char* folder = std::getenv("QUORVANE_SCREENSHOTS")) {
        dialog.grab().save(QString(folder) + "/choose-a-state-alike.png");
    }
    ListDialog plain("Choose a State", headings, kRows, nullptr);
    EXPECT_EQ(plain.List()->columnCount(), 2) << "names that differ need no places";
}

TEST(ListDialogTest, EnterOpensTheSelectedRowAndEscapeNothing) {
    struct Case {
        std::vector<int> keys;
        std::optional<size_t> chosen;
    };
    const std::vector<Case> cases = {
        {{Qt::Key_Return}, 0},
        {{Qt::Key_Enter}, 0},
        {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, 2},
        {{Qt::Key_End, Qt::Key_Return}, 3},
        {{Qt::Key_Escape}, std::nullopt},
        {{Qt::Key_Down, Qt::Key_Escape}, std::nullopt},
    };
    for (const Case& c : cases) {
        ListDialog dialog("Choose a State", kHeadings, kRows, nullptr);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        for (int key : c.keys) {
            QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
        }
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.ChosenRow(), c.chosen) << c.keys.size() << " keys";
    }
}

TEST(ListDialogTest, ADoubleClickOpensTheRowAndCancelNothing) {
    ListDialog dialog("Choose a State", kHeadings, kRows, nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTreeWidget* list = dialog.List();
    const QRect row = list->visualItemRect(list->topLevelItem(1));
    // As the window system sends a double click: a click, then the second press.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(dialog.ChosenRow(), std::optional<size_t>(1));

    ListDialog cancelled("Choose a State", kHeadings, kRows, nullptr);
    cancelled.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cancelled));
    auto* buttons = cancelled.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    buttons->button(QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(cancelled.ChosenRow(), std::nullopt);
}

// The keys go to the list of the modal dialog that is up. They are copied: the
// list they came in is gone by the time the dialog is.
void PressInList(std::initializer_list<Qt::Key> list) {
    QTimer::singleShot(0, [keys = std::vector<Qt::Key>(list)] {
        ASSERT_TRUE(QTest::qWaitFor([] {
            return qobject_cast<ListDialog*>(QApplication::activeModalWidget()) != nullptr;
        }));
        auto* dialog = qobject_cast<ListDialog*>(QApplication::activeModalWidget());
        for (Qt::Key key : keys) {
            QTest::keyClick(dialog->List(), key);
        }
    });
}

TEST(ListDialogTest, TheServicesShowItModalAndGiveTheChosenRow) {
    QtGuiServices gui;
    PressInList({Qt::Key_Down, Qt::Key_Return});
    EXPECT_EQ(gui.ChooseFromList("Choose a State", kHeadings, kRows), std::optional<size_t>(1));
    PressInList({Qt::Key_Escape});
    EXPECT_EQ(gui.ChooseFromList("Choose a State", kHeadings, kRows), std::nullopt);
}

}  // namespace
}  // namespace quorvane
