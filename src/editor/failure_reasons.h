#pragma once

#include <string>

#include "controls/control_model.h"
#include "document/field_map.h"

namespace quorvane {

// Why a save failed on a text that its field cannot store, as the user sees the
// box: the caption of the label beside it, the heading it stands under, the text,
// and what it may hold.
std::string UnconvertedTextReason(ControlModel& model, FieldId field);

}  // namespace quorvane
