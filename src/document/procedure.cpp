#include "document/procedure.h"

namespace quorvane {

bool Procedure::Changed(const Control& control) const {
    auto found = state.baselines.find(&control);
    int baseline = found == state.baselines.end() ? 0 : found->second;
    return control.value != baseline;
}

void TakeBaselines(Procedure& procedure) {
    std::map<const Control*, int>& baselines = procedure.state.baselines;
    baselines.clear();
    for (const auto& control : procedure.model.Controls()) {
        if (control->kind == Kind::CheckBox || control->kind == Kind::OptionButton) {
            baselines[control.get()] = control->value;
        }
    }
    for (const auto& [control, value] : procedure.loadedAs) {
        baselines[control] = value;
    }
}

}  // namespace quorvane
