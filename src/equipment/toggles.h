#pragma once

#include <array>
#include <span>
#include <stdexcept>
#include <vector>

#include "controls/control_model.h"
#include "document/field_map.h"
#include "window/flag_rules.h"
#include "window/procedure.h"

namespace quorvane {

// clang-format off
// The four whole-byte toggles, in the order the open procedure loads them. Each
// loads checked only on its value and saves its value or 0.
inline constexpr std::array kToggles = {
    WholeByteBox{"chkReserveTankOn",             FirstRow(FieldId::ReserveTankMode).offset,           1},
    WholeByteBox{"chkWeaponOffWhenThroughDoors", FirstRow(FieldId::WeaponOffWhenThroughDoors).offset, 1},
    WholeByteBox{"chkMoonWalk",                  FirstRow(FieldId::MoonWalk).offset,                  1},
    WholeByteBox{"chkHyperBeam",                 FirstRow(FieldId::HyperBeam).offset,                 60},
};
// clang-format on

// The toggle of a field; for a field that has none, std::out_of_range, which in a
// constant expression does not compile.
constexpr const WholeByteBox& ToggleOf(FieldId field) {
    for (const WholeByteBox& row : kToggles) {
        if (row.offset == FirstRow(field).offset) {
            return row;
        }
    }
    throw std::out_of_range("no toggle");
}

std::span<const WholeByteBox> ToggleBoxes();

// Load and save of one toggle.
void DecodeToggle(Procedure& procedure, const WholeByteBox& toggle);
void EncodeToggle(Procedure& procedure, const WholeByteBox& toggle);

// The toggles whose byte `file` holds as neither 0 nor their value, which their
// load shows unchecked, each with its byte.
std::vector<UnshownBytes> UnshownToggleBytes(const SaveStateFile& file);

// The open and save procedures' steps for the toggle of a field.
template <FieldId Field>
bool LoadToggle(Procedure& procedure) {
    constexpr const WholeByteBox& kToggle = ToggleOf(Field);
    DecodeToggle(procedure, kToggle);
    return true;
}
template <FieldId Field>
bool SaveToggle(Procedure& procedure) {
    constexpr const WholeByteBox& kToggle = ToggleOf(Field);
    EncodeToggle(procedure, kToggle);
    return true;
}

// Shows the amber AUTO picture while the reserve tank is on, the blue one otherwise.
void ShowReserveTankMode(ControlModel& model);
void AttachToggleRules(ControlModel& model);

}  // namespace quorvane
