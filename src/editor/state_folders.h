#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "window/gui_services.h"

namespace quorvane {

// An environment variable's value; nothing where it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;
// A text file's bytes; nothing where it cannot be read.
using TextFileReader = std::function<std::optional<std::string>(const std::string& path)>;

// The folders where the emulators installed for this user keep their states, as
// their own configuration files and defaults tell, each once and named after its
// emulator: RetroArch's (its own and its Flatpak's), Mesen 2's, Mednafen's,
// Snes9x's, and the folders of the bsnes program's recent games. Whether each
// exists is for the caller to find out.
std::vector<FolderPlace> StateFolders(const EnvironmentLookup& environment,
                                      const TextFileReader& read);

}  // namespace quorvane
