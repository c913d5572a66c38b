/*
 * Ties the HUD selection byte to the group of weapon option buttons. Loading selects the option at
 * the byte's index, or "None" when no option has that index; the report names such a byte on
 * "None"; saving writes only a weapon the user changed the group to.
 */
#include "equipment/hud_selection.h"

#include <array>
#include <string_view>

namespace quorvane {

namespace {

// The weapon options, each at the position of its value; "None" stands for every
// value but 1 to 5 and is never written.
constexpr std::array<std::string_view, 6> kWeapons = {"optNoWeaponOn",      "optMissilesOn",
                                                      "optSuperMissilesOn", "optPowerBombsOn",
                                                      "optGrappleBeamOn",   "optScannerOn"};

// Values 0 to 5 have an option; 0 is "None" itself, so only 6 and above, such as 9, are reported.
bool HasOption(uint8_t value) {
    return value < kWeapons.size();
}

}  // namespace

void DecodeHudSelection(ControlModel& model, uint8_t value) {
    model.SetValue(model.Get(kWeapons[HasOption(value) ? value : 0]), 1);
}

std::vector<UnshownBytes> UnshownHudSelection(const SaveStateFile& file) {
    const uint8_t value = file.ReadByte(kHudSelection);
    if (HasOption(value)) {
        return {};
    }
    return {{kWeapons[0], HeldAs::Byte, {value}}};
}

void LoadHudSelection(Procedure& procedure) {
    DecodeHudSelection(procedure.model, procedure.File().ReadByte(kHudSelection));
}

void EncodeHudSelection(Procedure& procedure) {
    if (!procedure.AnyChanged(kWeapons)) {
        return;
    }
    // The search skips "None", so index 0 of the rest is value 1; a negative result writes
    // nothing.
    int weapon = procedure.FirstChosen(std::span(kWeapons).subspan(1));
    if (weapon >= 0) {
        procedure.File().WriteByte(kHudSelection, static_cast<uint8_t>(weapon + 1));
    }
}

}  // namespace quorvane
