#pragma once

#include <string>
#include <vector>

#include "controls/control_model.h"
#include "document/save_state_file.h"

namespace quorvane {

// The notes on the controls that cannot show what the loaded file holds behind them
// (Control::unshownNote): set after each load and save, from what the file holds then.
// A note goes while the user's edits have the box, or any option of the group, set
// otherwise than the load left it, for a save then writes what the window shows, and
// comes back if the user sets them as they were; a flag byte's note stays, as a save
// keeps the bits that no box stands for.
class UnshownMarks {
  public:
    explicit UnshownMarks(ControlModel& model) : m_model(model) {}

    // Notes every control that cannot show what `file` holds, in place of the notes
    // before; the controls hold what the load or save left in them.
    void Mark(const SaveStateFile& file);
    // Takes every note away.
    void Clear();
    // To be heard of every change of `changed`: puts its note away or back.
    void Follow(const Control* changed);

  private:
    // A control noted, with the controls whose edits decide whether it keeps its note
    // and what they held when it was noted.
    struct Unit {
        Control* noted;
        std::string note;
        std::vector<const Control*> members;
        std::vector<std::pair<int, std::string>> asNoted;
    };

    std::vector<const Control*> MembersOf(const Control& noted) const;

    ControlModel& m_model;
    std::vector<Unit> m_units;
};

}  // namespace quorvane
