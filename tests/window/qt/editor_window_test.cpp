/*
 * Drives the real Qt main window over a save state written to a temporary folder, through keyboard
 * shortcuts and mouse clicks, and reads the saved file back from disk to check that one edit
 * changes only its own byte. The fixture writes a patterned full-size state, sets known values at
 * the edited offsets, and shows the window active so that shortcuts and focus reach it. Message
 * boxes and the file dialog answer from the scripted GUI.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

#include <string>
#include <vector>

#include "document/posix_file_system.h"
#include "editor/editor.h"
#include "gui_test_support.h"
#include "support/editor_fixture.h"
#include "support/scripted_gui.h"
#include "support/temp_folder.h"
#include "window/qt/main_window.h"
#include "window/qt/model_view.h"

namespace quorvane {
namespace {

using testing::Differences;
using testing::ReadFile;

// The whole editor in its real window, on a save state in a temporary folder; the
// message boxes and the file dialog answer from a script.
class EditorWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        path = folder.File("game.zst");
        original = testing::PatternedSaveState(testing::kFullSize);
        // Known starting values, hours 7 and no collected items, make each test's edit a visible
        // change at one offset.
        original[0x15F3] = 7;
        original[0x15B7] = 0;
        testing::WriteFile(path, original);
        ASSERT_TRUE(testing::ShowActive(window));
    }

    QWidget* Widget(const char* name) { return window.View()->WidgetOf(model.Get(name)); }

    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Sends the key to the focused widget when there is one, else to the window, as a real key
        // press would go.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window,
                        static_cast<Qt::Key>(key), modifiers);
    }

    void SelectTab(const char* strip, int tab) {
        auto* bar = qobject_cast<QTabBar*>(Widget(strip));
        ASSERT_NE(bar, nullptr);
        // Tabs are numbered from 1 here, while QTabBar counts from 0.
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(tab - 1).center());
    }

    testing::TempFolder folder;
    std::string path;
    Bytes original;
    testing::ScriptedGui gui;
    PosixFileSystem files;
    // Members are built in declaration order: the editor takes gui and files, the model comes from
    // the editor, and the window from the model, so this order must stay.
    Editor editor{gui, files};
    ControlModel& model = editor.Model();
    MainWindow window{model, gui};
};

TEST_F(EditorWindowTest, OpenTypeAndSaveWithTheKeyboard) {
    gui.ChooseFile(path, "game.zst");
    Key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(window.windowTitle(), "game.zst-Quorvane Editor");

    SelectTab("tstMain", 4);
    auto* hours = qobject_cast<QLineEdit*>(Widget("txtHours"));
    ASSERT_NE(hours, nullptr);
    QTest::mouseClick(hours, Qt::LeftButton);
    hours->selectAll();
    // The 'x' must be dropped by the key filter, leaving "42".
    QTest::keyClicks(hours, "4x2");
    EXPECT_EQ(hours->text(), "42") << "the key filter ran";

    // Answers Yes to the save confirmation that Ctrl+S raises.
    gui.Answer(MessageResult::Yes);
    Key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_FALSE(gui.messages.empty());
    EXPECT_EQ(gui.messages.back().title, "Save Complete");
    Bytes saved = ReadFile(path);
    EXPECT_EQ(Differences(original, saved), std::vector<size_t>{0x15F3});
    EXPECT_EQ(saved[0x15F3], 42);
}

TEST_F(EditorWindowTest, TickingVariaSuitSetsExactlyItsBit) {
    gui.ChooseFile(path, "game.zst");
    Key(Qt::Key_O, Qt::ControlModifier);
    SelectTab("tstGroup2", 2);
    auto* varia = qobject_cast<QCheckBox*>(Widget("chkVariaSuitHave"));
    ASSERT_NE(varia, nullptr);
    // Clicks near the left edge, on the box itself rather than on its caption.
    QTest::mouseClick(varia, Qt::LeftButton, Qt::NoModifier, QPoint(6, varia->height() / 2));
    EXPECT_TRUE(varia->isChecked());

    gui.Answer(MessageResult::Yes);
    Key(Qt::Key_S, Qt::ControlModifier);
    Bytes saved = ReadFile(path);
    EXPECT_EQ(Differences(original, saved), std::vector<size_t>{0x15B7});
    // The collected-items byte, cleared in SetUp, must hold only bit 0 after Varia is ticked.
    EXPECT_EQ(saved[0x15B7], 1);
}

}  // namespace
}  // namespace quorvane
