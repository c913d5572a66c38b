/*
 * Keeps an edited copy of each flag byte in DocumentState.flags in step with its check boxes, sets
 * boxes from loaded bytes, reports bytes the boxes cannot show, and writes boxes back on save.
 * Only boxes that Procedure::Changed reports are written, so untouched bytes keep what the file
 * holds.
 */
#include "window/flag_rules.h"

namespace quorvane {

void ApplyFlagClick(const Control& box, int bit, uint8_t& edited) {
    // The sum relies on the click having toggled the box: e.g. edited 0x05, a click that checks
    // the box of bit 0x02 gives 0x07, and unchecking it again gives 0x05.
    int sum = box.value != 0 ? edited + bit : edited - bit;
    edited = static_cast<uint8_t>(sum);
}

void ApplyWholeByteClick(const Control& box, uint8_t value, uint8_t& edited) {
    edited = box.value != 0 ? value : 0;
}

void AttachFlagClicks(ControlModel& model, DocumentState& state, std::span<const BitBox> boxes) {
    for (const BitBox& row : boxes) {
        // operator[] makes the FlagPair when the offset is new; a std::map element keeps its
        // address across later inserts, so the lambda may hold this reference.
        uint8_t& edited = state.flags[row.offset].edited;
        int bit = row.bit;
        model.Attach(row.box, Event::Click, [&edited, bit](EventArgs& args) {
            ApplyFlagClick(args.control, bit, edited);
        });
    }
}

void AttachWholeByteClicks(ControlModel& model, DocumentState& state,
                           std::span<const WholeByteBox> boxes) {
    for (const WholeByteBox& row : boxes) {
        uint8_t& edited = state.flags[row.offset].edited;
        uint8_t value = row.value;
        model.Attach(row.box, Event::Click, [&edited, value](EventArgs& args) {
            ApplyWholeByteClick(args.control, value, edited);
        });
    }
}

bool BitsShown(uint8_t value, std::span<const BitBox> group) {
    unsigned shown = 0;
    for (const BitBox& row : group) {
        // Example: boxes for bits 0x01 and 0x04 give shown 0x05; a value of 0x03 has bit 0x02
        // outside it, so the result is false.
        shown |= row.bit;
    }
    return (value & ~shown) == 0;
}

bool WholeByteShown(uint8_t value, const WholeByteBox& box) {
    return value == 0 || value == box.value;
}

bool DecodeBits(ControlModel& model, uint8_t value, std::span<const BitBox> group) {
    if (!BitsShown(value, group)) {
        return false;
    }
    for (const BitBox& row : group) {
        model.SetValue(model.Get(row.box), (value & row.bit) != 0 ? 1 : 0);
    }
    return true;
}

void ReportUnshownBits(uint8_t value, std::span<const BitBox> group,
                       std::vector<UnshownBytes>& report) {
    if (BitsShown(value, group)) {
        return;
    }
    for (const BitBox& row : group) {
        // Each box of the group is reported with the whole byte, since none of them was set from
        // it.
        report.push_back({row.box, HeldAs::Byte, {value}, true});
    }
}

void ReportUnshownByte(const SaveStateFile& file, const WholeByteBox& box,
                       std::vector<UnshownBytes>& report) {
    const uint8_t value = file.ReadByte(box.offset);
    if (!WholeByteShown(value, box)) {
        report.push_back({box.box, HeldAs::Byte, {value}});
    }
}

void EncodeChangedBits(Procedure& procedure, std::span<const BitBox> boxes) {
    for (const BitBox& row : boxes) {
        if (!procedure.Changed(row.box)) {
            continue;
        }
        uint8_t edited = procedure.state.flags[row.offset].edited;
        uint8_t byte = procedure.File().ReadByte(row.offset);
        // Example: file byte 0xF0, edited 0x03, bit 0x01 gives (0xF0 & ~0x01) | (0x03 & 0x01) =
        // 0xF1.
        byte = static_cast<uint8_t>((byte & ~row.bit) | (edited & row.bit));
        procedure.File().WriteByte(row.offset, byte);
    }
}

void EncodeChangedBytes(Procedure& procedure, std::span<const WholeByteBox> boxes) {
    for (const WholeByteBox& row : boxes) {
        if (procedure.Changed(row.box)) {
            bool checked = procedure.Get(row.box).value != 0;
            // An unchecked box writes 0 even where the file held some other byte that the box
            // could not show.
            procedure.File().WriteCode(row.offset, checked ? row.value : 0);
        }
    }
}

}  // namespace quorvane
