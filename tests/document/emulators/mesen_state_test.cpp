#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "document/emulators/mesen_core.h"
#include "document/emulators/mesen_layout.h"
#include "document/emulators/state_editor.h"
#include "support/in_child.h"
#include "support/state_containers.h"
#include "support/temp_folder.h"
#include "support/test_rom.h"

namespace quorvane {
namespace {

using namespace testing;

// A state that Mesen 2's core saved of the test ROM (fixtures/README.md says how).
const std::string kFixture = QUORVANE_EMULATOR_FIXTURES "/mesen2.mss";

// Mesen 2.1.1, as the fixture's header says; Mesen loads no state of a later one.
constexpr uint32_t kMesenVersion = 0x020101;

Bytes WorkRamOf(const Bytes& data) {
    const auto at = data.begin() + static_cast<long>(MesenWorkRamAt(data));
    return Bytes(at, at + static_cast<long>(kRamSize));
}

Bytes Head(const Bytes& bytes, size_t size) {
    return Bytes(bytes.begin(), bytes.begin() + static_cast<long>(std::min(size, bytes.size())));
}

// `state` opened in the editor, edited and saved in a file of the folder.
std::string SaveEdited(const TempFolder& folder, const Bytes& state) {
    const std::string edited = folder.File("mesen2.mss");
    WriteFile(edited, state);
    StateEditor editor(edited);
    EXPECT_EQ(editor.OpenFailure(), "");
    MakeTestEdits(editor);
    EXPECT_TRUE(editor.Save());
    return edited;
}

// The editor reads what the ROM wrote. An edit keeps the header up to the state's
// stream as it was, the emulator's version among it, and the state's size; inflated,
// the state differs in the edited bytes of work RAM alone, and its records keep their
// names and sizes. A save without edits gives the file back byte for byte.
TEST(MesenState, OpensWithTheRomsValuesAndSavesTheEditAlone) {
    const Bytes original = ReadFile(kFixture);
    ASSERT_FALSE(original.empty()) << kFixture;
    ASSERT_EQ(ReadLittle(original, 3, 4), kMesenVersion);
    const Bytes data = Decompress(original);
    const size_t ramAt = MesenWorkRamAt(data);
    for (const RomWrite& write : TestRomWrites()) {
        ASSERT_EQ(data.at(ramAt + write.address), write.value) << "the fixture is no state of the "
                                                                  "running ROM";
    }

    TempFolder folder;
    const std::string edited = folder.File("mesen2.mss");
    const std::string unedited = folder.File("unedited-mesen2.mss");
    SaveEditedAndUnedited(edited, unedited, original);
    EXPECT_EQ(Differences(original, ReadFile(unedited)), std::vector<size_t>{});

    const Bytes saved = ReadFile(edited);
    const size_t sizesAt = MesenSizesAt(original);
    EXPECT_EQ(Differences(Head(original, sizesAt + 4), Head(saved, sizesAt + 4)),
              std::vector<size_t>{});
    ASSERT_GE(saved.size(), sizesAt + 8);
    EXPECT_EQ(saved.size(), sizesAt + 8 + ReadLittle(saved, sizesAt + 4, 4))
        << "the file ends where its state's stream does";
    const Bytes savedData = Decompress(saved);
    EXPECT_EQ(Differences(WithTestEdits(data, ramAt), savedData), std::vector<size_t>{});
    EXPECT_EQ(MesenRecordLayout(savedData), MesenRecordLayout(data));
}

// The fixture with its state data replaced by `data`: the header up to the state's
// sizes as Mesen wrote it, then the new sizes and stream.
Bytes WithData(const Bytes& file, const Bytes& data) {
    const size_t sizesAt = MesenSizesAt(file);
    Bytes repacked = Head(file, sizesAt);
    const Bytes packed = ZlibCompress(data.data(), data.size());
    AppendLittle(repacked, data.size(), 4);
    AppendLittle(repacked, packed.size(), 4);
    Append(repacked, packed);
    return repacked;
}

// Mesen writes the work RAM once; which of two a Mesen loads depends on its version
// (since the file format 4, the first; before it, the last). The editor refuses
// such a state, wherever the second record stands, and the file stays as it was.
TEST(MesenState, AStateHoldingTheWorkRamTwiceIsRefusedAndStaysAsItWas) {
    const Bytes original = ReadFile(kFixture);
    ASSERT_FALSE(original.empty()) << kFixture;
    const Bytes data = Decompress(original);
    Bytes second;
    AppendMesenRecord(second, "memoryManager.workRam", Bytes(kRamSize, 0xA5));
    Bytes secondLast = data;
    Append(secondLast, second);
    Bytes secondFirst = second;
    Append(secondFirst, data);
    Bytes secondAfterTheCpu = data;
    const auto records = MesenRecordLayout(data);
    secondAfterTheCpu.insert(
        secondAfterTheCpu.begin() + static_cast<long>(records.at(0).value + records.at(0).size),
        second.begin(), second.end());

    TempFolder folder;
    for (const Bytes& twice : {secondLast, secondFirst, secondAfterTheCpu}) {
        const Bytes file = WithData(original, twice);
        const std::string path = folder.File("twice.mss");
        WriteFile(path, file);
        StateEditor editor(path);
        EXPECT_EQ(editor.OpenFailure(),
                  "The file \"twice.mss\" couldn't be opened.\rIn the folder \"" +
                      folder.Path().string() + "\".\r" + std::string(kMesenTwoWorkRams));
        EXPECT_EQ(ReadFile(path), file);
    }
}

// The folder of the emulators built for the tests, holding MesenCore.so.
std::string MesenLibrary() {
    const char* folder = std::getenv("QUORVANE_EMULATORS");
    return folder && *folder ? std::string(folder) + "/MesenCore.so" : "";
}

constexpr std::chrono::milliseconds kWait{20000};

// Mesen 2's core starts the test ROM, loads the edited state into it, runs a few
// frames and saves again: that state's work RAM is the fixture's with the edit.
// The core runs in a child process, which a hang or a crash fails alone and which
// ends without the leak check: the core's LoadRom keeps an allocation it never frees.
TEST(MesenState, TheCoreLoadsTheEditAndKeepsItInItsNextState) {
    const std::string library = MesenLibrary();
    if (library.empty()) {
        GTEST_SKIP() << "Mesen 2's core did not run: QUORVANE_EMULATORS, the folder that holds "
                        "MesenCore.so, is not set";
    }
    if (!std::filesystem::exists(library)) {
        GTEST_SKIP() << "Mesen 2's core did not run: " << library << " is missing";
    }
    const Bytes original = ReadFile(kFixture);
    ASSERT_FALSE(original.empty()) << kFixture;

    TempFolder folder;
    const std::string home = folder.File("home");
    const std::string rom = folder.File("quorvane-test.sfc");
    const std::string next = folder.File("next.mss");
    std::filesystem::create_directory(home);
    WriteFile(rom, TestRom());
    const std::string edited = SaveEdited(folder, original);
    ASSERT_FALSE(HasFailure());

    const ChildOutcome outcome = RunInChild(
        [&] {
            MesenCore core(library, home);
            if (const uint32_t version = core.Version(); version != kMesenVersion) {
                return core.Error().empty()
                           ? "the core is not Mesen 2.1.1 but " + std::to_string(version >> 16) +
                                 "." + std::to_string(version >> 8 & 0xFF) + "." +
                                 std::to_string(version & 0xFF)
                           : core.Error();
            }
            if (core.LoadRom(rom) && core.RunFrames(30, kWait)) {
                core.LoadState(edited);
                if (core.RunFrames(10, kWait)) {
                    core.SaveState(next, kWait);
                }
            }
            return core.Error();
        },
        std::chrono::seconds(90));
    ASSERT_TRUE(outcome.passed) << outcome.detail;

    const Bytes saved = ReadFile(next);
    EXPECT_EQ(Head(saved, 7), Head(original, 7)) << "signature and emulator version";
    EXPECT_EQ(Differences(WithTestEdits(WorkRamOf(Decompress(original)), 0),
                          WorkRamOf(Decompress(saved))),
              std::vector<size_t>{});
}

}  // namespace
}  // namespace quorvane
