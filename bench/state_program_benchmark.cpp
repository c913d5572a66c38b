// The terminal's program showing a compressed state, against the floor of the same
// file through `gzip -dc` plus the program's own start (`quorvane-state --help`):
// whole processes, started and waited for as a script starts them.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "ratio_reporter.h"
#include "support/state_containers.h"
#include "support/temp_folder.h"

extern char** environ;

namespace quorvane {
namespace {

Bytes Ram() {
    return testing::PatternedBytes(testing::kRamSize);
}

// A state to show, and the gzip file of the floor: the state itself where it is one,
// else a gzip of the same bytes that the state holds compressed.
struct Compressed {
    Bytes state;
    Bytes gzip;
};

Compressed Snes9xGzip() {
    const Bytes file = testing::Gzip(testing::FreezeFile(Ram()));
    return {file, file};
}
Compressed MednafenGzip() {
    const Bytes file = testing::MednafenGzip(testing::MednafenState(Ram()));
    return {file, file};
}
Compressed RetroArchRzip() {
    const Bytes content = testing::RastateAround(testing::FreezeFile(Ram()));
    return {testing::Rzip(content, 0x20000), testing::Gzip(content)};
}

double ChildrenProcessorSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs the program with its output to /dev/null; false unless it exits with 0.
bool Run(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return spawned == 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

void Report(benchmark::State& state, double processor) {
    state.counters["child_cpu_ms"] = benchmark::Counter(
        processor * 1e3 / static_cast<double>(state.iterations()), benchmark::Counter::kDefaults);
}

void Show(benchmark::State& state, Compressed (*make)()) {
    testing::TempFolder folder;
    const std::string path = folder.File("quest.state");
    testing::WriteFile(path, make().state);
    const double before = ChildrenProcessorSeconds();
    for (auto _ : state) {
        if (!Run({QUORVANE_STATE_PROGRAM, "show", path})) {
            state.SkipWithError("quorvane-state show failed");
            break;
        }
    }
    Report(state, ChildrenProcessorSeconds() - before);
}

void GzipAndStart(benchmark::State& state, Compressed (*make)()) {
    testing::TempFolder folder;
    const std::string path = folder.File("quest.gz");
    testing::WriteFile(path, make().gzip);
    const double before = ChildrenProcessorSeconds();
    for (auto _ : state) {
        if (!Run({"gzip", "-dc", path}) || !Run({QUORVANE_STATE_PROGRAM, "--help"})) {
            state.SkipWithError("gzip -dc or quorvane-state --help failed");
            break;
        }
    }
    Report(state, ChildrenProcessorSeconds() - before);
}

// Shown side by side, each state's pair one after the other.
BENCHMARK_CAPTURE(Show, Snes9xGzip, Snes9xGzip)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(GzipAndStart, Snes9xGzip, Snes9xGzip)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(Show, MednafenGzip, MednafenGzip)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(GzipAndStart, MednafenGzip, MednafenGzip)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(Show, RetroArchRzip, RetroArchRzip)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(GzipAndStart, RetroArchRzip, RetroArchRzip)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace quorvane

int main(int argc, char** argv) {
    return quorvane::RunAndReportRatios(
        argc, argv,
        {{"Snes9x gzip: show / (gzip -dc + start)", "Show/Snes9xGzip", "GzipAndStart/Snes9xGzip"},
         {"mednafen gzip: show / (gzip -dc + start)", "Show/MednafenGzip",
          "GzipAndStart/MednafenGzip"},
         {"RetroArch RZIP: show / (gzip -dc of its bytes + start)", "Show/RetroArchRzip",
          "GzipAndStart/RetroArchRzip"}});
}
