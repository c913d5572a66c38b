// Save states in the containers of today's emulators, opened, saved and opened
// again in the editor; checked with the tests' own zlib reader.
#include <gtest/gtest.h>

#include <string>

#include "document/posix_file_system.h"
#include "editor/messages.h"
#include "support/editor_fixture.h"
#include "support/expected_save.h"
#include "support/state_containers.h"
#include "support/temp_folder.h"

namespace quorvane {
namespace {

using testing::ContainerCases;
using testing::Decompress;
using testing::ExpectedAfterSave;
using testing::kRamInOriginal;
using testing::kRamSize;
using testing::RamOf;
using testing::RamOffsetIn;

// Offset of the two-byte Energy value in the plain save state, low byte first.
constexpr uint32_t kEnergy = 0x15D5;

// Copies the kRamSize bytes of work RAM that start at kRamInOriginal in a plain state.
Bytes RamIn(const Bytes& original) {
    return Bytes(original.begin() + kRamInOriginal, original.begin() + kRamInOriginal + kRamSize);
}

// The content of `file` with its work RAM replaced by `ram`.
Bytes WithRam(Bytes content, const Bytes& oldRam, const Bytes& ram) {
    // RamOffsetIn finds where `oldRam` lies inside the unpacked content. The copy then overwrites
    // exactly that span, so `ram` must be as long as `oldRam`.
    size_t at = RamOffsetIn(content, oldRam);
    std::copy(ram.begin(), ram.end(), content.begin() + static_cast<long>(at));
    return content;
}

// Runs each container case through the shared editor fixture. SetUp derives three buffers: the
// plain state, its work RAM, and the work RAM an unedited save writes.
class ContainerRoundTrip : public testing::EditorFixture {
  protected:
    void SetUp() override {
        // Energy stored as 0x0640, which is 1600, above the largest value the editor keeps, so
        // even an unedited save changes these two bytes.
        original = testing::PatternedSaveState(testing::kFullSize);
        // Energy 1600 loads clamped to 1499: an unedited save writes the clamp.
        original[kEnergy] = 0x40;
        original[kEnergy + 1] = 0x06;
        // The work RAM each container case wraps.
        ram = RamIn(original);
        // What any save of an unedited `original` must leave in work RAM: the same bytes with
        // Energy clamped to 1499.
        expectedRam = RamIn(ExpectedAfterSave(original));
    }

    // Returns true and fails the test with the message text when the fixture's GUI showed the
    // open-failed title. This lets a loop stop at the first container that does not open.
    bool FailedToOpen() const {
        for (const auto& message : gui.messages) {
            if (message.title == kOpenFailed.title) {
                ADD_FAILURE() << message.text;
                return true;
            }
        }
        return false;
    }

