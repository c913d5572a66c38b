#include "equipment/toggles.h"

#include <array>
#include <stdexcept>
#include <string>

namespace quorvane {

namespace {

// clang-format off
constexpr std::array kToggles = {
    WholeByteBox{"chkReserveTankOn",             0x15D3, 1},
    WholeByteBox{"chkWeaponOffWhenThroughDoors", 0x15FD, 1},
    WholeByteBox{"chkMoonWalk",                  0x15F7, 1},
    WholeByteBox{"chkHyperBeam",                 0x168A, 60},
};
// clang-format on

const WholeByteBox& Toggle(std::string_view box) {
    for (const WholeByteBox& row : kToggles) {
        if (row.box == box) {
            return row;
        }
    }
    throw std::out_of_range("no toggle " + std::string(box));
}

}  // namespace

std::span<const WholeByteBox> ToggleBoxes() {
    return kToggles;
}

void DecodeToggle(Procedure& procedure, std::string_view box) {
    const WholeByteBox& row = Toggle(box);
    bool on = procedure.File().ReadByte(row.offset) == row.value;
    // The reserve tank box's click rule shows its AUTO picture; the open resets the
    // box first, so picture and box agree also when the value does not change.
    procedure.model.SetValue(procedure.Get(row.box), on ? 1 : 0);
}

void EncodeToggle(Procedure& procedure, std::string_view box) {
    EncodeChangedBytes(procedure, std::span(&Toggle(box), 1));
}

void ShowReserveTankMode(ControlModel& model) {
    bool on = model.Get("chkReserveTankOn").value != 0;
    model.SetVisible(model.Get("imgAutoOn"), on);
    model.SetVisible(model.Get("imgAutoOff"), !on);
}

void AttachToggleRules(ControlModel& model) {
    model.Attach("chkReserveTankOn", Event::Click,
                 [&model](EventArgs&) { ShowReserveTankMode(model); });
}

}  // namespace quorvane
