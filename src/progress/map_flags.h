#pragma once

#include <cstdint>
#include <vector>

#include "document/field_map.h"
#include "window/procedure.h"
#include "window/unshown_bytes.h"

namespace quorvane {

inline constexpr uint32_t kCurrentArea = FirstRow(FieldId::CurrentArea).offset;
inline constexpr uint32_t kCurrentMapExplored = FirstRow(FieldId::CurrentMapExplored).offset;
inline constexpr uint32_t kCurrentMapExploredSize = 218;
inline constexpr uint8_t kRevealed = 0xFF;

inline constexpr uint32_t kMapStations = FirstRow(FieldId::MapStationFlags).offset;

// The station boxes stand in area order, one byte each from kMapStations on; Tourain
// has no station. A station box is checked when its area's byte is 0xFF. A save writes 0xFF for a
// box the user checked and nothing else: the maps only grow.
void DecodeMapStations(Procedure& procedure);
void EncodeMapStations(Procedure& procedure);
// The station boxes whose byte `file` holds as neither 0 nor 0xFF, which their load
// shows unchecked, each with its byte.
std::vector<UnshownBytes> UnshownMapStations(const SaveStateFile& file);

// "See Current Map in Yellow" is checked, and disabled, when all 218 bytes of the
// block are 0xFF; a save of a box the user checked fills the block and disables it.
void DecodeExploredMap(Procedure& procedure);
void EncodeExploredMap(Procedure& procedure);

// The area buttons choose the area 0 to 5; other values choose none and are kept.
void DecodeCurrentArea(Procedure& procedure);
void EncodeCurrentArea(Procedure& procedure);
// The area group, by its first button, with the byte, when `file` holds a value that
// no button stands for.
std::vector<UnshownBytes> UnshownCurrentArea(const SaveStateFile& file);

}  // namespace quorvane
