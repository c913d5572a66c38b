/*
 * These tests check that BackupsFolder matches the path Qt gives for the editor's application
 * data, for several values of XDG_DATA_HOME. A save through the Editor must keep one backup of the
 * untouched file, and only once a save actually changes bytes. The backup goes beside a note that
 * names the file's canonical path. The backups menu entry must hand that folder to the desktop.
 * QtBackups puts the real Qt folder lookup and folder opening into an otherwise scripted GUI.
 * EditorDataFolder takes Qt out of test mode and renames the application while it lives, then
 * restores both.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QList>
#include <QObject>
#include <QStandardPaths>
#include <QUrl>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "document/backups_folder.h"
#include "document/posix_file_system.h"
#include "editor/editor.h"
#include "gui/qt_gui_services.h"
#include "support/editor_fixture.h"
#include "support/environment_variable.h"
#include "support/open_through_menu.h"
#include "support/scripted_gui.h"
#include "support/temp_folder.h"

namespace quorvane {
namespace {

// Takes what the desktop's file manager would be given.
class UrlCatcher : public QObject {
    Q_OBJECT
  public:
    // The URLs are kept in the order they were handed over.
    QList<QUrl> urls;

  public slots:
    // The slot's name must match the "Open" given to QDesktopServices::setUrlHandler.
    void Open(const QUrl& url) { urls << url; }
};

// The Qt layer's backup folder and file manager; message boxes and the file dialog
// answer from a script.
class QtBackups : public testing::ScriptedGui {
  public:
    // Only these two calls go to the real Qt services; message boxes and file dialogs stay
    // scripted.
    std::string BackupFolder() override { return qt.BackupFolder(); }
    bool OpenFolder(const std::string& folder) override { return qt.OpenFolder(folder); }

    QtGuiServices qt;
};

// Qt's folder for the data of a program named as the editor, outside Qt's test mode,
// while the object lives.
class EditorDataFolder {
  public:
    // The current application name is saved here so the destructor can put it back.
    EditorDataFolder() : m_name(QCoreApplication::applicationName()) {
        // In test mode QStandardPaths gives test locations; with it off, writableLocation gives
        // the ordinary per-user path.
        QStandardPaths::setTestModeEnabled(false);
        QCoreApplication::setApplicationName(QStringLiteral("quorvane-editor"));
    }
    ~EditorDataFolder() {
        QCoreApplication::setApplicationName(m_name);
        QStandardPaths::setTestModeEnabled(true);
    }
    EditorDataFolder(const EditorDataFolder&) = delete;
    EditorDataFolder& operator=(const EditorDataFolder&) = delete;

    // encodeName gives the local 8-bit bytes, so the result compares directly with the std::string
    // that BackupsFolder returns.
    static std::string Backups() {
        return QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                                 QStringLiteral("/backups"))
            .toStdString();
    }

  private:
    QString m_name;
};

TEST(BackupFolderTest, TheCoresFolderIsTheOneQtGivesTheEditorsData) {
    // The home and the data folder are the test's own (gui_test_main.cpp).
    const std::string home = QFile::encodeName(QDir::homePath()).toStdString();
    // The cases are a plain folder, one with a space and an accent, an unset variable and an empty
    // one. In each case the result must stay under the home folder.
    const std::vector<std::optional<std::string>> dataHomes = {
        home + "/data", home + "/other data é", std::nullopt, std::string()};
    for (const std::optional<std::string>& dataHome : dataHomes) {
        SCOPED_TRACE(dataHome.value_or("(unset)"));
        testing::EnvironmentVariable data("XDG_DATA_HOME", dataHome);
        EditorDataFolder qt;
        EXPECT_EQ(BackupsFolder(), qt.Backups());
        EXPECT_TRUE(BackupsFolder().starts_with(home + "/")) << BackupsFolder();
    }
    // Once the loop ends, the variable is back to the test's own value, which puts the folder
    // under home/data.
    EXPECT_EQ(BackupsFolder(), home + "/data/quorvane-editor/backups");
}

TEST(BackupFolderTest, TheFirstSaveKeepsABackupInTheDataFolderThatFileOpenBackupsFolderShows) {
    // The tests run in a home of their own: never the user's.
    const QString backups = QString::fromStdString(BackupsFolder());
    ASSERT_TRUE(backups.startsWith(QDir::homePath() + "/")) << backups.toStdString();
    // The test starts with no backups folder, so the counts below are exact.
    QDir(backups).removeRecursively();

    testing::TempFolder folder;
    const std::string path = folder.File("game.zst");
    const Bytes original = testing::PatternedSaveState(testing::kFullSize);
    testing::WriteFile(path, original);
    QtBackups gui;
    EXPECT_EQ(gui.BackupFolder(), backups.toStdString());
    PosixFileSystem files;
    Editor editor(gui, files);
    ControlModel& model = editor.Model();
    testing::OpenThroughMenu(gui, model, path, "game.zst");
    // Ten saves without an edit each complete yet write nothing, so no backup may appear.
    for (int save = 0; save < 10; ++save) {
        gui.Answer(MessageResult::Yes);
        model.Click(model.Get("mnuSave"));
        ASSERT_EQ(gui.messages.back().title, "Save Complete");
    }
    EXPECT_TRUE(QDir(backups).isEmpty()) << "a save that writes nothing keeps no backup";
    // Two edited saves both overwrite the file, but only one backup is expected, taken before the
    // first overwrite.
    for (const char* hours : {"42", "43"}) {
        model.SetText(model.Get("txtHours"), hours);
        gui.Answer(MessageResult::Yes);
        model.Click(model.Get("mnuSave"));
        ASSERT_EQ(gui.messages.back().title, "Save Complete");
    }

    const QStringList folders = QDir(backups).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(folders.size(), 1) << "one folder of the file's own";
    EXPECT_TRUE(folders[0].startsWith("game.zst-")) << folders[0].toStdString();
    const QString own = backups + "/" + folders[0];
    const QStringList kept = QDir(own).entryList({"*.bak"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1) << "one backup, before the first overwrite";
    EXPECT_TRUE(kept[0].startsWith("game.zst.")) << kept[0].toStdString();
    // The backup holds the original bytes. The note holds the canonical path followed by a
    // newline.
    EXPECT_EQ(testing::ReadFile((own + "/" + kept[0]).toStdString()), original);
    const Bytes note = testing::ReadFile((own + "/Original file.txt").toStdString());
    EXPECT_EQ(std::string(note.begin(), note.end()),
              std::filesystem::canonical(path).string() + "\n");

    UrlCatcher catcher;
    // File URLs go to the catcher, so no real file manager opens; the handler is removed right
    // after the click.
    QDesktopServices::setUrlHandler("file", &catcher, "Open");
    model.Click(model.Get("mnuOpenBackups"));
    QDesktopServices::unsetUrlHandler("file");
    EXPECT_EQ(catcher.urls, QList<QUrl>{QUrl::fromLocalFile(backups)});
    QDir(backups).removeRecursively();
}

}  // namespace
}  // namespace quorvane

#include "backup_folder_test.moc"
