#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "window/gui_services.h"

class QFileDialog;
class QMessageBox;
class QTextBrowser;
class QWidget;

namespace quorvane {

class PictureWindow;

// The message box that ShowMessage shows: lines separated by a carriage return
// become line breaks, and the text is never read as markup.
std::unique_ptr<QMessageBox> CreateMessageBox(const std::string& text, const std::string& title,
                                              MessageIcon icon, MessageButtons buttons,
                                              QWidget* parent,
                                              DefaultButton defaultButton = DefaultButton::First);

// The file at `path` as the open procedure takes it: the path in the system's
// encoding, and the title that the caption shows.
ChosenFile ChosenFileAt(const QString& path);

// The file dialog that ChooseFileToOpen shows. Each "description|pattern" pair of
// the filter becomes one name filter that shows the description alone and matches
// the pattern in any letter case. Entries that are no regular files (pipes,
// sockets, devices) are listed too, for the editor to refuse with its reason.
// It starts in `startFolder` where that is a folder, and offers those of `places`
// that are folders in its side bar, each shown with its label, after Qt's own.
std::unique_ptr<QFileDialog> CreateOpenDialog(const std::string& title, const std::string& filter,
                                              QWidget* parent, const std::string& startFolder = {},
                                              const std::vector<FolderPlace>& places = {});

// Where a window of the size goes beside another on the screen: to its right, else
// to its left, top edges level, and inside the screen.
QPoint PlaceBeside(const QRect& window, QSize size, const QRect& screen);

// The GUI services of the Qt layer. Dialogs are modal over the active window.
class QtGuiServices : public QObject, public GuiServices {
    Q_OBJECT
  public:
    // The help document beside the program, as the build and the installation lay it.
    static QString DefaultHelpPath();

    explicit QtGuiServices(QString helpPath = DefaultHelpPath());
    ~QtGuiServices() override;

    using GuiServices::ShowMessage;
    MessageResult ShowMessage(const std::string& text, const std::string& title, MessageIcon icon,
                              MessageButtons buttons, DefaultButton defaultButton) override;
    std::optional<ChosenFile> ChooseFileToOpen(const std::string& title, const std::string& filter,
                                               const std::string& startFolder,
                                               const std::vector<FolderPlace>& places) override;
    std::optional<size_t> ChooseFromList(const std::string& title, const ListRow& headings,
                                         const std::vector<ListRow>& rows) override;
    void ShowWaitCursor() override;
    void ShowNormalCursor() override;
    // The core's BackupsFolder, where Qt puts the data of a program of the
    // editor's name (QStandardPaths::AppDataLocation).
    std::string BackupFolder() override;
    bool OpenFolder(const std::string& folder) override;
    void ShowHelp() override;
    void EndProgram() override;
    void RunInBackground(const std::string& what, const std::function<void()>& work) override;
    void RunStoppable(const std::string& what, const std::function<void()>& work,
                      StopRequest& stop) override;
    // The setting RetroArch/NetworkCommandPort of the editor's settings, when it is a
    // port number; else RetroArch's own default.
    uint16_t RetroArchPort() override;
    // Beside the active window, the first time.
    void ShowPicture(const std::string& title, const PictureFinding& picture) override;
    bool ShowsPicture() override;
    // Beside RetroArch/NetworkCommandPort in the editor's settings; the bytes are kept
    // percent-encoded, so that any name survives.
    std::optional<std::string> ReadSetting(const std::string& key) override;
    void WriteSetting(const std::string& key, const std::string& value) override;
    std::optional<std::string> EnvironmentVariable(const std::string& name) override;

    // The help window once it has been opened.
    QTextBrowser* HelpWindow() const { return m_help.get(); }
    // The picture window once it has been opened.
    PictureWindow* PictureShown() const { return m_picture.get(); }

  private:
    // The work, with a Cancel button that asks `stop` when there is one.
    static void RunAway(const std::string& what, const std::function<void()>& work,
                        StopRequest* stop);
    void OpenHelp(QWidget* beside);

    QString m_helpPath;
    std::unique_ptr<QTextBrowser> m_help;
    std::unique_ptr<PictureWindow> m_picture;
    bool m_waiting = false;
};

}  // namespace quorvane
