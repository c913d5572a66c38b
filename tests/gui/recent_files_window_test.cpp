// File > Open Recent and the open dialog's places in the real window, with the
// editor's settings on disk: what one run opened, the next run lists.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "document/posix_file_system.h"
#include "editor/editor.h"
#include "gui/main_window.h"
#include "gui/model_view.h"
#include "gui/qt_gui_services.h"
#include "gui_test_support.h"
#include "support/editor_fixture.h"
#include "support/environment_variable.h"
#include "support/temp_folder.h"

namespace quorvane {
namespace {

using testing::EnvironmentVariable;
using testing::TempFolder;

// One run of the editor: the window, its services and the file layer.
struct EditorRun {
    // Members are built in declaration order, so the services and file layer exist before the
    // editor that takes them, and the editor before the window that shows its model; they are
    // destroyed in the reverse order.
    QtGuiServices gui;
    PosixFileSystem files;
    Editor editor{gui, files};
    MainWindow window{editor.Model(), gui};

    // Looks the submenu up by object name on each call and gives null when no such menu exists,
    // which the test asserts before using it.
    QMenu* Recent() { return window.findChild<QMenu*>(QStringLiteral("mnuRecent")); }
    // The texts of the entries that the menu shows, top down.
    QStringList Shown() {
        QStringList texts;
        // Only visible actions count, so any hidden actions the menu holds stay out of the list.
        for (QAction* action : Recent()->actions()) {
            if (action->isVisible()) {
                texts << action->text();
            }
        }
        return texts;
    }
};

// The window with File and File > Open Recent open over it, as a user sees them.
void SaveOpenMenus(EditorRun& run, const QString& path) {
    // Pops File up under its title in the menu bar, then Open Recent beside its entry in File,
    // waiting until each is exposed so that grab() has something drawn.
    auto* file = run.window.findChild<QMenu*>(QStringLiteral("mnuFile"));
    ASSERT_NE(file, nullptr);
    const QRect title = run.window.menuBar()->actionGeometry(file->menuAction());
    file->popup(run.window.menuBar()->mapToGlobal(title.bottomLeft()));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
    const QRect entry = file->actionGeometry(run.Recent()->menuAction());
    run.Recent()->popup(file->mapToGlobal(entry.topRight()));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(run.Recent()));
    // A further wait gives both popups time to finish painting before they are grabbed.
    QTest::qWait(200);
    // The picture covers the union of the window and both popups in screen coordinates; each grab
    // is painted at its offset from the union's top left, and the dark fill shows where none of
    // the three reaches.
    const QRect all = run.window.frameGeometry()
                          .united(file->frameGeometry())
                          .united(run.Recent()->frameGeometry());
    // Sized in device pixels, then tagged with the ratio so that the painter works in logical
    // coordinates.
    QPixmap shot(all.size() * run.window.devicePixelRatio());
    shot.setDevicePixelRatio(run.window.devicePixelRatio());
    shot.fill(Qt::darkGray);
    QPainter painter(&shot);
    painter.drawPixmap(run.window.geometry().topLeft() - all.topLeft(), run.window.grab());
    painter.drawPixmap(file->geometry().topLeft() - all.topLeft(), file->grab());
    painter.drawPixmap(run.Recent()->geometry().topLeft() - all.topLeft(), run.Recent()->grab());
    painter.end();
    shot.save(path);
    // Both popups are hidden again so the rest of the test sees no open menu.
    run.Recent()->hide();
    file->hide();
}

class RecentFilesWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ClearSettings();
        // The subfolder in each name needs its parent created first; the ampersand in the second
        // name checks the menu's escaping, since Qt reads a single & as a mnemonic mark.
        for (const char* name : {"one/a.zst", "two/b & c.zst"}) {
            std::filesystem::create_directories((games.Path() / name).parent_path());
            testing::WriteFile(games.File(name), testing::PatternedSaveState(testing::kFullSize));
        }
        // A home where RetroArch (its configuration naming a folder of its own) and
        // Mesen 2 have kept states, and Mednafen has none.
        for (const char* folder : {".config/Mesen2/SaveStates", "ra states"}) {
            std::filesystem::create_directories(home.Path() / folder);
        }
        // The configuration names "~/ra states" as its folder, the same folder under the temporary
        // home that the test later expects among the dialog's places.
        std::filesystem::create_directories(home.Path() / ".config/retroarch");
        testing::WriteFile(home.File(".config/retroarch/retroarch.cfg"),
                           Bytes(kRetroArchConfig.begin(), kRetroArchConfig.end()));
    }
    // Clearing again means the settings on disk do not keep this test's files after it.
    void TearDown() override { ClearSettings(); }

    // These names have to match the ones the editor stores under, or the removal of the Recent
    // group would miss its list.
    static void ClearSettings() {
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                           QStringLiteral("quorvane-editor"), QStringLiteral("settings"));
        settings.remove(QStringLiteral("Recent"));
    }

    static constexpr std::string_view kRetroArchConfig = "savestate_directory = \"~/ra states\"\n";
    TempFolder games;
    TempFolder home;
    // Declared after home, so these are constructed once its path exists and point HOME and
    // XDG_CONFIG_HOME at the temporary folder.
    EnvironmentVariable homeVariable{"HOME", home.Path().string()};
    EnvironmentVariable configVariable{"XDG_CONFIG_HOME", home.File(".config")};
};

