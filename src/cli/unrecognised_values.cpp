/*
 * Maps the editor's unshown bytes onto window field names, with each entry's held text as the
 * value.
 */
#include "cli/unrecognised_values.h"

#include <string_view>

#include "cli/window_fields.h"
#include "editor/unshown_values.h"

namespace quorvane {

namespace {

// The field that a control belongs to: a box's own, or an option's group.
const WindowField* FieldOf(std::string_view control) {
    // A linear search over every field: a control matches a box's own control or any option of a
    // group, so an option's bytes are filed under its group's name.
    for (const WindowField& field : WindowFields()) {
        if (field.control == control) {
            return &field;
        }
        for (const FieldOption& option : field.options) {
            if (option.control == control) {
                return &field;
            }
        }
    }
    return nullptr;
}

}  // namespace

std::map<std::string, std::string> UnrecognisedValues(const SaveStateFile& file) {
    std::map<std::string, std::string> unrecognised;
    for (const UnshownBytes& unshown : UnshownValues(file)) {
        // Bytes of a control that belongs to no field are dropped; a later entry for the same
        // field replaces an earlier one.
        if (const WindowField* field = FieldOf(unshown.control)) {
            unrecognised[field->name] = HeldText(unshown);
        }
    }
    return unrecognised;
}

}  // namespace quorvane
