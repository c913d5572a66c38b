#pragma once

#include <cstdint>
#include <cstdlib>

#include "editor/editor.h"
#include "editor/messages.h"
#include "support/memory_file_system.h"
#include "support/open_through_menu.h"
#include "support/scripted_gui.h"

namespace quorvane::testing {

// A headless editor with one save state in memory. One editor serves every run:
// opening a file shows it exactly as if it were the first opened, so nothing of an
// earlier run carries over, and thousands of runs a second fit.
struct FuzzEditor {
    static FuzzEditor& Open(Bytes contents) {
        static FuzzEditor fuzz;
        // An archive of several states opens its newest, so that its save is tried too.
        fuzz.gui.unqueuedRow = 0;
        fuzz.gui.messages.clear();
        fuzz.gui.calls.clear();
        fuzz.gui.lists.clear();
        fuzz.files.files[kPath] = std::move(contents);
        if (fuzz.editor.File().IsLoaded()) {
            fuzz.gui.Answer(MessageResult::No);
        }
        testing::OpenThroughMenu(fuzz.gui, fuzz.model, kPath);
        return fuzz;
    }

    const Bytes& Saved() { return files.files[kPath]; }

    // Whether the last open was refused, with its message (a warning while loading
    // has the same title), or opened nothing.
    bool OpenFailed() {
        return (!gui.messages.empty() && gui.messages.back().title == kOpenFailed.title &&
                gui.messages.back().text.starts_with(
                    "The file \"fuzz.zst\" couldn't be opened.\r")) ||
               !editor.File().IsLoaded();
    }

    static constexpr const char* kPath = "fuzz.zst";
    ScriptedGui gui;
    MemoryFileSystem files;
    Editor editor{gui, files};
    ControlModel& model = editor.Model();
};

// A finding: libFuzzer reports the crash with the input that caused it.
inline void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace quorvane::testing
