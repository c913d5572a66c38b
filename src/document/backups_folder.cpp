#include "document/backups_folder.h"

#include <cstdlib>
#include <filesystem>

namespace quorvane {

std::string BackupsFolder() {
    // As the desktop's base directory rules read them: a relative data folder is
    // ignored.
    std::filesystem::path data;
    if (const char* home = std::getenv("XDG_DATA_HOME"); home != nullptr && home[0] == '/') {
        data = home;
    } else if (const char* user = std::getenv("HOME"); user != nullptr && user[0] != '\0') {
        data = std::filesystem::path(user) / ".local/share";
    } else {
        return {};
    }
    return (data / "quorvane-editor" / "backups").string();
}

}  // namespace quorvane
