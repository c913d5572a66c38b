/*
 * Answers the editor's dialogs for a program without a window: each critical message is kept as
 * one line, and each question gets a fixed answer. ShowMessage decides in a set order: OK-only
 * messages first, then the save-on-close question, then questions that do not default to No, then
 * the two questions the command line may answer; whatever is left gets No and is reported.
 * ChooseFromList refuses every list but remembers its rows and names them in a problem.
 * TakeProblems hands over the kept lines and empties the store.
 */
#include "cli/terminal_gui.h"

#include <filesystem>
#include <system_error>

#include "editor/messages.h"

namespace quorvane {

namespace {

// Each carriage return and line feed becomes a space, so "A\r\nB" turns into "A  B" with two
// spaces; nothing is dropped.
std::string OneLine(const std::string& text) {
    std::string line;
    for (char c : text) {
        line += c == '\r' || c == '\n' ? ' ' : c;
    }
    return line;
}

}  // namespace

MessageResult TerminalGui::ShowMessage(const std::string& text, const std::string&,
                                       MessageIcon icon, MessageButtons buttons,
                                       DefaultButton defaultButton) {
    // Kept whatever the buttons, so a failure shown with only OK still reaches the problems.
    if (icon == MessageIcon::Critical) {
        m_problems.push_back(OneLine(text));
    }
    if (buttons == MessageButtons::Ok) {
        return MessageResult::Ok;
    }
    // Tested before the default button, so this question gets No even where its default is Yes.
    if (text == kSaveOnClose.text) {
        return MessageResult::No;
    }
    // Any question that does not default to No gets Yes, and nothing is reported.
    if (defaultButton != DefaultButton::No) {
        return MessageResult::Yes;
    }
    // Matched by their endings, so these hold whatever the message puts before the fixed text.
    if ((m_answers.saveWithoutBackup && text.ends_with(kSaveWithoutBackup)) ||
        (m_answers.saveOverChanges && text.ends_with(kChangedOnDisk.text))) {
        return MessageResult::Yes;
    }
    // Every remaining question defaults to No; it gets No, and the No is reported.
    m_problems.push_back(OneLine(text) + " No: nothing was saved.");
    return MessageResult::No;
}

std::optional<size_t> TerminalGui::ChooseFromList(const std::string&, const ListRow& headings,
                                                  const std::vector<ListRow>& rows) {
    // Kept for OfferedStates; returning nothing makes the open fail.
    m_offered = rows;
    std::string problem = "This file holds several states; name one with --entry NAME:";
    for (size_t i = 0; i < rows.size(); ++i) {
        // Each row reads as "name" (at place, heading detail), with the place part left out where
        // a row has none.
        problem += (i == 0 ? " \"" : ", \"") + rows[i].name + "\" (";
        if (!rows[i].place.empty()) {
            problem += "at " + rows[i].place + ", ";
        }
        problem += headings.detail + " " + rows[i].detail + ")";
    }
    m_problems.push_back(problem + ".");
    return std::nullopt;
}

std::string TerminalGui::BackupFolder() {
    // No folder means no backup, and it is passed on empty.
    if (m_backupFolder.empty()) {
        return {};
    }
    std::error_code failed;
    // Only the parent of the folder is created; a failure returns an empty string, as though there
    // were no backup folder.
    std::filesystem::create_directories(std::filesystem::path(m_backupFolder).parent_path(),
                                        failed);
    return failed ? std::string() : m_backupFolder;
}

std::vector<std::string> TerminalGui::TakeProblems() {
    std::vector<std::string> problems;
    // The swap leaves m_problems empty, so each line is returned once.
    problems.swap(m_problems);
    return problems;
}

}  // namespace quorvane
