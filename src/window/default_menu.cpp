/*
 * Pairs each Default One Stat menu entry with the numeric field whose box names it, then binds
 * each entry's Click to put that field's loaded value back into its box, and Default All Stats to
 * do so for every entry in turn.
 */
#include "window/default_menu.h"

#include <string>
#include <vector>

#include "window/numeric_fields.h"
#include "window/window_tables.h"

namespace quorvane {

std::span<const DefaultEntry> DefaultEntries() {
    // The menu table gives the order; the numeric boxes' rows, the fields.
    static const std::vector<DefaultEntry> entries = [] {
        std::vector<DefaultEntry> inMenuOrder;
        for (const MenuRow& menu : MenuTable()) {
            for (const NumericBox& row : kNumericBoxes) {
                if (row.defaultEntry == menu.name) {
                    inMenuOrder.push_back({menu.name, row.field});
                }
            }
        }
        return inMenuOrder;
    }();
    return entries;
}

void RestoreLoadedValue(ControlModel& model, const LoadedValues& loaded, FieldId field) {
    // ShowValue turns the loaded value into text with the field's encoding, so the box shows the
    // same form that a load puts there.
    model.SetText(model.Get(BoxOf(field)), ShowValue(*NumericField(field).encoding, loaded[field]));
}

void AttachDefaultMenu(ControlModel& model, const LoadedValues& loaded) {
    for (const DefaultEntry& entry : DefaultEntries()) {
        FieldId field = entry.field;
        // The field is captured by value; `model` and `loaded` are held by reference and must
        // outlive the handlers, which read `loaded` at click time and so restore the values of the
        // latest load or save.
        model.Attach(entry.menu, Event::Click, [&model, &loaded, field](EventArgs&) {
            RestoreLoadedValue(model, loaded, field);
        });
    }
    model.Attach("mnuDefaultAllStats", Event::Click, [&model, &loaded](EventArgs&) {
        for (const DefaultEntry& entry : DefaultEntries()) {
            RestoreLoadedValue(model, loaded, entry.field);
        }
    });
}

}  // namespace quorvane
