#include "editor/open_dialog_filter.h"

#include "document/state_file_kinds.h"

namespace quorvane {

namespace {

std::string PatternsOf(const StateFileKind& kind) {
    std::string patterns;
    for (std::string_view pattern :
         kind.dialogPatterns.empty() ? kind.patterns : kind.dialogPatterns) {
        patterns.append(patterns.empty() ? "" : ";").append(pattern);
    }
    return patterns;
}

}  // namespace

std::string OpenDialogFilter() {
    // A player's folder holds one emulator's states, whichever it is: the dialog
    // starts on every kind at once.
    std::string every;
    std::string each;
    for (const StateFileKind& kind : StateFileKinds()) {
        const std::string patterns = PatternsOf(kind);
        every.append(every.empty() ? "" : ";").append(patterns);
        each.append(kind.name).append(" (").append(kind.shownPatterns).append(")|");
        each.append(patterns).append("|");
    }
    return "All save states|" + every + "|" + each + "All Files (*)|*";
}

}  // namespace quorvane
