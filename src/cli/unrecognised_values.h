#pragma once

#include <optional>
#include <string>

#include "cli/window_fields.h"
#include "controls/control_model.h"
#include "document/save_state_file.h"

namespace quorvane {

// The bytes behind `field`, in hexadecimal ("0x5A", a word as "0x07D0", an icon's
// tiles as "tiles 11 22 33 44"; empty where there is nothing more to say), where they
// hold a value that the field as the window shows it does not stand for: a
// whole-byte box's byte that is neither 0 nor its value, a flag byte with a bit that
// none of its boxes shows, a code with no option of its own, a number that its box
// shows clamped or cannot take back. Nothing where the window shows the bytes as they
// are. `model` shows what was loaded from `file`, which is still open.
std::optional<std::string> UnrecognisedValue(const WindowField& field, const ControlModel& model,
                                             const SaveStateFile& file);

}  // namespace quorvane
