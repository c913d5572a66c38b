#include "equipment/hud_selection.h"

#include <array>
#include <string_view>

namespace quorvane {

namespace {

// The weapon options in the order they are tested, with their values.
constexpr std::array<std::string_view, 5> kWeapons = {
    "optMissilesOn", "optSuperMissilesOn", "optPowerBombsOn", "optGrappleBeamOn", "optScannerOn"};
constexpr std::string_view kNoWeapon = "optNoWeaponOn";

}  // namespace

void DecodeHudSelection(ControlModel& model, uint8_t value) {
    bool weapon = value >= 1 && value <= kWeapons.size();
    model.SetValue(model.Get(weapon ? kWeapons[value - 1] : kNoWeapon), 1);
}

void LoadHudSelection(Procedure& procedure) {
    DecodeHudSelection(procedure.model, procedure.File().ReadByte(kHudSelection));
}

void EncodeHudSelection(Procedure& procedure) {
    bool changed = procedure.Changed(kNoWeapon);
    for (std::string_view option : kWeapons) {
        changed = changed || procedure.Changed(option);
    }
    if (!changed) {
        return;
    }
    for (size_t i = 0; i < kWeapons.size(); ++i) {
        if (procedure.Get(kWeapons[i]).value != 0) {
            procedure.File().WriteByte(kHudSelection, static_cast<uint8_t>(i + 1));
            return;
        }
    }
}

}  // namespace quorvane
