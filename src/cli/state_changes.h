#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/state_session.h"
#include "cli/window_fields.h"

namespace quorvane {

// A value for a field, in the words `set` takes, that CheckValue allowed.
struct Assignment {
    const WindowField* field;
    std::string value;
};

// "quorvane-state: ABOUT: PROBLEM", with what came from a file or the system made
// visible; without ABOUT where it is empty.
void ReportProblem(std::ostream& err, std::string_view about, const std::string& problem);

// Each problem the session reported, about `about`; whether there was any.
bool ReportSessionProblems(std::ostream& err, std::string_view about, StateSession& session);

// Every field's value as the window shows it, marked where it is unrecognised, in
// the order of WindowFields().
std::vector<std::string> ShownValues(StateSession& session);

// "NAME:" and a line "  Field: old -> new" for each field whose shown value differs,
// or "NAME: nothing would change".
void PrintChanges(std::string_view name, const std::vector<std::string>& before,
                  const std::vector<std::string>& after, std::ostream& out);

// Sets the values in the open session as the window does and saves it as File > Save
// does, reporting "NAME: saved"; or, on a dry run, prints what would change
// (PrintChanges) and writes nothing. The session is closed after. False, with the
// reasons on `err`, where a value could not be set or the save failed: the state is
// then as it was.
bool ChangeState(StateSession& session, const std::string& name,
                 std::span<const Assignment> assignments, bool dryRun, std::ostream& out,
                 std::ostream& err);

}  // namespace quorvane
