#pragma once

#include <span>
#include <vector>

#include "controls/control_model.h"
#include "document/field_map.h"
#include "window/document_state.h"
#include "window/flag_rules.h"
#include "window/procedure.h"

namespace quorvane {

// The flag bytes of the items and beams.
inline constexpr uint32_t kEquippedItemsLow = FirstRow(FieldId::EquippedItems).offset;
inline constexpr uint32_t kEquippedItemsHigh = kEquippedItemsLow + 1;
inline constexpr uint32_t kCollectedItemsLow = FirstRow(FieldId::CollectedItems).offset;
inline constexpr uint32_t kCollectedItemsHigh = kCollectedItemsLow + 1;
inline constexpr uint32_t kEquippedBeamsLow = FirstRow(FieldId::EquippedBeams).offset;
inline constexpr uint32_t kEquippedBeamsHigh = kEquippedBeamsLow + 1;
inline constexpr uint32_t kCollectedBeamsLow = FirstRow(FieldId::CollectedBeams).offset;
inline constexpr uint32_t kCollectedBeamsHigh = kCollectedBeamsLow + 1;

inline constexpr std::string_view kSpazerPlasmaMessage =
    "The following error has occured when file was loading: Spazer and Plasma Beams are both "
    "on. They both will be now turned off and the loading process will continue.";
inline constexpr std::string_view kLoadErrorTitle = "Error while loading file";

// The eleven boxes that an item field decodes into, five of the low byte and six
// of the high byte, each in the order the decoder sets them.
std::span<const BitBox> CollectedItemBoxes();
std::span<const BitBox> EquippedItemBoxes();
std::span<const BitBox> CollectedBeamBoxes();
std::span<const BitBox> EquippedBeamBoxes();
std::span<const WholeByteBox> ChargeBoxes();

// Sets the low-half boxes from `low` and the high-half boxes from `high`; a half
// whose value has a bit that no box shows changes none of its boxes.
void DecodeItemBytes(ControlModel& model, uint8_t low, uint8_t high, std::span<const BitBox> boxes);

// The item and beam steps of the open procedure.
void DecodeBeamBytes(Procedure& procedure);
void DecodeCollectedItems(Procedure& procedure);
void DecodeEquippedItems(Procedure& procedure);

// The item, beam and charge boxes that these steps leave otherwise than `file` holds
// them, each with its byte: the boxes of a byte with a bit that none of them shows,
// Grapple and X-Ray by the equipped byte, which they stand for; and a charge box
// whose byte is neither 0 nor its value.
std::vector<UnshownBytes> UnshownItemAndBeamBytes(const SaveStateFile& file);

// The item and beam steps of the save procedure.
void EncodeCollectedCharge(Procedure& procedure);
void EncodeEquippedCharge(Procedure& procedure);
void EncodeItemAndBeamFlags(Procedure& procedure);

// Binds every item and beam box to its click rule.
void AttachItemAndBeamRules(ControlModel& model, DocumentState& state);

}  // namespace quorvane
