#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "controls/control_model.h"
#include "window/document_state.h"
#include "window/gui_services.h"

namespace quorvane {

// What a load or save rule works with while the open or save procedure runs: the
// controls, the document's state and the open file.
struct Procedure {
    ControlModel& model;
    DocumentState& state;
    GuiServices& gui;

    SaveStateFile& File() { return state.file; }
    Control& Get(std::string_view name, int index = kNoIndex) { return model.Get(name, index); }

    // Whether a check box or option button differs from its value after the last
    // successful load or save.
    bool Changed(const Control& control) const;
    bool Changed(std::string_view name) const { return Changed(model.Get(name)); }
    bool AnyChanged(std::span<const std::string_view> names) const;
    // Whether a text box's text differs from its text after the last successful
    // load or save.
    bool TextChanged(const Control& control) const;
    // The position of the first named control that is checked or chosen, or -1.
    int FirstChosen(std::span<const std::string_view> names) const;

    // Controls that a load rule set otherwise than the file holds them: their
    // baseline is the file's state, so that the next save writes the correction.
    std::vector<std::pair<const Control*, int>> loadedAs;

    // The values a save wrote into the plain numeric fields.
    LoadedValues written;
    // The plain numeric field whose text could not be converted, when one failed
    // the save.
    std::optional<FieldId> unconvertedField;

    // Save rules decide and write into the file's bytes; what they change in the
    // window waits here until the bytes are safely on disk.
    std::vector<std::function<void()>> afterSave;
};

// Records the current value of every control as its baseline, and the procedure's
// loadedAs values over them.
void TakeBaselines(Procedure& procedure);

}  // namespace quorvane
