/*
 * Decides whether controls differ from the baselines that TakeBaselines records, comparing values
 * for check boxes and option buttons and texts for text boxes.
 */
#include "window/procedure.h"

namespace quorvane {

bool Procedure::Changed(const Control& control) const {
    // A control without a baseline is compared with 0, so any set control counts as changed.
    int baseline = control.id < state.baselines.size() ? state.baselines[control.id] : 0;
    return control.value != baseline;
}

bool Procedure::TextChanged(const Control& control) const {
    const std::vector<std::string>& texts = state.textBaselines;
    // A box without a text baseline always counts as changed.
    return control.id >= texts.size() || control.text != texts[control.id];
}

bool Procedure::AnyChanged(std::span<const std::string_view> names) const {
    for (std::string_view name : names) {
        if (Changed(name)) {
            return true;
        }
    }
    return false;
}

int Procedure::FirstChosen(std::span<const std::string_view> names) const {
    for (size_t i = 0; i < names.size(); ++i) {
        if (model.Get(names[i]).value != 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void TakeBaselines(Procedure& procedure) {
    std::vector<int>& baselines = procedure.state.baselines;
    std::vector<std::string>& texts = procedure.state.textBaselines;
    baselines.clear();
    texts.clear();
    // Baselines are indexed by control id, so this requires each control's id to equal its
    // position in Controls().
    for (const auto& control : procedure.model.Controls()) {
        baselines.push_back(control->value);
        texts.push_back(control->text);
    }
    // Applied last, so a control that a load rule corrected keeps the file's value as its
    // baseline.
    for (const auto& [control, value] : procedure.loadedAs) {
        baselines[control->id] = value;
    }
}

}  // namespace quorvane
