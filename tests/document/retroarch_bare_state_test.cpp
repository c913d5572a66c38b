#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "document/save_state_file.h"
#include "support/editor_fixture.h"
#include "support/memory_file_system.h"
#include "support/state_containers.h"

namespace quorvane {
namespace {

using namespace testing;

// Snes9x 2005 states have no signature: RetroArch before 1.9 wrote them as the whole
// file, and only the file's name says that it may be one.
struct Name {
    std::string_view path;
    bool retroArchNames;
};

const Name kNames[] = {
    {"quest.state", true},
    {"quest.state1", true},
    {"quest.state9", true},
    {"quest.state10", true},
    {"quest.state999", true},
    {"quest.state.auto", true},
    {"Quest.STATE3", true},
    {"/saves/snes9x2005/quest (1).state", true},
    {"quest.state0", false},
    {"quest.state01", false},
    {"quest.state1000", false},
    {"quest.statex", false},
    {"quest.state.bak", false},
    {"quest.auto", false},
    {"quest.srm", false},
    {"quest.zst", false},
    {"quest.000", false},
    {"quest", false},
    {"quest.state/quest.bin", false},
};

// The core's builds: its size, and where the work RAM lies.
struct Build {
    std::string_view name;
    size_t size;
    size_t ramAt;
};

const Build kBuilds[] = {
    {"64-bit", 562192, 0x10C4C},
    {"64-bit Plus", 564544, 0x10C4C},
    {"32-bit ARM", 529132, 0x10C10},
    {"32-bit ARM Plus", 531668, 0x10C10},
};

const size_t kOtherSizes[] = {562191, 562193, 564543, 564545, 529131,
                              529133, 531667, 531669, 0x20000};

// A core's state as the structures it dumps start: CPU registers, no signature of
// any format.
Bytes BareState(size_t size, size_t ramAt, const Bytes& ram) {
    Bytes state(size);
    for (size_t i = 0; i < size; ++i) {
        state[i] = static_cast<uint8_t>(i * 7 + 3);
    }
    std::copy(ram.begin(), ram.end(), state.begin() + static_cast<long>(ramAt));
    return state;
}

// The first line of the reason a file that no format claims is refused with.
constexpr std::string_view kNoSaveState =
    "This file does not start as a save state that the editor reads.";

std::string FirstLine(const std::string& reason) {
    return reason.substr(0, reason.find('\r'));
}

TEST(RetroArchBareState, ASnes9x2005StateOpensOnlyUnderANameRetroArchGivesStates) {
    const Bytes ram = PatternedBytes(kRamSize);
    for (const Build& build : kBuilds) {
        for (const Name& name : kNames) {
            SCOPED_TRACE(std::string(build.name) + " " + std::string(name.path));
            MemoryFileSystem files;
            const Bytes state = BareState(build.size, build.ramAt, ram);
            files.files[std::string(name.path)] = state;
            SaveStateFile file(files);
            IoStatus opened = file.Open(std::string(name.path));
            if (!name.retroArchNames) {
                EXPECT_FALSE(opened.ok);
                EXPECT_EQ(FirstLine(opened.reason), kNoSaveState);
                continue;
            }
            ASSERT_TRUE(opened.ok) << opened.reason;
            EXPECT_EQ(file.Kind(), "a Snes9x 2005 core state");
            // Energy, 0x15D5 in the original kind of file, is work RAM 0x09C2.
            EXPECT_EQ(file.ReadWord(0x15D5), static_cast<int16_t>(ram[0x9C2] | ram[0x9C3] << 8));
            file.WriteByte(0x15D5, static_cast<uint8_t>(ram[0x9C2] + 1));
            ASSERT_TRUE(file.Commit().ok);
            file.Close();
            const Bytes& saved = files.files[std::string(name.path)];
            ASSERT_EQ(saved.size(), build.size);
            EXPECT_EQ(Differences(saved, state), std::vector<size_t>{build.ramAt + 0x9C2});
        }
    }
}

TEST(RetroArchBareState, AFileOfAnotherSizeIsRefusedWhateverItsName) {
    for (size_t size : kOtherSizes) {
        for (std::string_view path : {"quest.state", "quest.state1", "quest.state.auto"}) {
            SCOPED_TRACE(std::string(path) + " of " + std::to_string(size) + " bytes");
            MemoryFileSystem files;
            const Bytes state = BareState(size, 0, Bytes(kRamSize, 0x5A));
            files.files[std::string(path)] = state;
            SaveStateFile file(files);
            IoStatus opened = file.Open(std::string(path));
            EXPECT_FALSE(opened.ok);
            EXPECT_EQ(FirstLine(opened.reason), kNoSaveState);
            EXPECT_EQ(files.files[std::string(path)], state);
        }
    }
}

}  // namespace
}  // namespace quorvane
