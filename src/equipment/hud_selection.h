#pragma once

#include <cstdint>
#include <vector>

#include "controls/control_model.h"
#include "document/field_map.h"
#include "window/procedure.h"
#include "window/unshown_bytes.h"

namespace quorvane {

inline constexpr uint32_t kHudSelection = FirstRow(FieldId::HudSelection).offset;

// Selects the weapon option of the value: 1 to 5 a weapon, anything else "None".
void DecodeHudSelection(ControlModel& model, uint8_t value);
// The weapon group, by its "None" option, with the byte, when `file` holds a value
// that no option stands for and "None" shows.
std::vector<UnshownBytes> UnshownHudSelection(const SaveStateFile& file);
// Writes the chosen weapon's value when the user changed the choice to a weapon;
// "None", or no change, writes nothing.
void EncodeHudSelection(Procedure& procedure);

void LoadHudSelection(Procedure& procedure);

}  // namespace quorvane
