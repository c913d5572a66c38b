// Opening a full-size save state into the editor, and saving it, against the floor
// of the same I/O without the editor: reading the file, and writing it back the way
// the save does (a temporary file, flushed, renamed over the original).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "document/posix_file_system.h"
#include "editor/editor.h"
#include "floor_io.h"
#include "open_in_editor.h"
#include "ratio_reporter.h"
#include "support/scripted_gui.h"
#include "support/temp_folder.h"

namespace quorvane {
namespace {

constexpr size_t kFullSize = 0x40000;

struct Fixture {
    Fixture() {
        path = folder.File("game.zst");
        testing::WriteFile(path, testing::PatternedBytes(kFullSize));
    }
    testing::TempFolder folder;
    std::string path;
};

void OpenInEditor(benchmark::State& state) {
    Fixture fixture;
    OpenInEditorEachIteration(state, fixture.path);
}

void ReadFloor(benchmark::State& state) {
    Fixture fixture;
    std::vector<uint8_t> bytes;
    for (auto _ : state) {
        int fd = ::open(fixture.path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat info {};
        ::fstat(fd, &info);
        bytes.resize(static_cast<size_t>(info.st_size));
        ssize_t got = ::read(fd, bytes.data(), bytes.size());
        ::close(fd);
        benchmark::DoNotOptimize(got);
    }
}

void SaveFromEditor(benchmark::State& state) {
    Fixture fixture;
    testing::ScriptedGui gui;
    PosixFileSystem files;
    Editor editor(gui, files);
    gui.ChooseFile(fixture.path, "game.zst");
    editor.OpenSaveState();
    Control& hours = editor.Model().Get("txtHours");
    int hour = 0;
    for (auto _ : state) {
        // A changed value each time, so that every save writes the file.
        editor.Model().SetText(hours, std::to_string(++hour % 90));
        editor.WriteSaveState(SaveMode::Quiet);
        gui.messages.clear();
        gui.calls.clear();
    }
}

void WriteFloor(benchmark::State& state) {
    Fixture fixture;
    Bytes bytes = testing::ReadFile(fixture.path);
    for (auto _ : state) {
        bytes[0x15F3] = static_cast<uint8_t>(bytes[0x15F3] + 1);
        Bytes current = ReadWhole(fixture.path);
        benchmark::DoNotOptimize(current.data());
        WriteAtomically(fixture.path, bytes);
    }
}

BENCHMARK(OpenInEditor);
BENCHMARK(ReadFloor);
BENCHMARK(SaveFromEditor);
BENCHMARK(WriteFloor);

}  // namespace
}  // namespace quorvane

int main(int argc, char** argv) {
    return quorvane::RunAndReportRatios(argc, argv,
                                        {{"open / read floor", "OpenInEditor", "ReadFloor"},
                                         {"save / write floor", "SaveFromEditor", "WriteFloor"}});
}
