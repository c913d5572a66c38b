#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "window/gui_services.h"

namespace quorvane {

// What the user said on the command line to the questions a save may ask.
struct TerminalAnswers {
    // Yes to saving without a backup where none can be kept.
    bool saveWithoutBackup = false;
    // Yes to saving over a file or game that another program changed since it was
    // read: only the changes made here reach it.
    bool saveOverChanges = false;
};

// The window's services for a program without a window: no dialogs, no cursor;
// every message is kept for the program to print, and each question is answered by
// a fixed policy that suits a script:
// - the question whose safe answer is No gets No unless the command line answered
//   it (a file or game changed by another program is not saved over, nothing is
//   saved without a backup), and the No is reported;
// - "Do you want to save changes that you have made?", asked at Exit, gets No: the
//   command saved already, or reported why it did not; Exit then lets a running
//   game go as the window's does;
// - any other question gets its first button.
class TerminalGui : public GuiServices {
  public:
    // `backupFolder`: where a save keeps the file first; empty where there is none.
    TerminalGui(std::string backupFolder, TerminalAnswers answers)
        : m_backupFolder(std::move(backupFolder)), m_answers(answers) {}

    using GuiServices::ShowMessage;
    MessageResult ShowMessage(const std::string& text, const std::string& title, MessageIcon icon,
                              MessageButtons buttons, DefaultButton defaultButton) override;
    std::optional<ChosenFile> ChooseFileToOpen(const std::string&, const std::string&,
                                               const std::string&,
                                               const std::vector<FolderPlace>&) override {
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
    uint16_t RetroArchPort() override { return m_retroArchPort; }
    void SetRetroArchPort(uint16_t port) { m_retroArchPort = port; }

    // The failures and the questions answered No since the last call, each as one
    // line: the lines of a message joined by spaces.
    std::vector<std::string> TakeProblems();
    // The states of the last file of several that was refused for want of a name.
    const std::vector<ListRow>& OfferedStates() const { return m_offered; }

  private:
    std::string m_backupFolder;
    TerminalAnswers m_answers;
    uint16_t m_retroArchPort = kDefaultRetroArchPort;
    std::vector<std::string> m_problems;
    std::vector<ListRow> m_offered;
};

}  // namespace quorvane
