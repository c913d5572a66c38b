#pragma once

#include <string>

#include "controls/control_model.h"
#include "window/gui_services.h"

namespace quorvane {

inline constexpr std::string_view kAboutTitle = "About Quorvane Editor";

// The seven lines of the About box, separated by carriage returns.
std::string AboutText();

// Help opens the help document as F1 does; About shows the About box.
void AttachAboutAndHelp(ControlModel& model, GuiServices& gui);

}  // namespace quorvane
