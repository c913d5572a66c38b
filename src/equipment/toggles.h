#pragma once

#include <span>

#include "controls/control_model.h"
#include "window/flag_rules.h"
#include "window/procedure.h"

namespace quorvane {

// The four whole-byte toggles, in the order the open procedure loads them. Each
// loads checked only on its value and saves its value or 0.
std::span<const WholeByteBox> ToggleBoxes();

// Load and save of one toggle, by its box's name.
void DecodeToggle(Procedure& procedure, std::string_view box);
void EncodeToggle(Procedure& procedure, std::string_view box);

// Shows the amber AUTO picture while the reserve tank is on, the blue one otherwise.
void ShowReserveTankMode(ControlModel& model);
void AttachToggleRules(ControlModel& model);

}  // namespace quorvane
