#pragma once

#include <vector>

#include "window/numeric_fields.h"
#include "window/procedure.h"
#include "window/unshown_bytes.h"

namespace quorvane {

// Reads every plain numeric field into its LoadedValues member and shows it in its
// box: the save groups in their order, each in the order of the field map.
void LoadNumericFields(Procedure& procedure);

// The plain numeric fields that the load shows otherwise than the file holds them,
// or in a form their box does not take: a text with anything but digits (a negative
// word, a timer byte with a hexadecimal letter), with more digits than the box
// holds, or above the limit that the box's Change rule clamps to. Each by its box,
// with its word or its byte.
std::vector<UnshownBytes> UnshownNumbers(const SaveStateFile& file);

// Converts the box text of each field of the group, in the order of the field map,
// and writes it; false, with nothing more written and the field named in the
// procedure, as soon as a text cannot be converted.
bool SaveNumericFields(Procedure& procedure, SaveGroup group);

}  // namespace quorvane
