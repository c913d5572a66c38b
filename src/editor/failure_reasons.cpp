/*
 * Builds the message for a save that failed because a box's text cannot be stored in its field. It
 * names the box by its label's caption and the heading it stands under, quotes the box's text, and
 * says what the field's encoding allows.
 */
#include "editor/failure_reasons.h"

#include "document/field_map.h"
#include "window/numeric_fields.h"
#include "window/spoken_names.h"

namespace quorvane {

namespace {

// Describes the range that each encoding accepts. An encoding that the switch does not name gets
// the plain "a number".
std::string_view WhatItMayHold(Encoding encoding) {
    switch (encoding) {
        case Encoding::DecimalWord:
            return "a number from -32768 to 32767";
        case Encoding::DecimalByte:
            return "a number from 0 to 255";
        case Encoding::HexByte:
            return "a hexadecimal number from 0 to FF";
    }
    return "a number";
}

}  // namespace

std::string UnconvertedTextReason(ControlModel& model, FieldId field) {
    Control& box = model.Get(BoxOf(field));
    std::string reason = "The box \"";
    if (const Control* label = NamingLabel(model, box)) {
        reason += label->caption;
        reason += '"';
    }
    if (std::string heading = HeadingCaption(model, box); !heading.empty()) {
        reason += " under \"";
        reason += heading;
        reason += '"';
    }
    reason += " holds \"";
    reason += box.text;
    reason += "\", which is not ";
    // The field's encoding is dereferenced without a check, so only fields that have an encoding
    // may be passed here.
    reason += WhatItMayHold(*NumericField(field).encoding);
    reason += '.';
    return reason;
}

}  // namespace quorvane
