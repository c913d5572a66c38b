#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>

#include "document/emulators/libretro_core.h"
#include "document/emulators/state_editor.h"
#include "support/state_containers.h"
#include "support/temp_folder.h"
#include "support/test_rom.h"

namespace quorvane {
namespace {

using namespace testing;

// RetroArch's SNES cores as Debian packages them, one per profile, and the size of
// their states of the test ROM.
struct Profile {
    std::string_view name;
    std::string_view library;
    std::string_view package;
    size_t stateSize;
};

constexpr Profile kProfiles[] = {
    {"Accuracy", "bsnes_mercury_accuracy_libretro.so", "libretro-bsnes-mercury-accuracy", 297876},
    {"Balanced", "bsnes_mercury_balanced_libretro.so", "libretro-bsnes-mercury-balanced", 384040},
    {"Performance", "bsnes_mercury_performance_libretro.so", "libretro-bsnes-mercury-performance",
     329133},
};

// The work RAM in a bsnes-mercury v094 state: after the header, the cartridge's
// battery RAM and the system's and CPU's registers.
constexpr size_t kCoreWorkRam = 10915 + kRomBatteryRamSize;

// How RetroArch 1.14 stores a core's state: given to it bare (the old format),
// in a RASTATE file, or (its default) in a RASTATE file compressed as RZIP.
struct Form {
    std::string_view name;
    std::string_view file;
    size_t ramAt;
    std::function<Bytes(const Bytes& core)> wrap;
};

const Form kForms[] = {
    {"Bare", "test-rom.state1", kCoreWorkRam, [](const Bytes& core) { return core; }},
    {"Rastate", "test-rom.state2", 16 + kCoreWorkRam,
     [](const Bytes& core) {
         return Rastate({{"MEM ", core}});
     }},
    {"Rzip", "test-rom.state", 16 + kCoreWorkRam,
     [](const Bytes& core) {
         return Rzip(Rastate({{"MEM ", core}}), 0x20000);
     }},
};

void PrintTo(const Profile& profile, std::ostream* out) {
    *out << profile.name;
}
void PrintTo(const Form& form, std::ostream* out) {
    *out << form.name;
}

// Frames enough for the ROM's code to run to its loop.
constexpr int kFrames = 10;

Bytes WorkRamWithTestEdits(const Bytes& ram) {
    return WithTestEdits(ram, 0);
}

class BsnesCore : public ::testing::TestWithParam<std::tuple<Profile, Form>> {};

// The core saves a state of the ROM; the editor reads what the ROM wrote and saves
// an edit; the core loads the edit into its work RAM, and a save without edits
// gives it back the work RAM it had. Outside the edited bytes nothing changes.
TEST_P(BsnesCore, SavesTheEditTheCoreLoadsAndNothingElse) {
    const auto& [profile, form] = GetParam();
    const std::string library =
        std::string(QUORVANE_LIBRETRO_DIR "/") + std::string(profile.library);
    if (!std::filesystem::exists(library)) {
        GTEST_SKIP() << library << " is missing: the package " << profile.package
                     << " has it (scripts/install-dependencies.sh tests installs it)";
    }
    TempFolder folder;
    LibretroCore core(library, folder.Path().string());
    ASSERT_TRUE(core.LoadGame(TestRom(), folder.File("test-rom.sfc"))) << core.Error();
    core.Run(kFrames);
    const Bytes state = core.Serialize();
    const Bytes ram = core.WorkRam();
    ASSERT_EQ(core.Error(), "");
    ASSERT_EQ(state.size(), profile.stateSize);
    ASSERT_EQ(ram.size(), kRamSize);
    for (const RomWrite& write : TestRomWrites()) {
        ASSERT_EQ(ram[write.address], write.value) << "the ROM did not run";
    }
    ASSERT_EQ(Bytes(state.begin() + kCoreWorkRam, state.begin() + kCoreWorkRam + kRamSize), ram);
    ASSERT_EQ(std::string(reinterpret_cast<const char*>(state.data()) + 0x248), profile.name);

    const Bytes file = form.wrap(state);
    const std::string edited = folder.File(std::string(form.file));
    const std::string unedited = folder.File("unedited-" + std::string(form.file));
    SaveEditedAndUnedited(edited, unedited, file);

    // Nothing but the edit changes, and the file keeps its form: RASTATE's blocks and
    // RZIP's chunks and compression as RetroArch writes them.
    const Bytes editedFile = ReadFile(edited);
    const Bytes uneditedFile = ReadFile(unedited);
    const Bytes content = Decompress(file);
    EXPECT_EQ(Differences(WithTestEdits(content, form.ramAt), Decompress(editedFile)),
              std::vector<size_t>{});
    // Compressed, the chunks are libdeflate's zlib streams rather than zlib's own: the
    // header (chunk size and total) is RetroArch's, and the content the same.
    const Bytes expectedFile = form.wrap(WithTestEdits(state, kCoreWorkRam));
    if (std::string(expectedFile.begin(), expectedFile.begin() + 6) == "#RZIPv") {
        constexpr long kRzipHeader = 20;
        EXPECT_EQ(Bytes(editedFile.begin(), editedFile.begin() + kRzipHeader),
                  Bytes(expectedFile.begin(), expectedFile.begin() + kRzipHeader));
        EXPECT_EQ(Decompress(editedFile), Decompress(expectedFile));
    } else {
        EXPECT_EQ(editedFile, expectedFile);
    }
    EXPECT_EQ(Differences(file, uneditedFile), std::vector<size_t>{});

    ASSERT_TRUE(core.Unserialize(CoreStateIn(Decompress(editedFile))));
    core.Run(1);
    EXPECT_EQ(Differences(WorkRamWithTestEdits(ram), core.WorkRam()), std::vector<size_t>{});
    ASSERT_TRUE(core.Unserialize(CoreStateIn(Decompress(uneditedFile))));
    core.Run(1);
    EXPECT_EQ(Differences(ram, core.WorkRam()), std::vector<size_t>{});
}

std::string CaseName(const ::testing::TestParamInfo<BsnesCore::ParamType>& info) {
    return std::string(std::get<0>(info.param).name) + std::string(std::get<1>(info.param).name);
}

INSTANTIATE_TEST_SUITE_P(Profiles, BsnesCore,
                         ::testing::Combine(::testing::ValuesIn(kProfiles),
                                            ::testing::ValuesIn(kForms)),
                         CaseName);

}  // namespace
}  // namespace quorvane