    Bytes original;
    Bytes ram;
    Bytes expectedRam;
};

TEST_F(ContainerRoundTrip, AnUneditedSaveChangesOnlyWhatTheOriginalContainersSaveChanges) {
    // ContainerCases gives each supported container kind a name and a function that wraps work RAM
    // in it; the name doubles as the file's path.
    for (const auto& c : ContainerCases()) {
        SCOPED_TRACE(c.name);
        // The container is built around the unclamped RAM, so saving must write the clamp.
        const Bytes file = c.make(ram);
        files.files[c.name] = file;
        gui.messages.clear();
        Open(c.name);
        ASSERT_FALSE(FailedToOpen());
        EXPECT_EQ(C("txtEnergy").text, "1499");
        // The caption is built as the file's name followed by "-Quorvane Editor".
        EXPECT_EQ(model.WindowCaption(), c.name + "-Quorvane Editor");
        Save();

        const Bytes& saved = files.files[c.name];
        // The first eight bytes hold the container's own header, so equal bytes show the save kept
        // the container kind.
        EXPECT_EQ(Bytes(saved.begin(), saved.begin() + 8), Bytes(file.begin(), file.begin() + 8))
            << "the same container";
        const Bytes content = Decompress(saved);
        // The whole unpacked content must equal the opened content with only the work RAM
        // replaced, so every byte outside the RAM survives the round trip.
        EXPECT_EQ(content, WithRam(Decompress(file), ram, expectedRam));
        EXPECT_EQ(RamOf(content), expectedRam);
    }
}

TEST_F(ContainerRoundTrip, OneEditChangesOnlyItsBytesAndTheResultOpensAgain) {
    for (const auto& c : ContainerCases()) {
        SCOPED_TRACE(c.name);
        // A file whose unedited save changes nothing, so that the edit alone shows.
        const Bytes unchanged = c.make(expectedRam);
        files.files[c.name] = unchanged;
        Open(c.name);
        ASSERT_FALSE(FailedToOpen());
        Type("txtEnergy", "1234");
        Save();

        // 1234 is 0x04D2, so the expected bytes are D2 then 04, at Energy's offset within the work
        // RAM.
        Bytes edited = expectedRam;
        edited[kEnergy - kRamInOriginal] = 1234 & 0xFF;
        edited[kEnergy + 1 - kRamInOriginal] = 1234 >> 8;
        const Bytes content = Decompress(files.files[c.name]);
        EXPECT_EQ(content, WithRam(Decompress(unchanged), expectedRam, edited));
        // Differences lists the RAM offsets where the two buffers differ; exactly the two Energy
        // bytes may appear.
        EXPECT_EQ(testing::Differences(RamOf(content), expectedRam),
                  (std::vector<size_t>{kEnergy - kRamInOriginal, kEnergy + 1 - kRamInOriginal}));

        // A second editor with its own GUI, over the same in-memory files, opens the saved file
        // fresh. That shows the result is readable and holds the edit.
        testing::ScriptedGui otherGui;
        Editor other(otherGui, files);
        otherGui.ChooseFile(c.name, c.name);
        other.OpenSaveState();
        EXPECT_TRUE(otherGui.messages.empty());
        EXPECT_EQ(other.Model().Get("txtEnergy").text, "1234");
    }
}

TEST_F(ContainerRoundTrip, AnUneditedSaveOfAStateThatNeedsNoCorrectionLeavesTheFileAsItWas) {
    for (const auto& c : ContainerCases()) {
        SCOPED_TRACE(c.name);
        // Clamped RAM again: nothing needs writing, so the file must come back byte for byte, not
        // merely with equal content.
        const Bytes file = c.make(expectedRam);
        files.files[c.name] = file;
        Open(c.name);
        Save();
        EXPECT_EQ(files.files[c.name], file);
        EXPECT_EQ(gui.messages.back().text, "The file has been saved successfully.");
    }
}

TEST_F(ContainerRoundTrip, AnEditInTheOriginalContainerAndInAnyOtherWritesTheSameRam) {
    // The plain, uncompressed state; its work RAM lies at kRamInOriginal.
    files.files["game.zst"] = original;
    Open("game.zst");
    Type("txtMissiles", "77");
    Click("chkKillKraid");
    Save();
    // The RAM the plain file holds after the edit, the reference for every container.
    const Bytes viaOriginal = RamIn(files.files["game.zst"]);
    for (const auto& c : ContainerCases()) {
        SCOPED_TRACE(c.name);
        // Built from the unclamped RAM, like `original`, so the clamp applies in each container as
        // it did in the plain file.
        files.files[c.name] = c.make(ram);
        Open(c.name);
        Type("txtMissiles", "77");
        Click("chkKillKraid");
        Save();
        EXPECT_EQ(RamOf(Decompress(files.files[c.name])), viaOriginal);
    }
}

// The file a save wrote, in a new container and, on disk, as a new file, is what the
// editor knows: saving again asks nothing about another program's changes.
TEST_F(ContainerRoundTrip, ASecondSaveFindsTheFileAsTheFirstLeftIt) {
    // The same check on the fixture's in-memory files and on real files under a temporary folder.
    testing::TempFolder folder;
    PosixFileSystem disk;
    for (bool onDisk : {false, true}) {
        for (const auto& c : ContainerCases()) {
            SCOPED_TRACE(c.name + (onDisk ? " on disk" : " in memory"));
            testing::ScriptedGui savingGui;
            // A fresh editor for each case, so nothing remembered from an earlier case can hide a
            // question about another program's change.
            Editor saving(savingGui, onDisk ? static_cast<FileSystem&>(disk) : files);
            const std::string path = onDisk ? folder.File(c.name) : c.name;
            if (onDisk) {
                testing::WriteFile(path, c.make(ram));
            } else {
                files.files[path] = c.make(ram);
            }
            savingGui.ChooseFile(path, c.name);
            saving.OpenSaveState();
            // Two saves in a row. If the first save's own write counted as a change on disk, the
            // second would ask and not save.
            for (const char* energy : {"1000", "1001"}) {
                saving.Model().SetText(saving.Model().Get("txtEnergy"), energy);
                // SaveMode::Agreed saves without the confirmation question, so the loop needs no
                // scripted answers.
                ASSERT_TRUE(saving.WriteSaveState(SaveMode::Agreed));
                EXPECT_EQ(savingGui.messages.back().text, kSaved.text);
            }
            for (const auto& message : savingGui.messages) {
                // The changed-on-disk text must appear in no message at all, not only in the last
                // one.
                EXPECT_EQ(message.text.find(kChangedOnDisk.text), std::string::npos);
            }
            const Bytes saved = onDisk ? testing::ReadFile(path) : files.files[path];
            const Bytes savedRam = RamOf(Decompress(saved));
            // 1001 is 0x03E9: E9 low, 03 high, the second of the two saves.
            EXPECT_EQ(savedRam[kEnergy - kRamInOriginal], 1001 & 0xFF);
            EXPECT_EQ(savedRam[kEnergy + 1 - kRamInOriginal], 1001 >> 8);
        }
    }
}

TEST_F(ContainerRoundTrip, ADamagedOrForeignContainerIsAFailedOpenWithItsReasonAndChangesNothing) {
    // A loaded, edited document is in place before each damaged open, so the test can show that a
    // failed open keeps it.
    files.files["loaded.zst"] = original;
    Open("loaded.zst");
    Type("txtMissiles", "77");
    // DamagedCases pairs each damaged or foreign file with the exact reason text the failed open
    // must end with.
    for (const auto& c : testing::DamagedCases()) {
        SCOPED_TRACE(c.name);
        files.files["damaged"] = c.file;
        // Snapshots of every file and of the whole window, compared after the failed open.
        const auto filesBefore = files.files;
        const auto windowBefore = WindowState();
        gui.messages.clear();
        Open("damaged");

        // The failure is the second of exactly two messages.
        ASSERT_EQ(gui.messages.size(), 2u);
        EXPECT_EQ(gui.messages[1].text,
                  "The file \"damaged\" couldn't be opened.\rIn the current folder.\r" +
                      std::string(c.reason));
        EXPECT_EQ(gui.messages[1].title, kOpenFailed.title);
        EXPECT_EQ(gui.messages[1].icon, MessageIcon::Critical);
        EXPECT_EQ(files.files, filesBefore);
        EXPECT_EQ(WindowState(), windowBefore);
        EXPECT_EQ(editor.File().Path(), "loaded.zst");
        // The busy cursor must be cleared on the failure path as well.
        EXPECT_FALSE(gui.waitCursor);
    }
    // The loaded file is still the one a save writes.
    Save();
    // 0x15D9 holds Missiles in the plain state; 77 there shows the edit typed before the failed
    // opens was still the one saved.
    EXPECT_EQ(files.files["loaded.zst"][0x15D9], 77);
}

}  // namespace
}  // namespace quorvane
