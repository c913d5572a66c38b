#pragma once

#include <span>
#include <vector>

#include "controls/control_model.h"
#include "document/field_map.h"
#include "window/document_state.h"
#include "window/flag_rules.h"
#include "window/procedure.h"

namespace quorvane {

// One byte per area, in area order: 0 Crateria to 5 Tourain.
inline constexpr uint32_t kBossFlags = FirstRow(FieldId::BossFlags).offset;
inline constexpr int kBossAreas = 6;

// The boxes that stand for one bit of their area's byte, and those that stand for
// the whole byte (Crateria, Wrecked Ship and Tourain).
std::span<const BitBox> BossBitBoxes();
std::span<const WholeByteBox> BossWholeByteBoxes();

// Reads the six bytes into their loaded copies and sets the boxes of every area
// whose byte is one of its handled values.
void DecodeBossFlags(Procedure& procedure);
// The boss boxes that DecodeBossFlags leaves otherwise than `file` holds them, each
// with its area's byte: a whole-byte box whose byte is neither 0 nor its value, and
// every box of an area whose byte has a bit that none of them shows.
std::vector<UnshownBytes> UnshownBossBytes(const SaveStateFile& file);
// Writes what the changed boxes stand for.
void EncodeBossFlags(Procedure& procedure);

void AttachBossRules(ControlModel& model, DocumentState& state);

}  // namespace quorvane
