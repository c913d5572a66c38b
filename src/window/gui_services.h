#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "document/pictures/state_picture.h"
#include "document/stop_request.h"

namespace quorvane {

enum class MessageIcon { Information, Question, Critical };
enum class MessageButtons { Ok, YesNo, YesNoCancel };
enum class MessageResult { Ok, Yes, No, Cancel };
// The button that Enter presses: the first, as in the original message boxes, or
// No where a hasty Yes could lose something.
enum class DefaultButton { First, No };

// The port of RetroArch's network commands unless the user sets another.
inline constexpr uint16_t kDefaultRetroArchPort = 55355;

struct ChosenFile {
    std::string path;
    std::string title;  // the file name without its folders
    // In a file that holds several states, the one to open, as the file's list names
    // it; empty where the file holds one, or the user is to choose.
    std::string entry = {};
};

// A folder that the open dialog offers beside its list of files, with the words
// that name it.
struct FolderPlace {
    std::string label;
    std::string folder;

    bool operator==(const FolderPlace&) const = default;
};

// One row of a list to choose from: what it names, and a second column beside it;
// where names alone could not tell rows apart, where each row's choice lies (a
// state's place in its archive), shown in a third column; and the picture of the
// game that the row's state keeps, where it keeps one.
struct ListRow {
    std::string name;
    std::string detail;
    std::string place = {};
    PictureFinding picture = {};
};

// What the rules need of the outside world beyond the controls. The Qt layer
// implements it; tests use a scripted fake.
class GuiServices {
  public:
    virtual ~GuiServices() = default;

    // A modal message box; lines of the text are separated by a carriage return.
    virtual MessageResult ShowMessage(const std::string& text, const std::string& title,
                                      MessageIcon icon, MessageButtons buttons,
                                      DefaultButton defaultButton) = 0;
    MessageResult ShowMessage(const std::string& text, const std::string& title, MessageIcon icon,
                              MessageButtons buttons) {
        return ShowMessage(text, title, icon, buttons, DefaultButton::First);
    }
    // The file-open dialog; nothing when the user cancels. The filter is the
    // description and the pattern separated by '|'. It starts in `startFolder`
    // (empty, or a folder that is gone: where the dialog likes) and offers those of
    // `places` that exist beside its list.
    virtual std::optional<ChosenFile> ChooseFileToOpen(const std::string& title,
                                                       const std::string& filter,
                                                       const std::string& startFolder,
                                                       const std::vector<FolderPlace>& places) = 0;
    // A modal list of `rows` under `title`, with the headings of its two columns, the
    // first row selected: the row the user chose (Enter, or a double click), nothing
    // when they cancel (Escape).
    virtual std::optional<size_t> ChooseFromList(const std::string& title, const ListRow& headings,
                                                 const std::vector<ListRow>& rows) = 0;
    virtual void ShowWaitCursor() = 0;
    virtual void ShowNormalCursor() = 0;
    // Opens the help document at its contents, without waiting for it.
    virtual void ShowHelp() = 0;
    // Ends the program at once, once the running rule has returned.
    virtual void EndProgram() = 0;
    // Runs `work` away from the window's thread and returns when it is done, passing
    // on anything it throws. Meanwhile the window keeps repainting and takes no
    // input; past half a second it shows `what` with a busy indicator. `work` must
    // not touch the controls or call these services.
    virtual void RunInBackground(const std::string& what, const std::function<void()>& work) = 0;
    // As RunInBackground, for work that can stop part way: the busy indicator
    // comes with a Cancel button, which asks `stop`; the work then gives up at its
    // next step and returns. Where there is no such button, the work runs to its end.
    virtual void RunStoppable(const std::string& what, const std::function<void()>& work,
                              [[maybe_unused]] StopRequest& stop) {
        RunInBackground(what, work);
    }
    // The folder in the user's data folder where a save keeps a file's bytes before
    // it first overwrites it; empty where there is none.
    virtual std::string BackupFolder() = 0;
    // Shows a folder in the desktop's file manager, making it first if it is missing;
    // false where the folder cannot be made or the desktop has nothing to show it.
    virtual bool OpenFolder(const std::string& folder) = 0;
    // Shows the picture of the game that the open state keeps, under `title`, in a
    // small window of its own beside the editor's, which stays until the user closes
    // it; shown again, it shows the new picture.
    virtual void ShowPicture([[maybe_unused]] const std::string& title,
                             [[maybe_unused]] const PictureFinding& picture) {}
    // Whether that window is showing: only then does an open look for the new
    // state's picture.
    virtual bool ShowsPicture() { return false; }
    // The port on which RetroArch takes network commands, from the editor's settings.
    virtual uint16_t RetroArchPort() { return kDefaultRetroArchPort; }
    // The editor's own settings, kept across runs: any bytes under a key, nothing
    // where the key has none. A front end that keeps none forgets them.
    virtual std::optional<std::string> ReadSetting([[maybe_unused]] const std::string& key) {
        return std::nullopt;
    }
    virtual void WriteSetting([[maybe_unused]] const std::string& key,
                              [[maybe_unused]] const std::string& value) {}
    // One of the user's environment variables; nothing where it is not set.
    virtual std::optional<std::string> EnvironmentVariable(
        [[maybe_unused]] const std::string& name) {
        return std::nullopt;
    }
};

}  // namespace quorvane
