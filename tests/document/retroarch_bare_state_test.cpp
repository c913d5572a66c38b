#include <gtest/gtest.h>

#include <algorithm>
#include <random>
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

Bytes Repeated(std::string_view text, size_t size) {
    Bytes bytes;
    bytes.reserve(size);
    while (bytes.size() < size) {
        bytes.push_back(static_cast<uint8_t>(text[bytes.size() % text.size()]));
    }
    return bytes;
}

// `head` and then `rest` of the file, up to `size` bytes.
Bytes Starting(const Bytes& head, Bytes rest, size_t size) {
    std::copy(head.begin(), head.end(), rest.begin());
    rest.resize(size);
    return rest;
}

Bytes RandomBytes(size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    Bytes bytes(size);
    for (uint8_t& byte : bytes) {
        byte = static_cast<uint8_t>(generator());
    }
    return bytes;
}

// A picture's signature and header chunk, a program's headers: what such files start
// with.
const Bytes kPngHead = {0x89, 'P',  'N',  'G',  0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00,
                        0x0D, 'I',  'H',  'D',  'R',  0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
                        0x00, 0xEF, 0x08, 0x02, 0x00, 0x00, 0x00, 0x3C, 0x5B, 0x6E, 0x91};
const Bytes kElfHead = {0x7F, 'E',  'L',  'F',  0x02, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00,
                        0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x3E, 0x00, 0x01};
const Bytes kPeHead = {'M',  'Z',  0x90, 0x00, 0x03, 0x00, 0x00, 0x00, 0x04, 0x00,
                       0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0xB8, 0x00, 0x00, 0x00};

constexpr std::string_view kPicture = "This is a PNG picture, not a save state.";

struct Stranger {
    std::string name;
    Bytes file;
    // The first line of the reason it is refused with: a picture is named for what
    // it is.
    std::string_view reason = kNoSaveState;
};

// Files of a build's size that are no state: a text, a picture, programs, zeros and
// random bytes, and a state whose fields every real one holds are not all there.
std::vector<Stranger> Strangers(const Build& build) {
    const size_t size = build.size;
    Bytes state = BareState(size, build.ramAt, PatternedBytes(kRamSize));
    PlantSnes9x2005Layout(state, build.ramAt);
    const size_t firstChannel = build.ramAt - 0x10000 - 8 * 22;
    const size_t nmiRegister = build.ramAt + 0x40000 + 0x4210;
    Bytes textHoldingTheRegister = Repeated("Dear diary, today the quest went on.\n", size);
    textHoldingTheRegister[nmiRegister] = 0x82;
    return {
        {"a text", Repeated("Dear diary, today the quest went on.\n", size)},
        {"a text with 0x82 where the register mirror keeps $4210", textHoldingTheRegister},
        {"a picture", Starting(kPngHead, RandomBytes(size, 1), size), kPicture},
        {"a picture of zeros", Starting(kPngHead, Bytes(size, 0), size), kPicture},
        {"an ELF program", Starting(kElfHead, RandomBytes(size, 2), size)},
        {"an ELF program padded with zeros", Starting(kElfHead, Bytes(size, 0), size)},
        {"a PE program", Starting(kPeHead, RandomBytes(size, 3), size)},
        {"zeros", Bytes(size, 0)},
        {"bytes 0xFF", Bytes(size, 0xFF)},
        {"random bytes", RandomBytes(size, 4)},
        {"other random bytes", RandomBytes(size, 5)},
        {"a state whose register mirror lacks the CPU's version", With(state, nmiRegister, {0x80})},
        {"a state whose first DMA channel's direction is 2", With(state, firstChannel, {2})},
        {"a state whose last DMA channel's first-line flag is 2",
         With(state, firstChannel + 7 * 22 + 21, {2})},
        {"a state whose DMA transfer mode is 8", With(state, firstChannel + 3 * 22 + 3, {8})},
    };
}

std::string FirstLine(const std::string& reason) {
    return reason.substr(0, reason.find('\r'));
}

TEST(RetroArchBareState, ASnes9x2005StateOpensOnlyUnderANameRetroArchGivesStates) {
    const Bytes ram = PatternedBytes(kRamSize);
    for (const Build& build : kBuilds) {
        for (const Name& name : kNames) {
            SCOPED_TRACE(std::string(build.name) + " " + std::string(name.path));
            MemoryFileSystem files;
            Bytes state = BareState(build.size, build.ramAt, ram);
            PlantSnes9x2005Layout(state, build.ramAt);
            files.files[std::string(name.path)] = state;
            SaveStateFile file(files);
            IoStatus opened = file.Open(std::string(name.path));
            if (!name.retroArchNames) {
                EXPECT_FALSE(opened.ok);
                EXPECT_EQ(FirstLine(opened.reason), kNoSaveState);
                continue;
            }
            ASSERT_TRUE(opened.ok) << opened.reason;
            EXPECT_EQ(file.Kind(),
                      "a Snes9x 2005 core state, recognised by its size, its name and its layout");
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

// A file of a build's size under a name RetroArch gives states is no state unless it
// holds what every state holds; refused, it stays as it was, and a command to set a
// value writes nothing.
TEST(RetroArchBareState, AFileOfAStatesSizeAndNameThatHoldsNoStatesLayoutIsRefused) {
    for (const Build& build : kBuilds) {
        for (const Stranger& stranger : Strangers(build)) {
            SCOPED_TRACE(stranger.name + " of " + std::string(build.name) + "'s size");
            ASSERT_EQ(stranger.file.size(), build.size);
            MemoryFileSystem files;
            files.files["quest.state"] = stranger.file;
            SaveStateFile file(files);
            IoStatus opened = file.Open("quest.state");
            EXPECT_FALSE(opened.ok) << file.Kind();
            EXPECT_EQ(FirstLine(opened.reason), stranger.reason);
            file.WriteByte(0x15D5, 99);
            EXPECT_FALSE(file.Commit().ok);
            EXPECT_EQ(files.files["quest.state"], stranger.file);
        }
    }
}

}  // namespace
}  // namespace quorvane
