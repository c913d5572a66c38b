#include "editor/unshown_marks.h"

#include <algorithm>

#include "editor/unshown_values.h"

namespace quorvane {

namespace {

// "This byte holds 0x5A, which the window cannot show; saving leaves it as it is
// unless you change it here.", as a save of that control truly does: a number box
// writes what it shows, a flag byte keeps the bits that no box shows, anything else
// is written only once the user changes it.
std::string NoteOf(const Control& control, const UnshownBytes& unshown) {
    const bool one = unshown.form == HeldAs::Byte;
    std::string note = one ? "This byte holds " : "These bytes hold ";
    note += HeldText(unshown) + ", which the window cannot show; ";
    if (control.kind == Kind::TextBox) {
        return note + "saving writes the value that the box shows instead.";
    }
    if (unshown.keptThroughEdits) {
        return note + "saving leaves the bits that no box shows as they are.";
    }
    return note + (one ? "saving leaves it as it is unless you change it here."
                       : "saving leaves them as they are unless you change them here.");
}

std::vector<std::pair<int, std::string>> Held(const std::vector<const Control*>& members) {
    std::vector<std::pair<int, std::string>> held;
    for (const Control* member : members) {
        held.emplace_back(member->value, member->text);
    }
    return held;
}

}  // namespace

void UnshownMarks::Mark(const SaveStateFile& file) {
    Clear();
    for (const UnshownBytes& unshown : UnshownValues(file)) {
        Control* noted = m_model.Find(unshown.control);
        if (noted == nullptr) {
            continue;
        }
        Unit unit{noted, NoteOf(*noted, unshown), {}, {}};
        if (!unshown.keptThroughEdits) {
            unit.members = MembersOf(*noted);
            unit.asNoted = Held(unit.members);
        }
        m_units.push_back(std::move(unit));
    }
    for (Unit& unit : m_units) {
        m_model.SetUnshownNote(*unit.noted, unit.note);
    }
}

void UnshownMarks::Clear() {
    std::vector<Unit> units = std::move(m_units);
    m_units.clear();
    for (Unit& unit : units) {
        m_model.SetUnshownNote(*unit.noted, {});
    }
}

void UnshownMarks::Follow(const Control* changed) {
    for (Unit& unit : m_units) {
        if (std::find(unit.members.begin(), unit.members.end(), changed) == unit.members.end()) {
            continue;
        }
        const bool asNoted = Held(unit.members) == unit.asNoted;
        m_model.SetUnshownNote(*unit.noted, asNoted ? unit.note : std::string());
    }
}

// An option button's group is the option buttons of its container.
std::vector<const Control*> UnshownMarks::MembersOf(const Control& noted) const {
    if (noted.kind != Kind::OptionButton) {
        return {&noted};
    }
    std::vector<const Control*> members;
    for (const auto& control : m_model.Controls()) {
        if (control->kind == Kind::OptionButton && control->container == noted.container) {
            members.push_back(control.get());
        }
    }
    return members;
}

}  // namespace quorvane
