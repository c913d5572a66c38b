#pragma once

#include <initializer_list>
#include <string_view>

#include "window/procedure.h"

namespace quorvane {

// Reads a plain numeric field into its LoadedValues member and shows it in its box.
void LoadNumericField(Procedure& procedure, std::string_view field);

// Converts each field's box text and writes it; false, with nothing more written
// and the field named in the procedure, as soon as a text cannot be converted.
bool SaveNumericFields(Procedure& procedure, std::initializer_list<std::string_view> fields);

}  // namespace quorvane
