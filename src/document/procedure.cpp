/*
 * Keeps one baseline value per control, taken from the controls' current values with loadedAs
 * values taking precedence; a control counts as changed when its value differs from its baseline.
 */
#include "document/procedure.h"

namespace quorvane {

bool Procedure::Changed(const Control& control) const {
    // An id past the end of the baselines compares against 0.
    int baseline = control.id < state.baselines.size() ? state.baselines[control.id] : 0;
    return control.value != baseline;
}

void TakeBaselines(Procedure& procedure) {
    std::vector<int>& baselines = procedure.state.baselines;
    baselines.clear();
    for (const auto& control : procedure.model.Controls()) {
        baselines.push_back(control->value);
    }
    for (const auto& [control, value] : procedure.loadedAs) {
        baselines[control->id] = value;
    }
}

}  // namespace quorvane
