#include "editor/procedure_order.h"

#include <array>
#include <initializer_list>

#include "equipment/hud_selection.h"
#include "equipment/item_flags.h"
#include "equipment/toggles.h"
#include "progress/boss_flags.h"
#include "progress/map_flags.h"
#include "statusbar/hud_icons.h"
#include "window/numeric_io.h"

namespace quorvane {

namespace {

template <void (*Rule)(Procedure&)>
bool Always(Procedure& procedure) {
    Rule(procedure);
    return true;
}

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

bool LoadAllNumericFields(Procedure& procedure) {
    for (std::string_view field :
         {"MapX", "MapY", "Energy", "MaxEnergy", "Missiles", "MaxMissiles", "SuperMissiles",
          "MaxSuperMissiles", "PowerBombs", "MaxPowerBombs", "ReserveTank", "MaxReserveTank",
          "Milliseconds", "Seconds", "Minutes", "Hours", "MillisecondsLeft", "SecondsLeft",
          "MinutesLeft"}) {
        LoadNumericField(procedure, field);
    }
    return true;
}

bool SaveMapPosition(Procedure& procedure) {
    return SaveNumericFields(procedure, {"MapX", "MapY"});
}

bool SaveAmmunition(Procedure& procedure) {
    return SaveNumericFields(procedure, {"Energy", "MaxEnergy", "Missiles", "MaxMissiles",
                                         "SuperMissiles", "MaxSuperMissiles", "PowerBombs",
                                         "MaxPowerBombs", "ReserveTank", "MaxReserveTank"});
}

bool SaveTimePlayed(Procedure& procedure) {
    return SaveNumericFields(procedure, {"Milliseconds", "Seconds", "Minutes", "Hours"});
}

bool SaveTimer(Procedure& procedure) {
    return SaveNumericFields(procedure, {"MillisecondsLeft", "SecondsLeft", "MinutesLeft"});
}

// clang-format off
constexpr std::array kLoadOrder = {
    Step{"ReserveTankMode",           [](Procedure& p) { DecodeToggle(p, "chkReserveTankOn"); return true; }},
    Step{"WeaponOffWhenThroughDoors", [](Procedure& p) { DecodeToggle(p, "chkWeaponOffWhenThroughDoors"); return true; }},
    Step{"MoonWalk",                  [](Procedure& p) { DecodeToggle(p, "chkMoonWalk"); return true; }},
    Step{"HyperBeam",                 [](Procedure& p) { DecodeToggle(p, "chkHyperBeam"); return true; }},
    Step{"MapStationFlags",           Always<DecodeMapStations>},
    Step{"CollectedBeams",            Always<DecodeBeamBytes>},
    Step{"CollectedItems",            Always<DecodeCollectedItems>},
    Step{"EquippedItems",             Always<DecodeEquippedItems>},
    Step{"BossFlags",                 Always<DecodeBossFlags>},
    Step{"HudSelection",              Always<LoadHudSelection>},
    Step{"HudTiles",                  DecodeHudTiles},
    Step{"CurrentArea",               Always<DecodeCurrentArea>},
    Step{"CurrentMapExplored",        Always<DecodeExploredMap>},
    Step{"NumericFields",             LoadAllNumericFields},
};

constexpr std::array kSaveOrder = {
    Step{"ReserveTankMode",           [](Procedure& p) { EncodeToggle(p, "chkReserveTankOn"); return true; }},
    Step{"WeaponOffWhenThroughDoors", [](Procedure& p) { EncodeToggle(p, "chkWeaponOffWhenThroughDoors"); return true; }},
    Step{"MoonWalk",                  [](Procedure& p) { EncodeToggle(p, "chkMoonWalk"); return true; }},
    Step{"CollectedBeams",            Always<EncodeCollectedCharge>},
    Step{"EquippedBeams",             Always<EncodeEquippedCharge>},
    Step{"HyperBeam",                 [](Procedure& p) { EncodeToggle(p, "chkHyperBeam"); return true; }},
    Step{"MapStationFlags",           Always<EncodeMapStations>},
    Step{"HudSelection",              Always<EncodeHudSelection>},
    Step{"HudTiles",                  EncodeHudTiles},
    Step{"CurrentArea",               Always<EncodeCurrentArea>},
    Step{"CurrentMapExplored",        Always<EncodeExploredMap>},
    Step{"MapPosition",               SaveMapPosition},
    Step{"Ammunition",                SaveAmmunition},
    Step{"FlagBytes",                 Always<EncodeItemAndBeamFlags>},
    Step{"TimePlayed",                SaveTimePlayed},
    Step{"BossFlags",                 Always<EncodeBossFlags>},
    Step{"Timer",                     SaveTimer},
};
// clang-format on

}  // namespace

std::span<const Step> LoadOrder() {
    return kLoadOrder;
}
std::span<const Step> SaveOrder() {
    return kSaveOrder;
}

}  // namespace quorvane
