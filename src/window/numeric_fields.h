#pragma once

#include <array>
#include <span>
#include <stdexcept>
#include <string_view>

#include "controls/control_model.h"
#include "document/field_map.h"

namespace quorvane {

// The ammunition kind whose pictures light up while a box has the focus.
enum class AmmoPicture { None, Missile, SuperMissile, PowerBomb };

// The steps of the save procedure that write plain numeric fields, in the order it
// runs them; the open procedure loads them in this order too. Within a group the
// fields go in the order of the field map.
enum class SaveGroup { MapPosition, Ammunition, TimePlayed, Timer };

// Everything the window knows of one plain numeric field. The window's tables take
// the names of the box and its Default entry from here, and are checked against the
// label when they compile.
struct NumericBox {
    FieldId field;
    std::string_view box;
    std::string_view label;  // the label that names the box
    int labelIndex;
    std::string_view defaultEntry;  // its entry under "Default One Stat"
    int limit;                      // 0: none
    AmmoPicture picture;
    SaveGroup group;
};

// clang-format off
// The nineteen numeric boxes, in the order of their panels. The timer's and the
// time played's labels stand above their boxes.
inline constexpr std::array kNumericBoxes = {
    NumericBox{FieldId::Missiles,         "txtMissiles",         "Label1",  kNoIndex, "mnuDefaultMissiles",         0,    AmmoPicture::Missile,      SaveGroup::Ammunition},
    NumericBox{FieldId::MaxMissiles,      "txtMaxMissiles",      "Label12", kNoIndex, "mnuDefaultMaxMissiles",      0,    AmmoPicture::Missile,      SaveGroup::Ammunition},
    NumericBox{FieldId::SuperMissiles,    "txtSuperMissiles",    "Label13", kNoIndex, "mnuDefaultSuperMissiles",    0,    AmmoPicture::SuperMissile, SaveGroup::Ammunition},
    NumericBox{FieldId::MaxSuperMissiles, "txtMaxSuperMissiles", "Label4",  1,        "mnuDefaultMaxSuperMissiles", 0,    AmmoPicture::SuperMissile, SaveGroup::Ammunition},
    NumericBox{FieldId::PowerBombs,       "txtPowerBombs",       "Label14", kNoIndex, "mnuDefaultPowerBombs",       0,    AmmoPicture::PowerBomb,    SaveGroup::Ammunition},
    NumericBox{FieldId::MaxPowerBombs,    "txtMaxPowerBombs",    "Label15", kNoIndex, "mnuDefaultMaxPowerBombs",    0,    AmmoPicture::PowerBomb,    SaveGroup::Ammunition},
    NumericBox{FieldId::Energy,           "txtEnergy",           "Label2",  kNoIndex, "mnuDefaultEnergy",           1499, AmmoPicture::None,         SaveGroup::Ammunition},
    NumericBox{FieldId::MaxEnergy,        "txtMaxEnergy",        "Label3",  kNoIndex, "mnuDefaultMaxEnergy",        1499, AmmoPicture::None,         SaveGroup::Ammunition},
    NumericBox{FieldId::ReserveTank,      "txtReserveTank",      "Label5",  kNoIndex, "mnuDefaultReserveTank",      400,  AmmoPicture::None,         SaveGroup::Ammunition},
    NumericBox{FieldId::MaxReserveTank,   "txtMaxReserveTank",   "Label6",  kNoIndex, "mnuDefaultMaxReserveTank",   400,  AmmoPicture::None,         SaveGroup::Ammunition},
    NumericBox{FieldId::MinutesLeft,      "txtMinutesLeft",      "Label29", kNoIndex, "mnuDefaultMinutesLeft",      0,    AmmoPicture::None,         SaveGroup::Timer},
    NumericBox{FieldId::SecondsLeft,      "txtSecondsLeft",      "Label28", kNoIndex, "mnuDefaultSecondsLeft",      0,    AmmoPicture::None,         SaveGroup::Timer},
    NumericBox{FieldId::MillisecondsLeft, "txtMilliSecondsLeft", "Label27", kNoIndex, "mnuDefaultMillisecondsLeft", 0,    AmmoPicture::None,         SaveGroup::Timer},
    NumericBox{FieldId::Hours,            "txtHours",            "Label34", kNoIndex, "mnuDefaultHours",            0,    AmmoPicture::None,         SaveGroup::TimePlayed},
    NumericBox{FieldId::Minutes,          "txtMinutes",          "Label33", kNoIndex, "mnuDefaultMinutes",          59,   AmmoPicture::None,         SaveGroup::TimePlayed},
    NumericBox{FieldId::Seconds,          "txtSeconds",          "Label32", kNoIndex, "mnuDefaultSeconds",          59,   AmmoPicture::None,         SaveGroup::TimePlayed},
    NumericBox{FieldId::Milliseconds,     "txtMilliseconds",     "Label31", kNoIndex, "mnuDefaultMilliseconds",     59,   AmmoPicture::None,         SaveGroup::TimePlayed},
    NumericBox{FieldId::MapX,             "txtMapX",             "Label46", kNoIndex, "mnuDefaultMapX",             255,  AmmoPicture::None,         SaveGroup::MapPosition},
    NumericBox{FieldId::MapY,             "txtMapY",             "Label47", kNoIndex, "mnuDefaultMapY",             255,  AmmoPicture::None,         SaveGroup::MapPosition},
};
// clang-format on

// Every plain numeric field has one box.
consteval bool EveryNumericFieldHasOneBox() {
    for (size_t i = 0; i < kNumericFieldCount; ++i) {
        int boxes = 0;
        for (const NumericBox& row : kNumericBoxes) {
            boxes += row.field == kFieldMap[i].id ? 1 : 0;
        }
        if (boxes != 1) {
            return false;
        }
    }
    return kNumericBoxes.size() == kNumericFieldCount;
}
static_assert(EveryNumericFieldHasOneBox(), "every plain numeric field has one box");

// The window's row of a plain numeric field; for a feature field, std::out_of_range,
// which in a constant expression does not compile.
constexpr const NumericBox& NumericBoxOf(FieldId field) {
    for (const NumericBox& row : kNumericBoxes) {
        if (row.field == field) {
            return row;
        }
    }
    throw std::out_of_range("no numeric box");
}
constexpr std::string_view BoxOf(FieldId field) {
    return NumericBoxOf(field).box;
}
constexpr std::string_view LabelOf(FieldId field) {
    return NumericBoxOf(field).label;
}
constexpr std::string_view DefaultEntryOf(FieldId field) {
    return NumericBoxOf(field).defaultEntry;
}

// The nineteen numeric boxes, in the order of their panels.
std::span<const NumericBox> NumericBoxes();

// The KeyPress rule of every numeric box: only the digits and Backspace reach it.
void FilterDigitKey(int& keyCode);
// The Change rule of a box with a limit: a number above the limit becomes the limit.
// An empty text, or one that is no number, is left as it is.
void ClampToLimit(ControlModel& model, Control& box, int limit);
// Shows the On picture of one ammunition kind (or none) and the Off pictures of
// the others.
void ShowAmmoIcons(ControlModel& model, AmmoPicture highlighted);

void AttachNumericFieldRules(ControlModel& model);

}  // namespace quorvane
