/*
 * Lists, for shell completion, the states of a file that needs --entry. Where opening without an
 * entry loads a state, nothing is printed. Otherwise each state's name is printed unless another
 * state shares it, followed by its path where that differs.
 */
#include "cli/state_names.h"

#include <set>
#include <string>

#include "cli/state_session.h"
#include "document/visible_text.h"

namespace quorvane {

int PrintStateNames(const std::string& path, std::ostream& out) {
    StateSession session({}, TerminalAnswers{});
    if (session.Open(path)) {
        return 0;
    }
    // A name that two states share names neither: their paths tell them apart.
    std::multiset<std::string> names;
    for (const ListRow& row : session.OfferedStates()) {
        names.insert(row.name);
    }
    for (const ListRow& row : session.OfferedStates()) {
        if (names.count(row.name) == 1) {
            out << VisibleText(row.name) << '\n';
        }
        // The path is printed even where the name was skipped as shared, so every state stays
        // reachable.
        if (!row.place.empty() && row.place != row.name) {
            out << VisibleText(row.place) << '\n';
        }
    }
    return 0;
}

}  // namespace quorvane
