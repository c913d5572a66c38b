#pragma once

#include <span>
#include <string_view>

#include "controls/control_model.h"

namespace quorvane {

// The ammunition kind whose pictures light up while a box has the focus.
enum class AmmoPicture { None, Missile, SuperMissile, PowerBomb };

struct NumericBox {
    std::string_view box;
    std::string_view field;  // its field in the field map
    int limit;               // 0: none
    AmmoPicture picture;
};

// The nineteen numeric boxes, in the order of their panels.
std::span<const NumericBox> NumericBoxes();

// The KeyPress rule of every numeric box: only the digits and Backspace reach it.
void FilterDigitKey(int& keyCode);
// The Change rule of a box with a limit: a number above the limit becomes the limit.
// An empty text, or one that is no number, is left as it is.
void ClampToLimit(ControlModel& model, Control& box, int limit);
// Shows the On picture of one ammunition kind (or none) and the Off pictures of
// the others.
void ShowAmmoIcons(ControlModel& model, AmmoPicture highlighted);

void AttachNumericFieldRules(ControlModel& model);

}  // namespace quorvane
