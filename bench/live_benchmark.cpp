// Opening the game that RetroArch runs, against a fake RetroArch on the loopback
// that answers at once, side by side with opening the same state from a file: what
// the editor adds to RetroArch's own answering time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "document/posix_file_system.h"
#include "document/save_state_file.h"
#include "editor/editor.h"
#include "open_in_editor.h"
#include "ratio_reporter.h"
#include "support/fake_retroarch.h"
#include "support/scripted_gui.h"
#include "support/temp_folder.h"

namespace quorvane {
namespace {

// 256 KiB of patterned bytes: the size of the state written to the file.
constexpr size_t kFullSize = 0x40000;

struct Game {
    Game() {
        state = testing::PatternedBytes(kFullSize);
        // The fake RetroArch's RAM gets the same bytes that lie at kWorkRamOffset in the file's
        // state, so both opens load the same content.
        std::copy_n(state.begin() + kWorkRamOffset, server.ram.size(), server.ram.begin());
        // With no delay, the fake answers at once, so the time measured is the editor's own.
        server.toggleDelay = std::chrono::milliseconds(0);
        path = folder.File("game.zst");
        testing::WriteFile(path, state);
    }
    testing::FakeRetroArch server;
    testing::TempFolder folder;
    Bytes state;
    std::string path;
};

void OpenFromRetroArch(benchmark::State& state) {
    Game game;
    testing::ScriptedGui gui;
    gui.retroArchPort = game.server.Port();
    PosixFileSystem files;
    Editor editor(gui, files);
    for (auto _ : state) {
        // Resetting the fake to Playing under its lock, clearing its requests and answering No to
        // the save prompt are kept out of the timing; only the open itself is measured.
        state.PauseTiming();
        {
            auto lock = game.server.Lock();
            game.server.state = testing::FakeRetroArch::State::Playing;
            game.server.requests.clear();
        }
        if (editor.File().IsLoaded()) {
            gui.Answer(MessageResult::No);
        }
        state.ResumeTiming();
        editor.OpenFromRetroArch();
        state.PauseTiming();
        // The check runs with the timing paused, so it adds nothing to the result.
        if (!editor.File().IsLive()) {
            state.SkipWithError("the game did not open");
        }
        gui.messages.clear();
        gui.calls.clear();
        state.ResumeTiming();
    }
}

void OpenFromFile(benchmark::State& state) {
    Game game;
    OpenInEditorEachIteration(state, game.path);
}

// Wall time is used because the open waits on the loopback for the fake's answers, and CPU time
// would leave that wait out.
BENCHMARK(OpenFromRetroArch)->UseRealTime();
BENCHMARK(OpenFromFile)->UseRealTime();

}  // namespace
}  // namespace quorvane

int main(int argc, char** argv) {
    return quorvane::RunAndReportRatios(
        argc, argv,
        {{"open from RetroArch / open from a file", "OpenFromRetroArch", "OpenFromFile"}});
}
