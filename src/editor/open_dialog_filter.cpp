#include "editor/open_dialog_filter.h"

#include "document/state_file_kinds.h"

namespace quorvane {

std::string OpenDialogFilter() {
    std::string filter;
    for (const StateFileKind& kind : StateFileKinds()) {
        filter.append(kind.name).append(" (").append(kind.shownPatterns).append(")|");
        const char* separator = "";
        for (std::string_view pattern :
             kind.dialogPatterns.empty() ? kind.patterns : kind.dialogPatterns) {
            filter.append(separator).append(pattern);
            separator = ";";
        }
        filter += '|';
    }
    return filter + "All Files (*)|*";
}

}  // namespace quorvane
