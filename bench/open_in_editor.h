#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "document/posix_file_system.h"
#include "editor/editor.h"
#include "support/scripted_gui.h"

namespace quorvane {

// File › Open of the state at `path` once an iteration, in one editor, answering No
// to saving the state opened before.
inline void OpenInEditorEachIteration(benchmark::State& state, const std::string& path) {
    testing::ScriptedGui gui;
    PosixFileSystem files;
    Editor editor(gui, files);
    for (auto _ : state) {
        if (editor.File().IsLoaded()) {
            gui.Answer(MessageResult::No);
        }
        gui.ChooseFile(path, "game.zst");
        editor.OpenSaveState();
        gui.messages.clear();
        gui.calls.clear();
    }
}

}  // namespace quorvane
