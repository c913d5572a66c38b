#pragma once

#include "window/numeric_fields.h"
#include "window/procedure.h"

namespace quorvane {

// Reads every plain numeric field into its LoadedValues member and shows it in its
// box: the save groups in their order, each in the order of the field map.
void LoadNumericFields(Procedure& procedure);

// Converts the box text of each field of the group, in the order of the field map,
// and writes it; false, with nothing more written and the field named in the
// procedure, as soon as a text cannot be converted.
bool SaveNumericFields(Procedure& procedure, SaveGroup group);

}  // namespace quorvane
