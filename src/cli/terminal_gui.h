#pragma once

#include <string>
#include <vector>

#include "window/gui_services.h"

namespace quorvane {

// The window's services for a program without a window: no dialogs, no cursor;
// every message is kept for the program to print, and each question is answered by
// a fixed policy: a question whose safe answer is No gets No (a file changed by
// another program is not saved over; nothing is saved without a backup unless the
// user allowed it), any other gets its first button.
class TerminalGui : public GuiServices {
  public:
    // `backupFolder`: where a save keeps the file first; empty where there is none.
    TerminalGui(std::string backupFolder, bool saveWithoutBackup)
        : m_backupFolder(std::move(backupFolder)), m_saveWithoutBackup(saveWithoutBackup) {}

    using GuiServices::ShowMessage;
    MessageResult ShowMessage(const std::string& text, const std::string& title, MessageIcon icon,
                              MessageButtons buttons, DefaultButton defaultButton) override;
    std::optional<ChosenFile> ChooseFileToOpen(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    // There is no one to ask: the command line names the state, and without it the
    // file is refused with the names it could give.
    std::optional<size_t> ChooseFromList(const std::string& title, const ListRow& headings,
                                         const std::vector<ListRow>& rows) override;
    void ShowWaitCursor() override {}
    void ShowNormalCursor() override {}
    void ShowHelp() override {}
    void EndProgram() override {}
    void RunInBackground(const std::string&, const std::function<void()>& work) override { work(); }
    // Makes the data folder that holds it, as the window does.
    std::string BackupFolder() override;
    bool OpenFolder(const std::string&) override { return false; }

    // The failures and the questions answered No since the last call, each as one
    // line: the lines of a message joined by spaces.
    std::vector<std::string> TakeProblems();

  private:
    std::string m_backupFolder;
    bool m_saveWithoutBackup;
    std::vector<std::string> m_problems;
};

// The folder where the window keeps its backups: quorvane-editor/backups in the
// user's data folder ($XDG_DATA_HOME, or ~/.local/share); empty without a home.
std::string WindowBackupFolder();

}  // namespace quorvane
