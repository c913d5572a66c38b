// Opening a save state of each emulator in the editor and saving an edit, against
// the floor of the same work done with zlib and I/O alone: read the file, inflate
// it, change a byte, deflate it in the same layers and write it back as the save
// does (a temporary file, flushed, renamed over the original).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "document/posix_file_system.h"
#include "document/system_calls.h"
#include "editor/editor.h"
#include "floor_io.h"
#include "ratio_reporter.h"
#include "support/scripted_gui.h"
#include "support/state_archives.h"
#include "support/state_containers.h"

namespace quorvane {
namespace {

constexpr uint32_t kRzipChunk = 0x20000;

Bytes Ram() {
    return testing::PatternedBytes(testing::kRamSize);
}

struct Fixture {
    explicit Fixture(const Bytes& contents) {
        path = folder.File("quest.state");
        testing::WriteFile(path, contents);
    }
    testing::TempFolder folder;
    std::string path;
};

// `chooses`: the file holds several states, and the user opens the newest.
void OpenAndSave(benchmark::State& state, const Bytes& contents, bool chooses) {
    Fixture fixture(contents);
    testing::ScriptedGui gui;
    PosixFileSystem files;
    Editor editor(gui, files);
    int hour = 0;
    for (auto _ : state) {
        if (editor.File().IsLoaded()) {
            gui.Answer(MessageResult::No);
        }
        gui.ChooseFile(fixture.path, "quest.state");
        if (chooses) {
            gui.ChooseRow(0);
        }
        editor.OpenSaveState();
        // A changed value each time, so that every save writes the file.
        editor.Model().SetText(editor.Model().Get("txtHours"), std::to_string(++hour % 90));
        editor.WriteSaveState(SaveMode::Quiet);
        gui.messages.clear();
        gui.calls.clear();
        gui.lists.clear();
    }
}

void EditorOpenAndSave(benchmark::State& state, const Bytes& contents) {
    OpenAndSave(state, contents, false);
}

void EditorOpenAndSaveNewestState(benchmark::State& state, const Bytes& contents) {
    OpenAndSave(state, contents, true);
}

Bytes Snes9xRzip() {
    return testing::Rzip(testing::RastateAround(testing::FreezeFile(Ram())), kRzipChunk);
}

Bytes BsnesRzip() {
    return testing::Rzip(testing::RastateAround(testing::BsnesState(Ram())), kRzipChunk);
}

Bytes Snes9xGzip() {
    return testing::Gzip(testing::FreezeFile(Ram()));
}

Bytes MednafenGzip() {
    return testing::MednafenGzip(testing::MednafenState(Ram(), false));
}

Bytes Ares() {
    return testing::AresState(Ram());
}

Bytes Snes9x2005Rzip() {
    return testing::Rzip(testing::RastateAround(testing::Snes9x2005State(Ram())), kRzipChunk);
}

Bytes BsnesProgramBst() {
    return testing::BstFile(testing::BsnesV115State(Ram()));
}

// Every quick state of a game as the bsnes program keeps them: nine slots, undo and
// redo, slot 1 the newest.
Bytes BsnesProgramBsz() {
    std::vector<testing::ZipEntry> entries;
    int minute = 59;
    for (const char* name : {"Slot 1", "Slot 2", "Slot 3", "Slot 4", "Slot 5", "Slot 6", "Slot 7",
                             "Slot 8", "Slot 9", "Undo", "Redo"}) {
        entries.push_back(
            testing::ZipEntry{std::string("Quick/") + name + ".bst", testing::SlotOf(Ram()),
                              testing::DosTime(12, minute--, 0), testing::DosDate(2026, 11, 1)});
    }
    return testing::ZipArchive(entries);
}

// Slot 1's state decoded, a byte changed, coded again, and the archive written again
// around it by the tests' own writer, which takes every entry's CRC-32 anew where the
// editor takes the changed entry's alone.
void BszFloor(benchmark::State& state, const Bytes& contents) {
    Fixture fixture(contents);
    for (auto _ : state) {
        const Bytes file = ReadWhole(fixture.path);
        std::vector<testing::ZipEntry> entries;
        for (testing::ZipPart& part : testing::ZipParts(file)) {
            entries.push_back(testing::ZipEntry{std::move(part.name), std::move(part.data),
                                                part.time, part.date});
        }
        Bytes& slot = entries.front().data;
        const size_t coded = testing::ReadLittle(slot, 4, 4);
        Bytes content = testing::RunLengthDecode(slot, 12);
        content[0x1000] = static_cast<uint8_t>(content[0x1000] + 1);
        Bytes out(slot.begin(), slot.begin() + 12);
        testing::Append(out, testing::RunLengthCode(content));
        out.insert(out.end(), slot.begin() + static_cast<std::ptrdiff_t>(12 + coded), slot.end());
        slot = std::move(out);
        WriteAtomically(fixture.path, testing::ZipArchive(entries));
    }
}

// The .bst's state decoded, a byte changed, coded again after the header, and the
// preview copied after it.
void BstFloor(benchmark::State& state, const Bytes& contents) {
    Fixture fixture(contents);
    for (auto _ : state) {
        Bytes file = ReadWhole(fixture.path);
        const size_t coded = testing::ReadLittle(file, 4, 4);
        Bytes content = testing::RunLengthDecode(file, 12);
        content[0x1000] = static_cast<uint8_t>(content[0x1000] + 1);
        Bytes out(file.begin(), file.begin() + 12);
        testing::Append(out, testing::RunLengthCode(content));
        out.insert(out.end(), file.begin() + static_cast<std::ptrdiff_t>(12 + coded), file.end());
        WriteAtomically(fixture.path, out);
    }
}

void RzipFloor(benchmark::State& state, const Bytes& contents) {
    Fixture fixture(contents);
    for (auto _ : state) {
        Bytes file = ReadWhole(fixture.path);
        const uint64_t total = testing::ReadLittle(file, 12, 8);
        Bytes content(total);
        size_t at = 20;
        for (size_t done = 0; done < total; done += kRzipChunk) {
            const size_t length = testing::ReadLittle(file, at, 4);
            uLongf size = std::min<uint64_t>(kRzipChunk, total - done);
            uncompress(content.data() + done, &size, file.data() + at + 4, length);
            at += 4 + length;
        }
        content[0x1000] = static_cast<uint8_t>(content[0x1000] + 1);
        Bytes out(file.begin(), file.begin() + 20);
        for (size_t done = 0; done < total; done += kRzipChunk) {
            const size_t size = std::min<uint64_t>(kRzipChunk, total - done);
            Bytes chunk = testing::ZlibCompress(content.data() + done, size);
            testing::AppendLittle(out, chunk.size(), 4);
            testing::Append(out, chunk);
        }
        WriteAtomically(fixture.path, out);
    }
}

void GzipFloor(benchmark::State& state, const Bytes& contents) {
    Fixture fixture(contents);
    for (auto _ : state) {
        Bytes file = ReadWhole(fixture.path);
        z_stream stream{};
        inflateInit2(&stream, 31);
        Bytes content(testing::ReadLittle(file, file.size() - 4, 4));
        stream.next_in = file.data();
        stream.avail_in = static_cast<uInt>(file.size());
        stream.next_out = content.data();
        stream.avail_out = static_cast<uInt>(content.size());
        inflate(&stream, Z_FINISH);
        inflateEnd(&stream);
        content[0x1000] = static_cast<uint8_t>(content[0x1000] + 1);
        WriteAtomically(fixture.path, testing::Gzip(content));
    }
}

void PlainFloor(benchmark::State& state, const Bytes& contents) {
    Fixture fixture(contents);
    for (auto _ : state) {
        Bytes file = ReadWhole(fixture.path);
        file[0x1000] = static_cast<uint8_t>(file[0x1000] + 1);
        WriteAtomically(fixture.path, file);
    }
}

// Files near the largest the editor reads (64 MiB) that hold millions of streams: a
// Snes9x freeze file in one gzip member followed by empty members, and a RetroArch
// state of one-byte chunks. Each is made once, written, and dropped from memory
// before the editor opens it.
constexpr size_t kBombSize = size_t{60} << 20;

Bytes GzipMemberBomb() {
    return testing::GzipMemberBomb(testing::Gzip(testing::FreezeFile(Ram())), kBombSize);
}

Bytes RzipChunkBomb() {
    // A one-byte chunk takes 13 bytes of the file: its length and a zlib stream of 9.
    Bytes content = testing::FreezeFile(Ram());
    const size_t chunks = (kBombSize - 20) / 13;
    testing::Append(content,
                    testing::FreezeBlock("XTR", Bytes(chunks - content.size() - 16, 0x22)));
    return testing::RzipOfOneByteChunks(content);
}

// A RetroArch state, uncompressed, of millions of empty blocks before its core's
// state.
Bytes RastateBlockBomb() {
    const Bytes core = testing::RastateAround(testing::FreezeFile(Ram()));
    std::vector<std::pair<std::string, Bytes>> blocks((kBombSize - core.size()) / 8,
                                                      {"ACHV", Bytes()});
    blocks.emplace_back("MEM ", testing::FreezeFile(Ram()));
    return testing::Rastate(blocks);
}

// The largest resident size since the count was reset, in MiB.
double PeakResidentMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmHWM:")) {
            return static_cast<double>(std::stoul(line.substr(6))) / 1024;
        }
    }
    return 0;
}

