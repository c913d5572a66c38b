#pragma once

#include <string>

namespace quorvane {

// The folder where the editor keeps its backups, the same for the window and the
// terminal program: quorvane-editor/backups in the user's data folder
// ($XDG_DATA_HOME, or ~/.local/share), where the window's desktop library puts the
// data of a program of that name. Empty without a home. Nothing is created.
std::string BackupsFolder();

}  // namespace quorvane