TEST_F(RecentFilesWindowTest, TheNextRunListsWhatThisOneOpenedAndItsDialogStartsThere) {
    {
        // The first run lives in an inner scope, so its window and editor are destroyed before the
        // next run is built; the next run can therefore only list the files through what reached
        // the settings.
        EditorRun first;
        ASSERT_TRUE(testing::ShowActive(first.window));
        ASSERT_NE(first.Recent(), nullptr);
        // Nothing opened yet, so Open Recent starts disabled.
        EXPECT_FALSE(first.Recent()->menuAction()->isEnabled());
        first.editor.OpenSaveState(ChosenFileAt(QString::fromStdString(games.File("one/a.zst"))));
        {
            // A file is loaded: the next opens after No to saving it first.
            testing::ModalAnswer<QMessageBox> noSave(
                [](QMessageBox& box) { box.done(QMessageBox::No); });
            first.editor.OpenSaveState(
                ChosenFileAt(QString::fromStdString(games.File("two/b & c.zst"))));
        }
        // Newest first, each with a number mnemonic (&1, &2), and the & in the file name doubled
        // so that it shows as text.
        EXPECT_EQ(first.Shown(), (QStringList{"&1 b && c.zst", "&2 a.zst"}));
    }
    EditorRun next;
    ASSERT_TRUE(testing::ShowActive(next.window));
    ASSERT_NE(next.Recent(), nullptr);
    // A run built from the same settings enables the menu and lists the files in the same order.
    EXPECT_TRUE(next.Recent()->menuAction()->isEnabled());
    EXPECT_EQ(next.Shown(), (QStringList{"&1 b && c.zst", "&2 a.zst"}));

    QString started;
    QList<QUrl> places;
    {
        // The answer records the folder the dialog starts in and its sidebar places, saves a
        // picture of it only when the environment asks for one, and rejects it so that nothing is
        // opened.
        testing::ModalAnswer<QFileDialog> answer([&](QFileDialog& dialog) {
            started = dialog.directory().absolutePath();
            places = dialog.sidebarUrls();
            if (const char* folder = std::getenv("QUORVANE_SCREENSHOTS")) {
                QTest::qWait(300);
                dialog.grab().save(QString(folder) + "/open-dialog-places.png");
            }
            dialog.reject();
        });
        next.editor.Model().Click(next.editor.Model().Get("mnuOpen"));
    }
    // The dialog starts in the folder of the most recent file, "two", not in the folder of a.zst.
    EXPECT_EQ(started, QString::fromStdString(games.File("two")));
    EXPECT_TRUE(
        places.contains(QUrl::fromLocalFile(QString::fromStdString(home.File("ra states")))));
    EXPECT_TRUE(places.contains(
        QUrl::fromLocalFile(QString::fromStdString(home.File(".config/Mesen2/SaveStates")))));
    // .mednafen/mcs was never created under the temporary home.
    EXPECT_FALSE(
        places.contains(QUrl::fromLocalFile(QString::fromStdString(home.File(".mednafen/mcs")))))
        << "a folder that is not there is not offered";

    // Action 1 is the second entry, a.zst; opening it names it in the title and moves it to the
    // top of the list.
    next.Recent()->actions().at(1)->trigger();
    EXPECT_EQ(next.window.windowTitle(), "a.zst-Quorvane Editor");
    EXPECT_EQ(next.Shown(), (QStringList{"&1 a.zst", "&2 b && c.zst"}));
    if (const char* folder = std::getenv("QUORVANE_SCREENSHOTS")) {
        SaveOpenMenus(next, QString(folder) + "/open-recent-menu.png");
    }
}

}  // namespace
}  // namespace quorvane
