#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QDir>
#include <QList>
#include <QObject>
#include <QStandardPaths>
#include <QUrl>

#include <filesystem>
#include <string>

#include "document/posix_file_system.h"
#include "editor/editor.h"
#include "gui/qt_gui_services.h"
#include "support/editor_fixture.h"
#include "support/open_through_menu.h"
#include "support/scripted_gui.h"
#include "support/temp_folder.h"

namespace quorvane {
namespace {

// Takes what the desktop's file manager would be given.
class UrlCatcher : public QObject {
    Q_OBJECT
  public:
    QList<QUrl> urls;

  public slots:
    void Open(const QUrl& url) { urls << url; }
};

// The Qt layer's backup folder and file manager; message boxes and the file dialog
// answer from a script.
class QtBackups : public testing::ScriptedGui {
  public:
    std::string BackupFolder() override { return qt.BackupFolder(); }
    bool OpenFolder(const std::string& folder) override { return qt.OpenFolder(folder); }

    QtGuiServices qt;
};

TEST(BackupFolderTest, TheFirstSaveKeepsABackupInTheDataFolderThatFileOpenBackupsFolderShows) {
    // The tests run with Qt's test folders in a home of their own: never the user's.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    ASSERT_TRUE(data.startsWith(QDir::homePath() + "/.qttest/")) << data.toStdString();
    const QString backups = data + "/backups";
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
    for (int save = 0; save < 10; ++save) {
        gui.Answer(MessageResult::Yes);
        model.Click(model.Get("mnuSave"));
        ASSERT_EQ(gui.messages.back().title, "Save Complete");
    }
    EXPECT_TRUE(QDir(backups).isEmpty()) << "a save that writes nothing keeps no backup";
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
    EXPECT_EQ(testing::ReadFile((own + "/" + kept[0]).toStdString()), original);
    const Bytes note = testing::ReadFile((own + "/Original file.txt").toStdString());
    EXPECT_EQ(std::string(note.begin(), note.end()),
              std::filesystem::canonical(path).string() + "\n");

    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("file", &catcher, "Open");
    model.Click(model.Get("mnuOpenBackups"));
    QDesktopServices::unsetUrlHandler("file");
    EXPECT_EQ(catcher.urls, QList<QUrl>{QUrl::fromLocalFile(backups)});
    QDir(backups).removeRecursively();
}

}  // namespace
}  // namespace quorvane

#include "backup_folder_test.moc"
