#pragma once

#include <string>
#include <utility>

#include "controls/control_model.h"
#include "support/scripted_gui.h"

namespace quorvane::testing {

// File > Open as the user does it: the dialog, when it comes, chooses `path` and
// names it `title`, the name after the last '/' unless given. Whether the menu
// entry took the click.
inline bool OpenThroughMenu(ScriptedGui& gui, ControlModel& model, const std::string& path,
                            std::string title = {}) {
    if (title.empty()) {
        title = path.substr(path.rfind('/') + 1);
    }
    gui.ChooseFile(path, std::move(title));
    return model.Click(model.Get("mnuOpen"));
}

}  // namespace quorvane::testing
