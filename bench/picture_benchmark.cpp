// Opening the bsnes program's .bst as the window opens a file, alone and followed by
// decoding the picture it keeps: the picture is decoded only when asked for, so the
// open alone must cost what it cost before pictures were read.
#include <benchmark/benchmark.h>

#include <string>

#include "document/posix_file_system.h"
#include "document/save_state_file.h"

namespace quorvane {
namespace {

const std::string kState = QUORVANE_EMULATOR_FIXTURES "/bsnes-program-slot1.bst";

void OpenBst(benchmark::State& state, bool picture) {
    PosixFileSystem files;
    SaveStateFile file(files);
    for (auto _ : state) {
        if (!file.Open(kState).ok) {
            state.SkipWithError("the state did not open");
            return;
        }
        file.CloseAsOnDisk();
        if (picture) {
            const PictureFinding finding = file.Picture();
            benchmark::DoNotOptimize(finding.picture.pixels.data());
        }
    }
}

void OpenOnly(benchmark::State& state) {
    OpenBst(state, false);
}
void OpenWithPicture(benchmark::State& state) {
    OpenBst(state, true);
}
BENCHMARK(OpenOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(OpenWithPicture)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorvane

BENCHMARK_MAIN();
