#include "window/numeric_fields.h"

#include <array>
#include <string>

#include "document/encodings.h"

namespace quorvane {

namespace {

using enum AmmoPicture;

// clang-format off
constexpr std::array kNumericBoxes = {
    NumericBox{"txtMissiles",         "Missiles",         0,    Missile},
    NumericBox{"txtMaxMissiles",      "MaxMissiles",      0,    Missile},
    NumericBox{"txtSuperMissiles",    "SuperMissiles",    0,    SuperMissile},
    NumericBox{"txtMaxSuperMissiles", "MaxSuperMissiles", 0,    SuperMissile},
    NumericBox{"txtPowerBombs",       "PowerBombs",       0,    PowerBomb},
    NumericBox{"txtMaxPowerBombs",    "MaxPowerBombs",    0,    PowerBomb},
    NumericBox{"txtEnergy",           "Energy",           1499, None},
    NumericBox{"txtMaxEnergy",        "MaxEnergy",        1499, None},
    NumericBox{"txtReserveTank",      "ReserveTank",      400,  None},
    NumericBox{"txtMaxReserveTank",   "MaxReserveTank",   400,  None},
    NumericBox{"txtMinutesLeft",      "MinutesLeft",      0,    None},
    NumericBox{"txtSecondsLeft",      "SecondsLeft",      0,    None},
    NumericBox{"txtMilliSecondsLeft", "MillisecondsLeft", 0,    None},
    NumericBox{"txtHours",            "Hours",            0,    None},
    NumericBox{"txtMinutes",          "Minutes",          59,   None},
    NumericBox{"txtSeconds",          "Seconds",          59,   None},
    NumericBox{"txtMilliseconds",     "Milliseconds",     59,   None},
    NumericBox{"txtMapX",             "MapX",             255,  None},
    NumericBox{"txtMapY",             "MapY",             255,  None},
};

// The On and Off picture of each ammunition kind.
struct AmmoPictures {
    AmmoPicture kind;
    std::string_view on;
    std::string_view off;
};
constexpr std::array kAmmoPictures = {
    AmmoPictures{Missile,      "imgMissileOn",      "imgMissileOff"},
    AmmoPictures{SuperMissile, "imgSuperMissileOn", "imgSuperMissileOff"},
    AmmoPictures{PowerBomb,    "imgPowerBombOn",    "imgPowerBombOff"},
};
// clang-format on

}  // namespace

std::span<const NumericBox> NumericBoxes() {
    return kNumericBoxes;
}

void FilterDigitKey(int& keyCode) {
    if ((keyCode < '0' || keyCode > '9') && keyCode != kBackspace) {
        keyCode = 0;
    }
}

void ClampToLimit(ControlModel& model, Control& box, int limit) {
    if (box.text.empty()) {
        return;
    }
    // A pasted text that is no number reads as 0 and stays as it is.
    if (DecimalReading(box.text) > limit) {
        model.SetText(box, std::to_string(limit));
    }
}

void ShowAmmoIcons(ControlModel& model, AmmoPicture highlighted) {
    // The three On pictures first, then the three Off pictures.
    for (const AmmoPictures& pictures : kAmmoPictures) {
        model.SetVisible(model.Get(pictures.on), pictures.kind == highlighted);
    }
    for (const AmmoPictures& pictures : kAmmoPictures) {
        model.SetVisible(model.Get(pictures.off), pictures.kind != highlighted);
    }
}

void AttachNumericFieldRules(ControlModel& model) {
    for (const NumericBox& row : kNumericBoxes) {
        Control& box = model.Get(row.box);
        model.Attach(box, Event::KeyPress, [](EventArgs& args) { FilterDigitKey(args.keyCode); });
        if (row.limit > 0) {
            int limit = row.limit;
            model.Attach(box, Event::Change, [&model, limit](EventArgs& args) {
                ClampToLimit(model, args.control, limit);
            });
        }
        if (row.picture != None) {
            AmmoPicture picture = row.picture;
            model.Attach(box, Event::GotFocus,
                         [&model, picture](EventArgs&) { ShowAmmoIcons(model, picture); });
            model.Attach(box, Event::LostFocus,
                         [&model](EventArgs&) { ShowAmmoIcons(model, None); });
        }
    }
}

}  // namespace quorvane
