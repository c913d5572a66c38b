/*
 * Each row of a table builds a damaged or altered save state, either from a bsnes Performance core
 * state or from an emulator's fixture file. The test checks that StateEditor refuses every row
 * with a message naming the file and its folder, then a reason containing the row's words. It also
 * checks that a later Save fails and leaves the file unchanged. Core states come from FromCore,
 * which runs the core once per process and caches the result; rows that need the core are skipped
 * when its library is absent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "document/emulators/emulator_layouts.h"
#include "document/emulators/libretro_core.h"
#include "document/emulators/state_editor.h"
#include "support/state_containers.h"
#include "support/temp_folder.h"
#include "support/test_rom.h"

namespace quorvane {
namespace {

using namespace testing;

// What the emulators wrote, for the damage to start from.
const std::string kCore = QUORVANE_LIBRETRO_DIR "/bsnes_mercury_performance_libretro.so";

// The serialized state and the battery RAM, taken from the same run so they describe one
// cartridge.
struct CoreMade {
    Bytes state;
    Bytes batteryRam;
};

// A Performance core's state of the test ROM and the cartridge's battery RAM, made
// once in a process.
const CoreMade& FromCore() {
    // The static is initialized on the first call only. The temporary folder and the core live
    // just for the lambda, after their bytes are copied into the result.
    static const CoreMade made = [] {
        TempFolder folder;
        LibretroCore core(kCore, folder.Path().string());
        core.LoadGame(TestRom(), folder.File("test-rom.sfc"));
        core.Run(10);
        return CoreMade{core.Serialize(), core.BatteryRam()};
    }();
    return made;
}

// Returns a copy on each call, so a row's lambda can alter it without touching the cached state.
Bytes CoreState() {
    return FromCore().state;
}

Bytes FixtureFile(std::string_view name) {
    return ReadFile(QUORVANE_EMULATOR_FIXTURES "/" + std::string(name));
}

Bytes FixtureContent(std::string_view name) {
    return Decompress(FixtureFile(name));
}

// Wraps a core state as RetroArch stores it: a rastate with one `MEM ` block, compressed by Rzip.
Bytes RetroArchFile(const Bytes& core) {
    return Rzip(Rastate({{"MEM ", core}}), 0x20000);
}

// Overwrites bytes starting at `at` with the text's characters and no terminator; `at` plus the
// text's length must stay within `bytes`.
Bytes WithText(Bytes bytes, size_t at, std::string_view text) {
    std::copy(text.begin(), text.end(), bytes.begin() + static_cast<long>(at));
    return bytes;
}

// Truncates to the largest whole multiple of 4096 bytes; for example, 10000 bytes become 8192, and
// a size already a multiple is left whole.
Bytes CutToBlocks(const Bytes& bytes) {
    return Cut(bytes, bytes.size() / 4096 * 4096);
}

Bytes Longer(Bytes bytes) {
    bytes.push_back(0);
    return bytes;
}

// The size field of the entry `name` in an uncompressed mednafen state.
size_t EntrySizeAt(const Bytes& state, std::string_view name) {
    // `entry.data` is where the entry's data begins, and its u32 size sits in the four bytes
    // before it. Its name lies before that size field.
    for (const MednafenSpan& entry : MednafenLayout(state)) {
        if (entry.name == name) {
            return entry.data - 4;
        }
    }
    throw std::runtime_error("no such entry");
}

// A state an emulator wrote, damaged or changed as the row says, and what the
// reason the editor gives must say: the kind of file first.
struct DamagedState {
    // Used as the test's instance name.
    std::string_view name;
    // True when `make` needs the core's state, so the row is skipped without the core.
    bool fromCore;
    std::function<Bytes()> make;
    // Substrings the reason must contain, the kind of file first.
    std::vector<std::string_view> says;
};

// Lets gtest print a row by its name instead of dumping the struct's bytes.
void PrintTo(const DamagedState& damaged, std::ostream* out) {
    *out << damaged.name;
}

// clang-format off
const DamagedState kDamaged[] = {
    {"BsnesVersion30", true, [] { return With(CoreState(), 4, {30}); },
     {"bsnes", "serializer version 30"}},
    {"BsnesVersion30InRastate", true, [] { return Rastate({{"MEM ", With(CoreState(), 4, {30})}}); },
     {"bsnes", "serializer version 30"}},
    {"BsnesVersion30InRzip", true, [] { return RetroArchFile(With(CoreState(), 4, {30})); },
     {"bsnes", "serializer version 30"}},
    {"BsnesUnknownProfile", true, [] { return WithText(CoreState(), 0x248, "Turbo"); },
     {"bsnes", "profile"}},
    {"BsnesOneByteShort", true, [] { return Cut(CoreState(), CoreState().size() - 1); },
     {"bsnes", "size"}},
    {"BsnesOneByteLong", true, [] { return Longer(CoreState()); }, {"bsnes", "size"}},
    {"BsnesCutToWholeBlocks", true, [] { return CutToBlocks(CoreState()); }, {"bsnes"}},
    {"BsnesCutInHalfInRzip", true,
     [] { return RetroArchFile(Cut(CoreState(), CoreState().size() / 2)); }, {"bsnes"}},
    {"RastateOfAnotherSignature", true,
     [] { return Rastate({{"MEM ", WithText(CoreState(), 0, "BST2")}}); }, {"RetroArch", "core"}},
    {"RzipCutShort", true,
     [] { const Bytes file = RetroArchFile(CoreState()); return Cut(file, file.size() - 10); },
     {"RetroArch", "damaged"}},
    {"RzipOfABatterySave", true, [] { return Rzip(FromCore().batteryRam, 0x20000); },
     {"RetroArch", ".srm"}},
    {"MednafenGzipCrcWrong", false,
     [] { const Bytes file = FixtureFile("mednafen-snes.mc0");
          // A gzip trailer ends with the CRC-32 and then the input size, four bytes each; flipping
          // the low bit of the CRC's first byte leaves the CRC no longer matching the data.
          return With(file, file.size() - 8, {static_cast<uint8_t>(file[file.size() - 8] ^ 1)}); },
     {"gzip", "damaged"}},
    {"MednafenGzipSizeWrong", false,
     [] { const Bytes file = FixtureFile("mednafen-snes_faust.mc0");
          // Adds one to the first byte of the trailer's size field, so the stored size no longer
          // matches the data.
          return With(file, file.size() - 4, {static_cast<uint8_t>(file[file.size() - 4] + 1)}); },
     {"gzip", "damaged"}},
    {"MednafenGzipCutShort", false,
     [] { const Bytes file = FixtureFile("mednafen-snes.mc0"); return Cut(file, file.size() / 2); },
     {"gzip", "damaged"}},
    {"MednafenGzipOfAnotherSignature", false,
     [] { return MednafenGzip(WithText(FixtureContent("mednafen-snes.mc0"), 0, "MDFNSVSX")); },
     {"gzip", "mednafen"}},
    {"MednafenCutShort", false,
     [] { const Bytes file = FixtureFile("mednafen-snes-plain.mc0"); return Cut(file, file.size() / 2); },
     {"mednafen", "damaged"}},
    {"MednafenTotalLengthWrong", false,
     [] { const Bytes file = FixtureFile("mednafen-snes_faust-plain.mc0");
          // Offset 20 holds the header's total length; raising its low byte makes the total differ
          // from the file's size.
          return With(file, 20, {static_cast<uint8_t>(file[20] + 1)}); },
     {"mednafen"}},
    {"MednafenOmniCatVersion5", false,
     [] { const Bytes file = FixtureFile("mednafen-snes-plain.mc0");
          // The size field plus four is where OmniCat's data starts; four more bytes in, one byte
          // is set to 5.
          return With(file, EntrySizeAt(file, "OmniCat") + 4 + 4, {5}); },
     {"mednafen", "version"}},
    {"MednafenWramEntryRenamed", false,
     [] { const Bytes file = FixtureFile("mednafen-snes_faust-plain.mc0");
          // Four bytes before the size field is the four-letter name `WRAM`, renamed here in
          // place.
          return WithText(file, EntrySizeAt(file, "WRAM") - 4, "WRAX"); },
     {"mednafen", "work RAM"}},
    {"MednafenWramEntryShort", false,
     [] { const Bytes file = FixtureFile("mednafen-snes_faust-plain.mc0");
          // Rewrites the WRAM entry's size as little-endian 0x0001FFFF.
          return With(file, EntrySizeAt(file, "WRAM"), {0xFF, 0xFF, 0x01, 0x00}); },
     {"mednafen"}},
    {"AresVersion124", false, [] { return WithText(FixtureFile("ares.bs1"), 5, "124"); },
     {"ares", "version 124"}},
    {"AresOneByteShort", false,
     [] { return Cut(FixtureFile("ares.bs1"), kAresStateSize - 1); }, {"ares", "size"}},
    {"AresCutAfterWorkRam", false,
     [] { return Cut(FixtureFile("ares.bs1"), AresWorkRamAt(FixtureFile("ares.bs1")) + kRamSize); },
     {"ares"}},
    {"AresCutToWholeBlocks", false, [] { return CutToBlocks(FixtureFile("ares.bs1")); }, {"ares"}},
};
// clang-format on

class DamagedStates : public ::testing::TestWithParam<DamagedState> {};

// The open fails with a message box that says what the file is and why it cannot
// be read; neither the open nor a save tried afterwards changes a byte of it.
TEST_P(DamagedStates, AreRefusedWithAReasonAndLeftAsTheyAre) {
    const DamagedState& damaged = GetParam();
    // Checked before `make` runs, since a core row's `make` calls into the missing core.
    if (damaged.fromCore && !std::filesystem::exists(kCore)) {
        GTEST_SKIP() << kCore << " is missing: the package libretro-bsnes-mercury-performance "
                     << "has it (scripts/install-dependencies.sh tests installs it)";
    }
    const Bytes file = damaged.make();
    // An empty file would test some other refusal than the row's.
    ASSERT_FALSE(file.empty());
    TempFolder folder;
    const std::string path = folder.File("damaged-state");
    WriteFile(path, file);

    StateEditor editor(path);
    const std::string failure = editor.OpenFailure();
    ASSERT_NE(failure, "") << "the damaged state opened";
    // The message's lines are separated by `\r`; the reason is whatever follows this prefix.
    const std::string named = "The file \"damaged-state\" couldn't be opened.\rIn the folder \"" +
                              folder.Path().string() + "\".\r";
    ASSERT_TRUE(failure.starts_with(named)) << failure;
    const std::string reason = failure.substr(named.size());
    // Keeps the reason in the test report, even when every check passes.
    RecordProperty("reason", reason);
    for (std::string_view words : damaged.says) {
        EXPECT_NE(reason.find(words), std::string::npos) << reason;
    }
    // A save after a failed open must fail and must leave every byte of the file as it was.
    EXPECT_FALSE(editor.Save());
    EXPECT_EQ(ReadFile(path), file);
}

std::string DamagedStateName(const ::testing::TestParamInfo<DamagedState>& info) {
    return std::string(info.param.name);
}

INSTANTIATE_TEST_SUITE_P(Emulators, DamagedStates, ::testing::ValuesIn(kDamaged), DamagedStateName);

}  // namespace
}  // namespace quorvane
