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

// "quorvane-editor VERSION" and a line break where the command line asks for the
// version (--version before any "--"): printed instead of opening the window.
std::optional<std::string> VersionFromCommandLine(int argc, char** argv);

// Opens that state, if there is one, as File > Open would open it, as soon as the
// event loop runs (the window is up by then); `context` is the window.
void OpenFromCommandLine(Editor& editor, QObject* context, int argc, char** argv);

}  // namespace quorvane