void ResetPeakResident() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// File › Open of the bomb, and, with `save`, an edit saved; the open must succeed.
// Reports the file's size and the largest resident size during the work.
void EditorOnBomb(benchmark::State& state, Bytes (*make)(), bool save) {
    // As the program does at start.
    ReturnLargeBlocksAtOnce();
    testing::TempFolder folder;
    const std::string path = folder.File("bomb.state");
    size_t size = 0;
    {
        const Bytes bytes = make();
        size = bytes.size();
        testing::WriteFile(path, bytes);
    }
    testing::ScriptedGui gui;
    // The work on threads of its own, as in the window.
    gui.onAnotherThread = true;
    PosixFileSystem files;
    Editor editor(gui, files);
    double peak = 0;
    int hour = 0;
    for (auto _ : state) {
        if (editor.File().IsLoaded()) {
            gui.Answer(MessageResult::No);
        }
        ResetPeakResident();
        gui.ChooseFile(path, "bomb.state");
        editor.OpenSaveState();
        if (save) {
            editor.Model().SetText(editor.Model().Get("txtHours"), std::to_string(++hour % 90));
            editor.WriteSaveState(SaveMode::Quiet);
        }
        peak = std::max(peak, PeakResidentMiB());
        if (!gui.messages.empty()) {
            state.SkipWithError(gui.messages.back().text.c_str());
            break;
        }
        gui.calls.clear();
    }
    state.counters["file_MiB"] = static_cast<double>(size) / (1 << 20);
    state.counters["peak_RSS_MiB"] = peak;
}

