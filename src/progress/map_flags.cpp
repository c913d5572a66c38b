/*
 * Decodes and encodes three map parts of the save: one station byte per area, a 218-byte explored
 * block, and the current-area byte. Decoding sets check boxes and option buttons from the bytes.
 * Encoding writes only for controls the procedure reports changed, and queues on
 * procedure.afterSave the steps that update controls or state after the write. The Unshown
 * functions list bytes whose values the controls cannot show.
 */
#include "progress/map_flags.h"

#include <array>
#include <string_view>

namespace quorvane {

namespace {

// Five boxes, so the station loops cover area bytes 0 to 4 only.
constexpr std::array<std::string_view, 5> kStationBoxes = {
    "chkSeeCrateria", "chkSeeBrinstar", "chkSeeNorfair", "chkSeeWreckedShip", "chkSeeMaridia"};
constexpr std::array<std::string_view, 6> kAreaButtons = {"optCrateriaOnMap", "optBrinstarOnMap",
                                                          "optNorfairOnMap",  "optWreckedShipOnMap",
                                                          "optMaridiaOnMap",  "optTourainOnMap"};
constexpr std::string_view kSeeCurrentMap = "chkSeeCurrentMap";

// A station's byte is 0xFF once its map is revealed; another value than 0 shows as
// a station not reached.
bool StationShown(uint8_t value) {
    return value == 0 || value == kRevealed;
}

bool HasButton(uint8_t area) {
    // Area values 0 to 5 have a button.
    return area < kAreaButtons.size();
}

}  // namespace

void DecodeMapStations(Procedure& procedure) {
    for (uint32_t area = 0; area < kStationBoxes.size(); ++area) {
        // Any byte other than 0xFF leaves the box unchecked, including the values reported as
        // unshown.
        bool revealed = procedure.File().ReadByte(kMapStations + area) == kRevealed;
        procedure.model.SetValue(procedure.Get(kStationBoxes[area]), revealed ? 1 : 0);
    }
}

std::vector<UnshownBytes> UnshownMapStations(const SaveStateFile& file) {
    std::vector<UnshownBytes> unshown;
    for (uint32_t area = 0; area < kStationBoxes.size(); ++area) {
        const uint8_t value = file.ReadByte(kMapStations + area);
        if (!StationShown(value)) {
            unshown.push_back({kStationBoxes[area], HeldAs::Byte, {value}});
        }
    }
    return unshown;
}

void EncodeMapStations(Procedure& procedure) {
    for (uint32_t area = 0; area < kStationBoxes.size(); ++area) {
        const Control& box = procedure.Get(kStationBoxes[area]);
        // An unchecked box writes nothing, so unchecking never clears a revealed map.
        if (box.value != 0 && procedure.Changed(box)) {
            procedure.File().WriteByte(kMapStations + area, kRevealed);
        }
    }
}

void DecodeExploredMap(Procedure& procedure) {
    uint32_t explored = 0;
    for (uint32_t i = 0; i < kCurrentMapExploredSize; ++i) {
        // Counts the bytes equal to 0xFF; for example, 217 of 218 leaves the box unchecked and
        // enabled.
        explored += procedure.File().ReadByte(kCurrentMapExplored + i) == kRevealed;
    }
    Control& box = procedure.Get(kSeeCurrentMap);
    bool all = explored == kCurrentMapExploredSize;
    procedure.model.SetValue(box, all ? 1 : 0);
    // Decoding only ever disables the box, so a fully explored block cannot be unchecked.
    if (all) {
        procedure.model.SetEnabled(box, false);
    }
}

void EncodeExploredMap(Procedure& procedure) {
    Control& box = procedure.Get(kSeeCurrentMap);
    if (box.value == 0 || !procedure.Changed(box)) {
        return;
    }
    for (uint32_t i = 0; i < kCurrentMapExploredSize; ++i) {
        procedure.File().WriteByte(kCurrentMapExplored + i, kRevealed);
    }
    ControlModel& model = procedure.model;
    // Model and box are captured by reference and must still exist when afterSave runs.
    procedure.afterSave.push_back([&model, &box] { model.SetEnabled(box, false); });
}

void DecodeCurrentArea(Procedure& procedure) {
    uint8_t area = procedure.File().ReadByte(kCurrentArea);
    // The raw byte is remembered even when no button stands for it.
    procedure.state.rememberedArea = area;
    if (HasButton(area)) {
        procedure.model.SetValue(procedure.Get(kAreaButtons[area]), 1);
        return;
    }
    // An out-of-range byte, for example 7, clears every button so that none is chosen.
    for (std::string_view button : kAreaButtons) {
        procedure.model.SetValue(procedure.Get(button), 0);
    }
}

std::vector<UnshownBytes> UnshownCurrentArea(const SaveStateFile& file) {
    const uint8_t area = file.ReadByte(kCurrentArea);
    if (HasButton(area)) {
        return {};
    }
    // The group is reported through its first button.
    return {{kAreaButtons[0], HeldAs::Byte, {area}}};
}

void EncodeCurrentArea(Procedure& procedure) {
    // A negative index, whether because nothing changed or because no button is chosen, writes
    // nothing.
    int area = procedure.AnyChanged(kAreaButtons) ? procedure.FirstChosen(kAreaButtons) : -1;
    if (area < 0) {
        return;
    }
    auto value = static_cast<uint8_t>(area);
    procedure.File().WriteByte(kCurrentArea, value);
    DocumentState& state = procedure.state;
    // Captures the value by copy, so it survives after this function returns.
    procedure.afterSave.push_back([&state, value] { state.rememberedArea = value; });
}

}  // namespace quorvane
