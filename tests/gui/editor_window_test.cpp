/*
 * These tests drive the real MainWindow over an Editor and real files in a temporary folder. They
 * use keyboard shortcuts to open and save, type into a number box, tick a check box and drop files
 * on the window. Each saved file is compared byte by byte with the original, so a test fails if
 * anything other than the edited byte changed. The scripted GUI supplies the chosen file and the
 * answers to message boxes, and records every message shown.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTabBar>
#include <QTest>
#include <QUrl>

#include <string>
#include <vector>

#include "document/posix_file_system.h"
#include "editor/editor.h"
#include "editor/messages.h"
#include "gui/main_window.h"
#include "gui/model_view.h"
#include "gui_test_support.h"
#include "support/editor_fixture.h"
#include "support/scripted_gui.h"
#include "support/state_containers.h"
#include "support/temp_folder.h"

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
        // These two bytes are seeded so that the edits in the tests (42 hours, the Varia bit set
        // to 1) each show up as a single changed byte.
        original[0x15F3] = 7;
        original[0x15B7] = 0;
        testing::WriteFile(path, original);
        ASSERT_TRUE(testing::ShowActive(window));
    }

    QWidget* Widget(const char* name) { return window.View()->WidgetOf(model.Get(name)); }

    // The key goes to the focused widget, or to the window when nothing has focus.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window,
                        static_cast<Qt::Key>(key), modifiers);
    }

    void SelectTab(const char* strip, int tab) {
        auto* bar = qobject_cast<QTabBar*>(Widget(strip));
        ASSERT_NE(bar, nullptr);
        // Tab numbers here count from 1, while tabRect counts from 0.
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(tab - 1).center());
    }

    testing::TempFolder folder;
    std::string path;
    Bytes original;
    testing::ScriptedGui gui;
    PosixFileSystem files;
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
    // The key filter rejects 'x', so only the digits reach the box.
    QTest::keyClicks(hours, "4x2");
    EXPECT_EQ(hours->text(), "42") << "the key filter ran";

    gui.Answer(MessageResult::Yes);
    Key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_FALSE(gui.messages.empty());
    EXPECT_EQ(gui.messages.back().title, "Save Complete");
    Bytes saved = ReadFile(path);
    // Only the hours byte differs, and 42 fits in that one byte.
    EXPECT_EQ(Differences(original, saved), std::vector<size_t>{0x15F3});
    EXPECT_EQ(saved[0x15F3], 42);
}

TEST_F(EditorWindowTest, TickingVariaSuitSetsExactlyItsBit) {
    gui.ChooseFile(path, "game.zst");
    Key(Qt::Key_O, Qt::ControlModifier);
    SelectTab("tstGroup2", 2);
    auto* varia = qobject_cast<QCheckBox*>(Widget("chkVariaSuitHave"));
    ASSERT_NE(varia, nullptr);
    // Clicks near the left edge at half height, and the box must end up checked.
    QTest::mouseClick(varia, Qt::LeftButton, Qt::NoModifier, QPoint(6, varia->height() / 2));
    EXPECT_TRUE(varia->isChecked());

    gui.Answer(MessageResult::Yes);
    Key(Qt::Key_S, Qt::ControlModifier);
    Bytes saved = ReadFile(path);
    EXPECT_EQ(Differences(original, saved), std::vector<size_t>{0x15B7});
    EXPECT_EQ(saved[0x15B7], 1);
}

// Drags `data` over the window and drops it there; returns whether the window
// took the drag.
bool DragAndDrop(QWidget& window, const QMimeData& data) {
    const QPoint centre = window.rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    // The drop is sent only if the window accepted the drag entering.
    if (!enter.isAccepted()) {
        return false;
    }
    QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    return drop.isAccepted();
}

TEST_F(EditorWindowTest, ADroppedStateOpensAfterTheQuestionAboutTheLoadedOne) {
    // Dropped files are passed to OpenSaveState, which asks first about saving the loaded file.
    window.OpenDroppedFilesWith([this](const ChosenFile& file) { editor.OpenSaveState(file); });
    const std::string dropped = folder.File("quest 1.000");
    // The dropped file is a gzip-compressed freeze file of 0x20000 patterned bytes.
    testing::WriteFile(dropped,
                       testing::Gzip(testing::FreezeFile(testing::PatternedBytes(0x20000))));
    gui.ChooseFile(path, "game.zst");
    Key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(window.windowTitle(), "game.zst-Quorvane Editor");

    QMimeData text;
    text.setText("not a file");
    // Plain text and a non-local URL must both be refused.
    EXPECT_FALSE(DragAndDrop(window, text));
    QMimeData remote;
    remote.setUrls({QUrl("https://example.org/quest.000")});
    EXPECT_FALSE(DragAndDrop(window, remote));

    // No answers the question about saving the loaded file before another is loaded.
    gui.Answer(MessageResult::No);
    QMimeData local;
    local.setUrls({QUrl::fromLocalFile(QString::fromStdString(dropped))});
    ASSERT_TRUE(DragAndDrop(window, local));
    // The title may change only after the event loop runs, so the test waits for it instead of
    // checking at once.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return window.windowTitle() == "quest 1.000-Quorvane Editor";
    })) << window.windowTitle().toStdString();
    // Exactly one message appears, the save question, so opening the dropped file showed nothing
    // else.
    ASSERT_EQ(gui.messages.size(), 1u);
    EXPECT_EQ(gui.messages[0].text, "Do you want to save the file before you load another one?");
    EXPECT_EQ(editor.File().Path(), dropped);
    EXPECT_EQ(ReadFile(path), original) << "No: the loaded file is not saved";
}

}  // namespace
}  // namespace quorvane
