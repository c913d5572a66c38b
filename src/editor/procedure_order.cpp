/*
 * Lists the steps that fill the window from a loaded save state and the steps that write it back.
 * A procedure runs each step in turn through its function pointer. Rules that cannot fail are
 * wrapped by Always so that they return true; the toggles and the numeric-field groups return
 * their own results. The two orders differ: loading reads every plain numeric field last, while
 * saving writes the numeric groups in between the flag and tile rules, in the order of the array.
 */
#include "editor/procedure_order.h"

#include <array>

#include "equipment/hud_selection.h"
#include "equipment/item_flags.h"
#include "equipment/toggles.h"
#include "progress/boss_flags.h"
#include "progress/map_flags.h"
#include "statusbar/hud_icons.h"
#include "window/numeric_io.h"

namespace quorvane {

namespace {

// Adapts a rule that returns nothing to Step's signature, so such a rule can never fail the
// procedure.
template <void (*Rule)(Procedure&)>
bool Always(Procedure& procedure) {
    Rule(procedure);
    return true;
}

// Decodes each item icon in the order of the icon table, then the missile icon.
bool DecodeHudTiles(Procedure& procedure) {
    for (const ItemIcon& icon : ItemIcons()) {
        DecodeItemIcon(procedure, icon);
    }
    DecodeMissileIcon(procedure);
    return true;
}

bool EncodeHudTiles(Procedure& procedure) {
    for (const ItemIcon& icon : ItemIcons()) {
        EncodeItemIcon(procedure, icon);
    }
    EncodeMissileIcon(procedure);
    return true;
}

// Turns a save group into a plain function, since a Step holds only a function pointer and no
// state.
template <SaveGroup Group>
bool SaveGroupFields(Procedure& procedure) {
    return SaveNumericFields(procedure, Group);
}

// clang-format off
constexpr std::array kLoadOrder = {
    Step{LoadToggle<FieldId::ReserveTankMode>},
    Step{LoadToggle<FieldId::WeaponOffWhenThroughDoors>},
    Step{LoadToggle<FieldId::MoonWalk>},
    Step{LoadToggle<FieldId::HyperBeam>},
    Step{Always<DecodeMapStations>},
    Step{Always<DecodeBeamBytes>},
    Step{Always<DecodeCollectedItems>},
    Step{Always<DecodeEquippedItems>},
    Step{Always<DecodeBossFlags>},
    Step{Always<LoadHudSelection>},
    Step{DecodeHudTiles},
    Step{Always<DecodeCurrentArea>},
    Step{Always<DecodeExploredMap>},
    Step{Always<LoadNumericFields>},
};

// Numeric fields are saved group by group, each at its own place among the other rules, rather
// than all at once as in loading.
constexpr std::array kSaveOrder = {
    Step{SaveToggle<FieldId::ReserveTankMode>},
    Step{SaveToggle<FieldId::WeaponOffWhenThroughDoors>},
    Step{SaveToggle<FieldId::MoonWalk>},
    Step{Always<EncodeCollectedCharge>},
    Step{Always<EncodeEquippedCharge>},
    Step{SaveToggle<FieldId::HyperBeam>},
    Step{Always<EncodeMapStations>},
    Step{Always<EncodeHudSelection>},
    Step{EncodeHudTiles},
    Step{Always<EncodeCurrentArea>},
    Step{Always<EncodeExploredMap>},
    Step{SaveGroupFields<SaveGroup::MapPosition>},
    Step{SaveGroupFields<SaveGroup::Ammunition>},
    Step{Always<EncodeItemAndBeamFlags>},
    Step{SaveGroupFields<SaveGroup::TimePlayed>},
    Step{Always<EncodeBossFlags>},
    Step{SaveGroupFields<SaveGroup::Timer>},
};
// clang-format on

}  // namespace

// Both return views over static arrays, so the spans stay valid for the whole run.
std::span<const Step> LoadOrder() {
    return kLoadOrder;
}
std::span<const Step> SaveOrder() {
    return kSaveOrder;
}

}  // namespace quorvane
