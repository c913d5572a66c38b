#pragma once

#include <span>

#include "window/procedure.h"

namespace quorvane {

// One step of the open or save procedure. A rule that returns false fails the
// procedure (only a text that cannot be converted does).
struct Step {
    bool (*run)(Procedure&);
};

// The feature load rules, in the order the open procedure runs them, then the
// plain numeric fields in the order they are shown.
std::span<const Step> LoadOrder();
// Every field in the order the save procedure writes it.
std::span<const Step> SaveOrder();

}  // namespace quorvane
