#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "controls/control_model.h"
#include "window/document_state.h"
#include "window/procedure.h"
#include "window/unshown_bytes.h"

namespace quorvane {

// A check box that stands for one bit of a flag byte.
struct BitBox {
    std::string_view box;
    uint32_t offset;  // the flag byte in the file
    uint8_t bit;
};

// A check box that stands for a whole byte: checked writes `value`, unchecked 0.
struct WholeByteBox {
    std::string_view box;
    uint32_t offset;
    uint8_t value;
};

// Checked adds the bit to the edited byte, unchecked takes it away.
void ApplyFlagClick(const Control& box, int bit, uint8_t& edited);
// Checked sets the edited byte to the value, unchecked to 0.
void ApplyWholeByteClick(const Control& box, uint8_t value, uint8_t& edited);

// Binds each box to ApplyFlagClick, or ApplyWholeByteClick, on the edited copy of
// its flag byte.
void AttachFlagClicks(ControlModel& model, DocumentState& state, std::span<const BitBox> boxes);
void AttachWholeByteClicks(ControlModel& model, DocumentState& state,
                           std::span<const WholeByteBox> boxes);

// Whether `value` has no bit that none of the group's boxes shows.
bool BitsShown(uint8_t value, std::span<const BitBox> group);
// Whether a whole-byte box shows `value`: 0 unchecked, its value checked. Its load
// shows any other byte unchecked, and a save keeps it until the box changes.
bool WholeByteShown(uint8_t value, const WholeByteBox& box);

// Sets every box of the group from its bit of `value`, when the value has no bit
// that none of the group's boxes shows; otherwise changes nothing. Returns whether
// the value was handled.
bool DecodeBits(ControlModel& model, uint8_t value, std::span<const BitBox> group);

// Adds every box of the group, with `value`, when DecodeBits leaves them as they were.
void ReportUnshownBits(uint8_t value, std::span<const BitBox> group,
                       std::vector<UnshownBytes>& report);
// Adds the box, with its byte, when the byte that `file` holds is not one it shows.
void ReportUnshownByte(const SaveStateFile& file, const WholeByteBox& box,
                       std::vector<UnshownBytes>& report);

// Writes, into the open file, the bit of every box of `boxes` that changed since
// the last load or save, from the edited copy of its flag byte; every other bit of
// the byte keeps what the file holds.
void EncodeChangedBits(Procedure& procedure, std::span<const BitBox> boxes);
// Writes the whole byte of every box of `boxes` that changed: its value or 0.
void EncodeChangedBytes(Procedure& procedure, std::span<const WholeByteBox> boxes);

}  // namespace quorvane
