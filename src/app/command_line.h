#pragma once

#include <optional>
#include <string>

#include "editor/editor.h"
#include "window/gui_services.h"

class QObject;

namespace quorvane {

// The save state named on the command line, `quorvane-editor [--] PATH`, as the
// open dialog would yield it; options are left to Qt. `argv` is as QApplication
// left it.
std::optional<ChosenFile> FileFromCommandLine(int argc, char** argv);

// What the program says instead of opening its window, and how it ends.
struct AnswerWithoutWindow {
    std::string text;
    bool onStandardError;
    int exitStatus;
};

// Read from the whole command line before Qt starts, so that no display is needed:
// the usage on --help or -h, the version on --version, and the short usage on an
// option that neither the editor nor Qt knows (exit status 2); the first of these
// before any "--" decides. Nothing where the window is to open.
std::optional<AnswerWithoutWindow> AnswerFromCommandLine(int argc, char** argv);

// Opens that state, if there is one, as File > Open would open it, as soon as the
// event loop runs (the window is up by then); `context` is the window.
void OpenFromCommandLine(Editor& editor, QObject* context, int argc, char** argv);

}  // namespace quorvane
