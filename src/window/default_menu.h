#pragma once

#include <span>
#include <string_view>

#include "controls/control_model.h"
#include "document/field_map.h"

namespace quorvane {

struct DefaultEntry {
    std::string_view menu;
    FieldId field;
};

// The nineteen entries of "Default One Stat", in menu order.
std::span<const DefaultEntry> DefaultEntries();

// Puts the value last read or written back into the field's box, in the field's
// text form; the box's Change rule runs.
void RestoreLoadedValue(ControlModel& model, const LoadedValues& loaded, FieldId field);

// The nineteen entries and "Default All Stats", which restores all nineteen boxes.
void AttachDefaultMenu(ControlModel& model, const LoadedValues& loaded);

}  // namespace quorvane
