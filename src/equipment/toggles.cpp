#include "equipment/toggles.h"

namespace quorvane {

namespace {

constexpr std::string_view kReserveTankBox = ToggleOf(FieldId::ReserveTankMode).box;

}  // namespace

std::span<const WholeByteBox> ToggleBoxes() {
    return kToggles;
}

void DecodeToggle(Procedure& procedure, const WholeByteBox& toggle) {
    bool on = procedure.File().ReadByte(toggle.offset) == toggle.value;
    // The reserve tank box's click rule shows its AUTO picture; the open resets the
    // box first, so picture and box agree also when the value does not change.
    procedure.model.SetValue(procedure.Get(toggle.box), on ? 1 : 0);
}

std::vector<UnshownBytes> UnshownToggleBytes(const SaveStateFile& file) {
    std::vector<UnshownBytes> unshown;
    for (const WholeByteBox& toggle : kToggles) {
        ReportUnshownByte(file, toggle, unshown);
    }
    return unshown;
}

void EncodeToggle(Procedure& procedure, const WholeByteBox& toggle) {
    EncodeChangedBytes(procedure, std::span(&toggle, 1));
}

void ShowReserveTankMode(ControlModel& model) {
    bool on = model.Get(kReserveTankBox).value != 0;
    model.SetVisible(model.Get("imgAutoOn"), on);
    model.SetVisible(model.Get("imgAutoOff"), !on);
}

void AttachToggleRules(ControlModel& model) {
    model.Attach(kReserveTankBox, Event::Click,
                 [&model](EventArgs&) { ShowReserveTankMode(model); });
}

}  // namespace quorvane
