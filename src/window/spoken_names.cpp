/*
 * Builds the names a screen reader gives the window's controls from two tables: kGroups places
 * controls under a heading label or a tab panel, and kSpokenNames names controls that have no
 * caption or tip. FieldNameOf joins where a control stands with its own label. NamingLabel finds a
 * number box's label through kNumericBoxes. HeadingCaption, GroupCaption and PanelCaption find the
 * group's namer through GroupOf and the model, and give empty text when none is found; every
 * caption goes through OneLine so that wrapped text reads as one line.
 */
#include "window/spoken_names.h"

#include <algorithm>

#include "window/numeric_fields.h"
#include "window/window_tables.h"

namespace quorvane {

namespace {

using enum FieldId;

// clang-format off
const GroupRow kGroups[] = {
    {"picEditing", 1, {BoxOf(Missiles), BoxOf(MaxMissiles), BoxOf(SuperMissiles), BoxOf(MaxSuperMissiles), BoxOf(PowerBombs), BoxOf(MaxPowerBombs)}},
    {"picEditing", 2, {BoxOf(Energy), BoxOf(MaxEnergy), BoxOf(ReserveTank), BoxOf(MaxReserveTank)}},
    {"Label7", kNoIndex, {"chkHaveGrapple", "chkHaveXRay"}},
    {"Label8", kNoIndex, {"optNoWeaponOn", "optMissilesOn", "optSuperMissilesOn", "optPowerBombsOn", "optGrappleBeamOn", "optScannerOn"}},
    {"Label24", kNoIndex, {BoxOf(MinutesLeft), BoxOf(SecondsLeft), BoxOf(MillisecondsLeft)}},
    {"Label30", kNoIndex, {BoxOf(Hours), BoxOf(Minutes), BoxOf(Seconds), BoxOf(Milliseconds)}},
    {"Label37", kNoIndex, {"chkSeeCrateria", "chkSeeBrinstar", "chkSeeNorfair", "chkSeeWreckedShip", "chkSeeMaridia"}},
    {"Label44", kNoIndex, {"chkSeeCurrentMap"}},
    {"Label45", kNoIndex, {"optCrateriaOnMap", "optBrinstarOnMap", "optNorfairOnMap", "optWreckedShipOnMap", "optMaridiaOnMap", "optTourainOnMap", BoxOf(MapX), BoxOf(MapY)}},
    {"picEditing", 7, {"chkReserveTankOn", "chkWeaponOffWhenThroughDoors", "chkMoonWalk"}},
    {"Label9", kNoIndex, {"chkChargeHave", "chkIceHave", "chkWaveHave", "chkSpazerHave", "chkPlasmaHave"}},
    {"Label10", kNoIndex, {"chkChargeOn", "chkIceOn", "chkWaveOn", "chkSpazerOn", "chkPlasmaOn"}},
    {"Label11", kNoIndex, {"chkHyperBeam"}},
    {"Label16", kNoIndex, {"chkVariaSuitHave", "chkGravitySuitHave", "chkMorphingBallHave", "chkBombHave", "chkSpringBallHave", "chkScrewAttackHave", "chkHighJumpBootsHave", "chkSpaceJumpHave", "chkSpeedBoosterHave"}},
    {"Label17", kNoIndex, {"chkVariaSuitOn", "chkGravitySuitOn", "chkMorphingBallOn", "chkBombOn", "chkSpringBallOn", "chkScrewAttackOn", "chkHighJumpBootsOn", "chkSpaceJumpOn", "chkSpeedBoosterOn"}},
    {"Label18", kNoIndex, {"chkKillChozoStatue1"}},
    {"Label19", kNoIndex, {"chkKillSporeBoss", "chkKillKraid"}},
    {"Label20", kNoIndex, {"chkKillCrocmire", "chkKillChozoStatue2", "chkKillRidley"}},
    {"Label21", kNoIndex, {"chkKillBotwoon", "chkKillDraygon"}},
    {"Label22", kNoIndex, {"chkKillPhantoon"}},
    {"Label23", kNoIndex, {"chkKillMotherBrain"}},
    {"Label42", kNoIndex, {"Frame5", "chkMissileShow", "chkMissileShowOn"}},
    {"Label38", kNoIndex, {"Frame1", "optSuperMissilePicNone", "optSuperMissilePicSuperMissile", "optSuperMissilePicPowerBomb", "optSuperMissilePicGrapple", "optSuperMissilePicXRay", "chkSuperMissileShowOn"}},
    {"Label39", kNoIndex, {"Frame2", "optPowerBombPicNone", "optPowerBombPicSuperMissile", "optPowerBombPicPowerBomb", "optPowerBombPicGrapple", "optPowerBombPicXRay", "chkPowerBombShowOn"}},
    {"Label40", kNoIndex, {"Frame3", "optGrapplePicNone", "optGrapplePicSuperMissile", "optGrapplePicPowerBomb", "optGrapplePicGrapple", "optGrapplePicXRay", "chkGrappleShowOn"}},
    {"Label41", kNoIndex, {"Frame4", "optXRayPicNone", "optXRayPicSuperMissile", "optXRayPicPowerBomb", "optXRayPicGrapple", "optXRayPicXRay", "chkXRayShowOn"}},
};

// SpokenName gives names only to controls listed here. The two reserve-tank images have empty tips
// in the picture table and are named here.
constexpr SpokenNameRow kSpokenNames[] = {
    {"tstMain", "Left tab strip"},
    {"tstGroup2", "Right tab strip"},
    {"imgAutoOff", "Reserve Tank AUTO Off"},
    {"imgAutoOn", "Reserve Tank AUTO On"},
};
// clang-format on

const GroupRow* GroupOf(const Control& control) {
    // Group members are listed by name alone, so a control that belongs to an indexed array is
    // placed in no group.
    if (control.index != kNoIndex) {
        return nullptr;
    }
    for (const GroupRow& group : kGroups) {
        // The first group that lists the name wins, so a name listed in two groups takes the
        // earlier one.
        if (std::ranges::find(group.members, control.name) != group.members.end()) {
            return &group;
        }
    }
    return nullptr;
}

// The heading label or panel that names the control's group, or null.
const Control* GroupNamer(ControlModel& model, const Control& control) {
    const GroupRow* group = GroupOf(control);
    // A null from Find is passed on, and the callers treat it as no group.
    return group != nullptr ? model.Find(group->namedBy, group->index) : nullptr;
}

}  // namespace

std::span<const GroupRow> GroupTable() {
    return kGroups;
}
std::span<const SpokenNameRow> SpokenNameTable() {
    return kSpokenNames;
}

Control* NamingLabel(ControlModel& model, const Control& control) {
    if (control.kind != Kind::TextBox) {
        return nullptr;
    }
    for (const NumericBox& row : kNumericBoxes) {
        if (row.box == control.name) {
            // The label may belong to an indexed array, hence its labelIndex; a null from Find
            // passes through.
            return model.Find(row.label, row.labelIndex);
        }
    }
    return nullptr;
}

std::string HeadingCaption(ControlModel& model, const Control& control) {
    const Control* namedBy = GroupNamer(model, control);
    // A group named by a panel has no heading, so this gives empty text and GroupCaption falls
    // back to the panel's tab.
    return namedBy != nullptr && namedBy->kind != Kind::PictureBox ? OneLine(namedBy->caption)
                                                                   : std::string();
}

std::string GroupCaption(ControlModel& model, const Control& control) {
    const Control* namedBy = GroupNamer(model, control);
    if (namedBy == nullptr) {
        return {};
    }
    if (namedBy->kind != Kind::PictureBox) {
        // HeadingCaption looks up the namer again and returns its caption as one line.
        return HeadingCaption(model, control);
    }
    return PanelCaption(model, *namedBy);
}

std::string PanelCaption(ControlModel& model, const Control& control) {
    const Control* panel = &control;
    // The walk starts at the control itself, so a panel passed in is its own panel. A frame is
    // passed through: Frame1 leads on to picGroup2 4.
    while (panel != nullptr && panel->kind != Kind::PictureBox) {
        panel = panel->container;
    }
    const Control* tabs = panel != nullptr ? StripOfPanel(model, *panel) : nullptr;
    // Panel indexes count from 1, so picEditing 3 gives tstMain's third tab, "Weapons". An index
    // outside the strip's tabs gives empty text.
    if (tabs != nullptr && panel->index >= 1 &&
        panel->index <= static_cast<int>(tabs->tabs.size())) {
        return tabs->tabs[static_cast<size_t>(panel->index - 1)];
    }
    return {};
}

std::string OneLine(std::string_view text) {
    std::string single;
    for (char c : text) {
        // Nothing is added while the result is empty, so leading blanks vanish, and each run of
        // blanks becomes one space: "See Current Map in            Yellow" gives "See Current Map
        // in Yellow".
        const bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t';
        if (!blank) {
            single += c;
        } else if (!single.empty() && single.back() != ' ') {
            single += ' ';
        }
    }
    // Runs are already collapsed, so at most one trailing space is left to remove.
    while (!single.empty() && single.back() == ' ') {
        single.pop_back();
    }
    return single;
}

std::string FieldName::Full() const {
    // For example, "Beams Have > Charge".
    return standsUnder + std::string(kNameSeparator) + label;
}

FieldName FieldNameOf(ControlModel& model, const Control& control) {
    switch (control.kind) {
        case Kind::TextBox: {
            const Control* label = NamingLabel(model, control);
            return {GroupCaption(model, control),
                    label != nullptr ? OneLine(label->caption) : std::string()};
        }
        case Kind::CheckBox:
            // chkChargeOn gives "Beams On" and "Charge". chkMoonWalk, whose group is named by its
            // panel, gives "Others" and "Moon Walk".
            return {GroupCaption(model, control), OneLine(control.caption)};
        case Kind::OptionButton:
            // An option button stands for its whole group. optMissilesOn gives "Weapons" and
            // "Weapon On", and optSuperMissilePicNone, inside Frame1, gives "Pictures" and "Super
            // Missile".
            return {PanelCaption(model, control), HeadingCaption(model, control)};
        default:
            // Labels, frames, pictures and all other kinds get a name with both parts empty.
            return {};
    }
}

std::string_view SpokenName(const Control& control) {
    for (const SpokenNameRow& row : kSpokenNames) {
        if (row.control == control.name) {
            // A linear lookup by the control's name; the control's index is not compared.
            return row.name;
        }
    }
    return {};
}

}  // namespace quorvane