BENCHMARK_CAPTURE(EditorOpenAndSave, Snes9xRzip, Snes9xRzip())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RzipFloor, Snes9xRzip, Snes9xRzip())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EditorOpenAndSave, BsnesRzip, BsnesRzip())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RzipFloor, BsnesRzip, BsnesRzip())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EditorOpenAndSave, Snes9xGzip, Snes9xGzip())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GzipFloor, Snes9xGzip, Snes9xGzip())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EditorOpenAndSave, MednafenGzip, MednafenGzip())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GzipFloor, MednafenGzip, MednafenGzip())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EditorOpenAndSave, Ares, Ares())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PlainFloor, Ares, Ares())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EditorOpenAndSave, Snes9x2005Rzip, Snes9x2005Rzip())
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RzipFloor, Snes9x2005Rzip, Snes9x2005Rzip())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EditorOpenAndSave, BsnesProgramBst, BsnesProgramBst())
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BstFloor, BsnesProgramBst, BsnesProgramBst())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EditorOpenAndSaveNewestState, BsnesProgramBsz, BsnesProgramBsz())
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BszFloor, BsnesProgramBsz, BsnesProgramBsz())->Unit(benchmark::kMillisecond);

// Seconds each: one iteration is a measurement.
BENCHMARK_CAPTURE(EditorOnBomb, OpenGzipMemberBomb, GzipMemberBomb, false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK_CAPTURE(EditorOnBomb, OpenRzipChunkBomb, RzipChunkBomb, false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK_CAPTURE(EditorOnBomb, OpenRastateBlockBomb, RastateBlockBomb, false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK_CAPTURE(EditorOnBomb, OpenAndSaveRzipChunkBomb, RzipChunkBomb, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
}  // namespace quorvane

int main(int argc, char** argv) {
    return quorvane::RunAndReportRatios(
        argc, argv,
        {{"Snes9x in RZIP: open and save / floor", "EditorOpenAndSave/Snes9xRzip",
          "RzipFloor/Snes9xRzip"},
         {"bsnes in RZIP: open and save / floor", "EditorOpenAndSave/BsnesRzip",
          "RzipFloor/BsnesRzip"},
         {"Snes9x gzip: open and save / floor", "EditorOpenAndSave/Snes9xGzip",
          "GzipFloor/Snes9xGzip"},
         {"mednafen gzip: open and save / floor", "EditorOpenAndSave/MednafenGzip",
          "GzipFloor/MednafenGzip"},
         {"ares: open and save / floor", "EditorOpenAndSave/Ares", "PlainFloor/Ares"},
         {"Snes9x 2005 in RZIP: open and save / floor", "EditorOpenAndSave/Snes9x2005Rzip",
          "RzipFloor/Snes9x2005Rzip"},
         {"bsnes program .bst: open and save / floor", "EditorOpenAndSave/BsnesProgramBst",
          "BstFloor/BsnesProgramBst"},
         {"bsnes program .bsz of 11 states: open and save / floor",
          "EditorOpenAndSaveNewestState/BsnesProgramBsz", "BszFloor/BsnesProgramBsz"}});
}
