#pragma once

#include "controls/control_model.h"
#include "window/window_tables.h"

namespace quorvane::testing {

// Selects the tabs whose panels hold the control, as a user must before using it.
inline void Reveal(ControlModel& model, Control& control) {
    for (Control* c = &control; c != nullptr; c = c->container) {
        for (const TabStripRow& strip : TabStripTable()) {
            if (c->kind == Kind::PictureBox && strip.panels == c->name) {
                model.SelectTab(model.Get(strip.name), c->index);
            }
        }
    }
}

}  // namespace quorvane::testing
