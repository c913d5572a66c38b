#include "window/default_menu.h"

#include <array>
#include <string>

namespace quorvane {

namespace {

// clang-format off
constexpr std::array kDefaultEntries = {
    DefaultEntry{"mnuDefaultEnergy",           "Energy"},
    DefaultEntry{"mnuDefaultMaxEnergy",        "MaxEnergy"},
    DefaultEntry{"mnuDefaultReserveTank",      "ReserveTank"},
    DefaultEntry{"mnuDefaultMaxReserveTank",   "MaxReserveTank"},
    DefaultEntry{"mnuDefaultMissiles",         "Missiles"},
    DefaultEntry{"mnuDefaultMaxMissiles",      "MaxMissiles"},
    DefaultEntry{"mnuDefaultSuperMissiles",    "SuperMissiles"},
    DefaultEntry{"mnuDefaultMaxSuperMissiles", "MaxSuperMissiles"},
    DefaultEntry{"mnuDefaultPowerBombs",       "PowerBombs"},
    DefaultEntry{"mnuDefaultMaxPowerBombs",    "MaxPowerBombs"},
    DefaultEntry{"mnuDefaultMilliseconds",     "Milliseconds"},
    DefaultEntry{"mnuDefaultSeconds",          "Seconds"},
    DefaultEntry{"mnuDefaultMinutes",          "Minutes"},
    DefaultEntry{"mnuDefaultHours",            "Hours"},
    DefaultEntry{"mnuDefaultMillisecondsLeft", "MillisecondsLeft"},
    DefaultEntry{"mnuDefaultSecondsLeft",      "SecondsLeft"},
    DefaultEntry{"mnuDefaultMinutesLeft",      "MinutesLeft"},
    DefaultEntry{"mnuDefaultMapX",             "MapX"},
    DefaultEntry{"mnuDefaultMapY",             "MapY"},
};
// clang-format on

}  // namespace

std::span<const DefaultEntry> DefaultEntries() {
    return kDefaultEntries;
}

void RestoreLoadedValue(ControlModel& model, const LoadedValues& loaded, std::string_view field) {
    const Field& numeric = NumericField(field);
    model.SetText(model.Get(numeric.textBox), ShowValue(*numeric.encoding, loaded[field]));
}

void AttachDefaultMenu(ControlModel& model, const LoadedValues& loaded) {
    for (const DefaultEntry& entry : kDefaultEntries) {
        std::string_view field = entry.field;
        model.Attach(entry.menu, Event::Click, [&model, &loaded, field](EventArgs&) {
            RestoreLoadedValue(model, loaded, field);
        });
    }
    model.Attach("mnuDefaultAllStats", Event::Click, [&model, &loaded](EventArgs&) {
        for (const DefaultEntry& entry : kDefaultEntries) {
            RestoreLoadedValue(model, loaded, entry.field);
        }
    });
}

}  // namespace quorvane
