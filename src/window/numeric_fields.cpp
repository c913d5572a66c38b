/*
 * Sets the rules of the nineteen numeric boxes from kNumericBoxes: every box lets through only
 * digits and Backspace, a box with a nonzero limit clamps its number on Change, and a box tied to
 * an ammunition kind lights that kind's On picture while it has the focus and shows every Off
 * picture once it loses it.
 */
#include "window/numeric_fields.h"

#include <array>
#include <string>

#include "document/encodings.h"

namespace quorvane {

namespace {

using enum AmmoPicture;

// clang-format off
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
    // Zeroing the code drops the key, so a minus sign, a point or a space is refused like a
    // letter.
    if ((keyCode < '0' || keyCode > '9') && keyCode != kBackspace) {
        keyCode = 0;
    }
}

void ClampToLimit(ControlModel& model, Control& box, int limit) {
    // An empty box stays empty rather than becoming 0.
    if (box.text.empty()) {
        return;
    }
    // A pasted text that is no number reads as 0 and stays as it is.
    if (DecimalReading(box.text) > limit) {
        // Example: limit 59 and text 75 give 59; setting the text runs Change again, which finds
        // 59 within the limit and stops.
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
