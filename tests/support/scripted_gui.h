#pragma once

#include <deque>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_folder.h"
#include "window/gui_services.h"

namespace quorvane::testing {

// Records every call and answers from a script. A message box with no scripted
// answer gets its default button (OK or Yes, or No where No is the default); a
// dialog or list with none is cancelled.
class ScriptedGui : public GuiServices {
  public:
    struct Message {
        std::string text;
        std::string title;
        MessageIcon icon;
        MessageButtons buttons;
        DefaultButton defaultButton;
    };

    void Answer(MessageResult result) { m_answers.push_back(result); }
    void ChooseFile(std::string path, std::string title) {
        m_files.push_back(ChosenFile{std::move(path), std::move(title)});
    }
    void CancelDialog() { m_files.push_back(std::nullopt); }
    // The answer to the next list: the row chosen (Enter on it), or nothing (Escape).
    void ChooseRow(std::optional<size_t> row) { m_rows.push_back(row); }
    // The answer to a list when none is queued: Escape, unless set.
    std::optional<size_t> unqueuedRow;

    struct List {
        std::string title;
        ListRow headings;
        std::vector<ListRow> rows;
    };

    using GuiServices::ShowMessage;
    MessageResult ShowMessage(const std::string& text, const std::string& title, MessageIcon icon,
                              MessageButtons buttons, DefaultButton defaultButton) override {
        messages.push_back(Message{text, title, icon, buttons, defaultButton});
        calls.push_back("message:" + title);
        if (whileMessageShows) {
            whileMessageShows(messages.back());
        }
        if (!m_answers.empty()) {
            MessageResult answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        }
        if (defaultButton == DefaultButton::No) {
            return MessageResult::No;
        }
        return buttons == MessageButtons::Ok ? MessageResult::Ok : MessageResult::Yes;
    }

    struct Dialog {
        std::string startFolder;
        std::vector<FolderPlace> places;
    };

    std::optional<ChosenFile> ChooseFileToOpen(const std::string& title, const std::string& filter,
                                               const std::string& startFolder,
                                               const std::vector<FolderPlace>& places) override {
        calls.push_back("dialog:" + title + ":" + filter);
        dialogs.push_back(Dialog{startFolder, places});
        if (m_files.empty()) {
            return std::nullopt;
        }
        std::optional<ChosenFile> chosen = m_files.front();
        m_files.pop_front();
        return chosen;
    }

    std::optional<size_t> ChooseFromList(const std::string& title, const ListRow& headings,
                                         const std::vector<ListRow>& rows) override {
        lists.push_back(List{title, headings, rows});
        calls.push_back("list:" + title);
        if (m_rows.empty()) {
            return unqueuedRow;
        }
        std::optional<size_t> row = m_rows.front();
        m_rows.pop_front();
        return row;
    }

    void ShowWaitCursor() override {
        calls.push_back("wait");
        waitCursor = true;
    }
    void ShowNormalCursor() override {
        calls.push_back("normal");
        waitCursor = false;
    }
    void ShowHelp() override { calls.push_back("help"); }
    void EndProgram() override {
        calls.push_back("end");
        ended = true;
    }
    // The work runs at once, on this thread, or on a thread of its own that this one
    // waits for (`onAnotherThread`), as in the window; `duringBackgroundWork`, when
    // set, runs first, as something else would while the work is away from the
    // window.
    void RunInBackground(const std::string& what, const std::function<void()>& work) override {
        calls.push_back("background:" + what);
        if (duringBackgroundWork) {
            duringBackgroundWork();
        }
        inBackground = true;
        std::exception_ptr failure;
        auto run = [&] {
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
        };
        if (onAnotherThread) {
            std::thread(run).join();
        } else {
            run();
        }
        inBackground = false;
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
    bool onAnotherThread = false;
    // Work that can stop runs as other background work does; `whenStoppable`, when
    // set, is given its stop request first, as the busy dialog's Cancel would be
    // meanwhile.
    void RunStoppable(const std::string& what, const std::function<void()>& work,
                      StopRequest& stop) override {
        if (whenStoppable) {
            whenStoppable(stop);
        }
        RunInBackground(what, work);
    }
    std::function<void(StopRequest&)> whenStoppable;

    // A folder of the test's own, made when first asked for and removed with the
    // fake, unless the test chose one; an empty one is a desktop without any.
    std::string BackupFolder() override {
        if (!backupFolder) {
            m_backups.emplace();
            backupFolder = m_backups->File("backups");
        }
        return *backupFolder;
    }
    bool OpenFolder(const std::string& folder) override {
        calls.push_back("folder:" + folder);
        return folderShown;
    }

    uint16_t RetroArchPort() override { return retroArchPort; }

    // The picture window: each picture shown, and whether the window stays up.
    struct ShownPicture {
        std::string title;
        PictureFinding picture;
    };
    void ShowPicture(const std::string& title, const PictureFinding& picture) override {
        calls.push_back("picture:" + title);
        pictures.push_back(ShownPicture{title, picture});
        pictureShowing = true;
    }
    bool ShowsPicture() override { return pictureShowing; }
    // The settings live as long as the fake: a second editor on it is a second run.
    std::optional<std::string> ReadSetting(const std::string& key) override {
        const auto found = settings.find(key);
        return found == settings.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    void WriteSetting(const std::string& key, const std::string& value) override {
        settings[key] = value;
    }
    // No variable is set unless the test sets it: nothing of the user's is read.
    std::optional<std::string> EnvironmentVariable(const std::string& name) override {
        const auto found = environment.find(name);
        return found == environment.end() ? std::nullopt
                                          : std::optional<std::string>(found->second);
    }
    std::map<std::string, std::string> settings;
    std::map<std::string, std::string> environment;

    std::function<void()> duringBackgroundWork;
    // Runs while a message box is up, as another program would meanwhile.
    std::function<void(const Message&)> whileMessageShows;
    // Whether background work is running now.
    bool inBackground = false;
    std::optional<std::string> backupFolder;
    // Whether the desktop shows a folder it is asked to.
    bool folderShown = true;

    std::vector<Message> messages;
    std::vector<List> lists;
    std::vector<ShownPicture> pictures;
    bool pictureShowing = false;
    std::vector<Dialog> dialogs;
    std::vector<std::string> calls;
    bool waitCursor = false;
    bool ended = false;
    uint16_t retroArchPort = kDefaultRetroArchPort;

  private:
    std::optional<TempFolder> m_backups;
    std::deque<MessageResult> m_answers;
    std::deque<std::optional<ChosenFile>> m_files;
    std::deque<std::optional<size_t>> m_rows;
};

}  // namespace quorvane::testing
