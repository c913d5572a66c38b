/*
 * Decodes, reports, encodes and binds the item, beam and charge flags from tables that tie each
 * box to a byte offset and a bit or whole value. The decode steps first record each flag byte they
 * read in the document state under its offset. Grapple and X-Ray sit in both item tables: they
 * decode from both bytes, but the bounds below keep them out of the collected byte's saving,
 * reporting and clicks. Spazer and Plasma exclude each other: a file with both set loads them
 * unchecked after an error message, and each one's click turns the other off.
 */
#include "equipment/item_flags.h"

#include <array>
#include <string>

namespace quorvane {

namespace {

// clang-format off
// Grapple and X-Ray decode from both item fields but stand only for their bits of
// the equipped byte, so they come last here and are left out of the click bindings
// of the collected byte.
constexpr std::array kCollectedItems = {
    BitBox{"chkVariaSuitHave",     kCollectedItemsLow,  1},
    BitBox{"chkGravitySuitHave",   kCollectedItemsLow,  32},
    BitBox{"chkMorphingBallHave",  kCollectedItemsLow,  4},
    BitBox{"chkSpringBallHave",    kCollectedItemsLow,  2},
    BitBox{"chkScrewAttackHave",   kCollectedItemsLow,  8},
    BitBox{"chkHighJumpBootsHave", kCollectedItemsHigh, 1},
    BitBox{"chkSpaceJumpHave",     kCollectedItemsHigh, 2},
    BitBox{"chkBombHave",          kCollectedItemsHigh, 16},
    BitBox{"chkSpeedBoosterHave",  kCollectedItemsHigh, 32},
    BitBox{"chkHaveGrapple",       kCollectedItemsHigh, 64},
    BitBox{"chkHaveXRay",          kCollectedItemsHigh, 128},
};
// The first nine collected boxes, stopping before Grapple and X-Ray, are the ones saved, clicked
// and reported for the collected bytes.
constexpr size_t kCollectedItemsBound = 9;

constexpr std::array kEquippedItems = {
    BitBox{"chkVariaSuitOn",     kEquippedItemsLow,  1},
    BitBox{"chkGravitySuitOn",   kEquippedItemsLow,  32},
    BitBox{"chkMorphingBallOn",  kEquippedItemsLow,  4},
    BitBox{"chkSpringBallOn",    kEquippedItemsLow,  2},
    BitBox{"chkScrewAttackOn",   kEquippedItemsLow,  8},
    BitBox{"chkHighJumpBootsOn", kEquippedItemsHigh, 1},
    BitBox{"chkSpaceJumpOn",     kEquippedItemsHigh, 2},
    BitBox{"chkBombOn",          kEquippedItemsHigh, 16},
    BitBox{"chkSpeedBoosterOn",  kEquippedItemsHigh, 32},
    BitBox{"chkHaveGrapple",     kEquippedItemsHigh, 64},
    BitBox{"chkHaveXRay",        kEquippedItemsHigh, 128},
};
// In each item table, boxes 0 to 4 are the low byte and boxes 5 to 10 the high byte.
constexpr size_t kLowHalf = 5;

constexpr std::array kCollectedBeams = {
    BitBox{"chkIceHave",    kCollectedBeamsLow, 2},
    BitBox{"chkWaveHave",   kCollectedBeamsLow, 1},
    BitBox{"chkSpazerHave", kCollectedBeamsLow, 4},
    BitBox{"chkPlasmaHave", kCollectedBeamsLow, 8},
};

// Ice and Wave first: Spazer and Plasma exclude each other and decode apart.
constexpr std::array kEquippedBeams = {
    BitBox{"chkIceOn",    kEquippedBeamsLow, 2},
    BitBox{"chkWaveOn",   kEquippedBeamsLow, 1},
    BitBox{"chkSpazerOn", kEquippedBeamsLow, 4},
    BitBox{"chkPlasmaOn", kEquippedBeamsLow, 8},
};
// Ice and Wave, the first two, decode and click on their own; boxes 2 and 3 go through the
// exclusion rules.
constexpr size_t kFreeBeams = 2;

// Charge is a whole byte compared with 16, not a bit of it.
constexpr std::array kCharge = {
    WholeByteBox{"chkChargeHave", kCollectedBeamsHigh, 16},
    WholeByteBox{"chkChargeOn",   kEquippedBeamsHigh,  16},
};
// clang-format on

uint8_t LoadFlagByte(Procedure& procedure, uint32_t offset) {
    uint8_t value = procedure.File().ReadByte(offset);
    // Kept next to the edited byte that the click rules change, under the same offset.
    procedure.state.flags[offset].loaded = value;
    return value;
}

void DecodeCharge(Procedure& procedure, const WholeByteBox& row) {
    uint8_t value = procedure.File().ReadByte(row.offset);
    // Only an exact match checks the box; any other byte, 0 or not, unchecks it.
    procedure.model.SetValue(procedure.Get(row.box), value == row.value ? 1 : 0);
}

// The boxes of one item field that its bytes leave as they were. Only the first
// `standing` stand for the field's bytes: Grapple and X-Ray also decode from the
// collected byte but save to the equipped one, whose report alone names them.
void ReportItemBytes(const SaveStateFile& file, std::span<const BitBox> boxes, size_t standing,
                     std::vector<UnshownBytes>& report) {
    // The low byte goes to the shared report with its five boxes; the high byte is handled here,
    // so that only the standing boxes are named.
    ReportUnshownBits(file.ReadByte(boxes[0].offset), boxes.first(kLowHalf), report);
    const uint8_t high = file.ReadByte(boxes[kLowHalf].offset);
    // A collected high byte of 0x04 has a bit that none of 1, 2, 16, 32, 64 or 128 shows, so boxes
    // 5 to 8 are reported, flagged as kept through edits.
    if (!BitsShown(high, boxes.subspan(kLowHalf))) {
        for (const BitBox& row : boxes.first(standing).subspan(kLowHalf)) {
            report.push_back({row.box, HeldAs::Byte, {high}, true});
        }
    }
}

// Switching one of Spazer and Plasma on switches the other off.
void BindExclusion(ControlModel& model, DocumentState& state, const BitBox& self,
                   const BitBox& other) {
    // The handler holds the model, this edited byte and the other box by reference, so all of them
    // must outlive the binding.
    uint8_t& edited = state.flags[self.offset].edited;
    Control& otherBox = model.Get(other.box);
    int bit = self.bit;
    model.Attach(self.box, Event::Click, [&model, &edited, &otherBox, bit](EventArgs& args) {
        ApplyFlagClick(args.control, bit, edited);
        // The bit goes into the edited byte first; only then, if both boxes are on, is the other
        // switched off.
        if (args.control.value != 0 && otherBox.value != 0) {
            model.SetValue(otherBox, 0);
        }
    });
}

}  // namespace

// Each accessor views a static table, valid for the whole run, in decode order.
std::span<const BitBox> CollectedItemBoxes() {
    return kCollectedItems;
}
std::span<const BitBox> EquippedItemBoxes() {
    return kEquippedItems;
}
std::span<const BitBox> CollectedBeamBoxes() {
    return kCollectedBeams;
}
std::span<const BitBox> EquippedBeamBoxes() {
    return kEquippedBeams;
}
std::span<const WholeByteBox> ChargeBoxes() {
    return kCharge;
}

void DecodeItemBytes(ControlModel& model, uint8_t low, uint8_t high,
                     std::span<const BitBox> boxes) {
    DecodeBits(model, low, boxes.first(kLowHalf));
    DecodeBits(model, high, boxes.subspan(kLowHalf));
}

void DecodeBeamBytes(Procedure& procedure) {
    ControlModel& model = procedure.model;
    // Collected beams come from the low byte, collected charge from the high byte.
    DecodeBits(model, LoadFlagByte(procedure, kCollectedBeamsLow), kCollectedBeams);
    DecodeCharge(procedure, kCharge[0]);

    uint8_t equipped = LoadFlagByte(procedure, kEquippedBeamsLow);
    // An equipped byte such as 0x10, with a bit no beam box shows, changes none of the four
    // equipped beam boxes; charge still decodes below.
    if (BitsShown(equipped, kEquippedBeams)) {
        std::span<const BitBox> beams = kEquippedBeams;
        for (const BitBox& row : beams.first(kFreeBeams)) {
            model.SetValue(model.Get(row.box), (equipped & row.bit) != 0 ? 1 : 0);
        }
        // `both` is 4 | 8 = 12, so a byte like 0x0C or 0x0E raises the message and unchecks both
        // boxes, each recorded in loadedAs with 1, the state the byte held for it.
        uint8_t both = kEquippedBeams[2].bit | kEquippedBeams[3].bit;
        if ((equipped & both) == both) {
            procedure.gui.ShowMessage(std::string(kSpazerPlasmaMessage),
                                      std::string(kLoadErrorTitle), MessageIcon::Critical,
                                      MessageButtons::Ok);
            for (const BitBox& row : beams.subspan(kFreeBeams)) {
                Control& box = model.Get(row.box);
                model.SetValue(box, 0);
                procedure.loadedAs.emplace_back(&box, 1);
            }
        } else {
            // Otherwise Spazer and Plasma follow their bits as Ice and Wave do.
            for (const BitBox& row : beams.subspan(kFreeBeams)) {
                model.SetValue(model.Get(row.box), (equipped & row.bit) != 0 ? 1 : 0);
            }
        }
    }
    DecodeCharge(procedure, kCharge[1]);
}

void DecodeCollectedItems(Procedure& procedure) {
    // Both bytes are recorded before decoding, even when a half changes no box.
    uint8_t low = LoadFlagByte(procedure, kCollectedItemsLow);
    uint8_t high = LoadFlagByte(procedure, kCollectedItemsHigh);
    DecodeItemBytes(procedure.model, low, high, kCollectedItems);
}

void DecodeEquippedItems(Procedure& procedure) {
    uint8_t low = LoadFlagByte(procedure, kEquippedItemsLow);
    uint8_t high = LoadFlagByte(procedure, kEquippedItemsHigh);
    DecodeItemBytes(procedure.model, low, high, kEquippedItems);
}

std::vector<UnshownBytes> UnshownItemAndBeamBytes(const SaveStateFile& file) {
    std::vector<UnshownBytes> unshown;
    // Reports come beam bytes first, then charge, collected items and equipped items.
    ReportUnshownBits(file.ReadByte(kCollectedBeamsLow), kCollectedBeams, unshown);
    ReportUnshownBits(file.ReadByte(kEquippedBeamsLow), kEquippedBeams, unshown);
    for (const WholeByteBox& row : kCharge) {
        ReportUnshownByte(file, row, unshown);
    }
    // Bounded at nine, so Grapple and X-Ray are named only through the equipped byte.
    ReportItemBytes(file, kCollectedItems, kCollectedItemsBound, unshown);
    ReportItemBytes(file, kEquippedItems, kEquippedItems.size(), unshown);
    return unshown;
}

void EncodeCollectedCharge(Procedure& procedure) {
    // first(1) is the collected charge and last(1), in the next step, the equipped charge.
    EncodeChangedBytes(procedure, std::span(kCharge).first(1));
}

void EncodeEquippedCharge(Procedure& procedure) {
    EncodeChangedBytes(procedure, std::span(kCharge).last(1));
}

void EncodeItemAndBeamFlags(Procedure& procedure) {
    EncodeChangedBits(procedure, kCollectedBeams);
    EncodeChangedBits(procedure, kEquippedBeams);
    // Grapple and X-Ray bits reach the file only through the equipped high byte.
    EncodeChangedBits(procedure, std::span(kCollectedItems).first(kCollectedItemsBound));
    EncodeChangedBits(procedure, kEquippedItems);
}

void AttachItemAndBeamRules(ControlModel& model, DocumentState& state) {
    AttachFlagClicks(model, state, std::span(kCollectedItems).first(kCollectedItemsBound));
    AttachFlagClicks(model, state, kEquippedItems);
    AttachFlagClicks(model, state, kCollectedBeams);
    // Spazer and Plasma get exclusion bindings below instead, one in each direction.
    AttachFlagClicks(model, state, std::span(kEquippedBeams).first(kFreeBeams));
    BindExclusion(model, state, kEquippedBeams[2], kEquippedBeams[3]);
    BindExclusion(model, state, kEquippedBeams[3], kEquippedBeams[2]);
}

}  // namespace quorvane
