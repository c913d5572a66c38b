#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/terminal_gui.h"
#include "cli/window_fields.h"
#include "document/posix_file_system.h"
#include "editor/editor.h"

namespace quorvane {

// One save state in the headless editor, read and changed as a user reads and
// changes the window: values as the window shows them, changes by clicks and
// typing on the revealed panel, the save as File > Save makes it.
class StateSession {
  public:
    StateSession(std::string backupFolder, bool saveWithoutBackup)
        : m_gui(std::move(backupFolder), saveWithoutBackup) {}

    // Whether the file opened; if not, Problems() says why, as the window does. In a
    // file of several states, `entry` names the one to open, as the window's list
    // names it or by its path in the file.
    bool Open(const std::string& path, const std::string& entry = {});
    // What the file was opened as, in the words of the window's reasons: "a Snes9x
    // freeze file, in gzip compression".
    const std::string& Kind() { return m_editor.File().Kind(); }
    // A field's value as the window shows it: a box's text, "on" or "off", the
    // caption of the chosen option.
    std::string Value(const WindowField& field);
    // Sets a value that CheckValue() allowed; false, with the reason in Problems(),
    // where the window takes no input there now or its rules keep another value.
    bool Set(const WindowField& field, std::string_view value);
    // Saves as File > Save does, after the user's Yes.
    bool Save();

    // What went wrong since the last call, one line each.
    std::vector<std::string> Problems();

  private:
    void Reveal(Control& control);

    TerminalGui m_gui;
    PosixFileSystem m_files;
    Editor m_editor{m_gui, m_files};
    std::vector<std::string> m_problems;
};

// What a field shows when no option of its group is chosen: a value the window has
// no option for.
inline constexpr std::string_view kNoOptionChosen = "unrecognised (no option chosen)";

}  // namespace quorvane
