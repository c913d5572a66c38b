#pragma once

#include <span>

#include "controls/control_model.h"
#include "window/document_state.h"
#include "window/flag_rules.h"
#include "window/procedure.h"

namespace quorvane {

// The flag bytes of the items and beams.
inline constexpr uint32_t kEquippedItemsLow = 0x15B5;
inline constexpr uint32_t kEquippedItemsHigh = 0x15B6;
inline constexpr uint32_t kCollectedItemsLow = 0x15B7;
inline constexpr uint32_t kCollectedItemsHigh = 0x15B8;
inline constexpr uint32_t kEquippedBeamsLow = 0x15B9;
inline constexpr uint32_t kEquippedBeamsHigh = 0x15BA;
inline constexpr uint32_t kCollectedBeamsLow = 0x15BB;
inline constexpr uint32_t kCollectedBeamsHigh = 0x15BC;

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

// The item and beam steps of the save procedure.
void EncodeCollectedCharge(Procedure& procedure);
void EncodeEquippedCharge(Procedure& procedure);
void EncodeItemAndBeamFlags(Procedure& procedure);

// Binds every item and beam box to its click rule.
void AttachItemAndBeamRules(ControlModel& model, DocumentState& state);

}  // namespace quorvane
