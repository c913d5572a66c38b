#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/standard_input.h"
#include "cli/terminal_gui.h"
#include "cli/window_fields.h"
#include "editor/editor.h"

namespace quorvane {

// One save state in the headless editor, read and changed as a user reads and
// changes the window: values as the window shows them, changes by clicks and
// typing on the revealed panel, the save as File > Save makes it, the end as File >
// Exit makes it.
class StateSession {
  public:
    // A state named "-" is read from `input`, where one is given.
    StateSession(std::string backupFolder, TerminalAnswers answers, StandardInput* input = nullptr);
    // Reads and writes through `files` instead of the disk.
    StateSession(std::string backupFolder, TerminalAnswers answers, FileSystem& files);
    StateSession(const StateSession&) = delete;
    StateSession& operator=(const StateSession&) = delete;
    // Exits, if Close() did not.
    ~StateSession();

    // Whether the file opened; if not, Problems() says why, as the window does. In a
    // file of several states, `entry` names the one to open, as the window's list
    // names it or by its path in the file.
    bool Open(const std::string& path, const std::string& entry = {});
    // Opens the game that RetroArch runs, as File > Open from RetroArch does: the
    // game stays paused until Close().
    bool OpenFromRetroArch(uint16_t port);
    // What the state was opened as, in the words of the window's reasons: "a Snes9x
    // freeze file, in gzip compression", "a game running in RetroArch".
    const std::string& Kind() { return m_editor.File().Kind(); }
    // The place in its archive of the state opened; empty for a file of one state.
    const std::string& StatePath() { return m_editor.File().StatePath(); }
    // The document's name in the window's caption: the file's title, or the game's
    // name followed by " in RetroArch".
    const std::string& Title() { return m_editor.File().Title(); }
    bool IsLive() { return m_editor.File().IsLive(); }
    // The picture the emulator kept with the state opened.
    PictureFinding Picture() { return m_editor.File().Picture(); }
    // A field's value as the window shows it: a box's text, "on" or "off", the
    // caption of the chosen option, or kNoOptionChosen.
    std::string Value(const WindowField& field);
    // The bytes behind a field, as read, where the window shows them as something
    // they are not (UnrecognisedValues); nothing otherwise.
    std::optional<std::string> Unrecognised(const WindowField& field) const;
    // The value, marked where it is unrecognised: "off (unrecognised 0x5A)".
    std::string Shown(const WindowField& field);
    // Sets a value that CheckValue() allowed; false, with the reason in Problems(),
    // where the window takes no input there now or its rules keep another value.
    bool Set(const WindowField& field, std::string_view value);
    // Saves as File > Save does, after the user's Yes.
    bool Save();
    // File > Exit: a game the session paused runs again.
    void Close();

    // The states of a file of several that Open() refused for want of an entry.
    const std::vector<ListRow>& OfferedStates() const { return m_gui.OfferedStates(); }

    // What went wrong since the last call, one line each.
    std::vector<std::string> Problems();

  private:
    void Reveal(Control& control);
    StateSession(std::string backupFolder, TerminalAnswers answers, StandardInput* input,
                 FileSystem& files);

    TerminalGui m_gui;
    StandardInputFiles m_files;
    FileSystem& m_fileSystem;
    Editor m_editor{m_gui, m_fileSystem};
    std::map<std::string, std::string> m_unrecognised;
    std::vector<std::string> m_problems;
    bool m_closed = false;
};

// What an option group shows when none of its options is chosen.
inline constexpr std::string_view kNoOptionChosen = "no option chosen";

}  // namespace quorvane
