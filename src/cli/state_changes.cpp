#include "cli/state_changes.h"

#include "document/visible_text.h"

namespace quorvane {

void ReportProblem(std::ostream& err, std::string_view about, const std::string& problem) {
    err << "quorvane-state: ";
    if (!about.empty()) {
        err << VisibleText(about) << ": ";
    }
    err << problem << '\n';
}

bool ReportSessionProblems(std::ostream& err, std::string_view about, StateSession& session) {
    const std::vector<std::string> problems = session.Problems();
    for (const std::string& problem : problems) {
        ReportProblem(err, about, problem);
    }
    return !problems.empty();
}

std::vector<std::string> ShownValues(StateSession& session) {
    std::vector<std::string> shown;
    for (const WindowField& field : WindowFields()) {
        shown.push_back(session.Shown(field));
    }
    return shown;
}

void PrintChanges(std::string_view name, const std::vector<std::string>& before,
                  const std::vector<std::string>& after, std::ostream& out) {
    std::string lines;
    size_t i = 0;
    for (const WindowField& field : WindowFields()) {
        if (before.at(i) != after.at(i)) {
            lines += "  " + field.name + ": " + before[i] + " -> " + after[i] + "\n";
        }
        ++i;
    }
    out << VisibleText(name) << (lines.empty() ? ": nothing would change\n" : ":\n") << lines;
}

bool ChangeState(StateSession& session, const std::string& name,
                 std::span<const Assignment> assignments, bool dryRun, std::ostream& out,
                 std::ostream& err) {
    // What is saved, named by the file and, in an archive, the state's place there.
    const std::string changed =
        session.StatePath().empty() ? name : name + " (" + session.StatePath() + ")";
    std::vector<std::string> before;
    std::vector<std::string> values;
    if (dryRun) {
        before = ShownValues(session);
        for (const WindowField& field : WindowFields()) {
            values.push_back(session.Value(field));
        }
    }
    for (const Assignment& assignment : assignments) {
        if (!session.Set(*assignment.field, assignment.value)) {
            session.Close();
            ReportSessionProblems(err, name, session);
            ReportProblem(err, name, "not saved");
            return false;
        }
    }
    if (dryRun) {
        // A value set anew is a value the window recognises; the unrecognised bytes
        // of one that stays stay too.
        std::vector<std::string> after = before;
        size_t i = 0;
        for (const WindowField& field : WindowFields()) {
            if (std::string value = session.Value(field); value != values[i]) {
                after[i] = std::move(value);
            }
            ++i;
        }
        // Exit asks whether to save the changes, and the terminal answers No.
        session.Close();
        PrintChanges(changed, before, after, out);
        return true;
    }
    const bool saved = session.Save();
    // As File > Exit after the save: the game that the session paused runs again.
    session.Close();
    if (!saved) {
        ReportSessionProblems(err, name, session);
        return false;
    }
    out << VisibleText(changed) << ": saved\n";
    return true;
}

}  // namespace quorvane
