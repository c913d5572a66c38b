/*
 * Tests StateContainer and SaveStateFile. StateContainer recognises a save-state file by its
 * leading bytes and unwraps the compression and wrapper layers around the work RAM. It then wraps
 * an edited RAM back in the same layers. SaveStateFile opens a file through a MemoryFileSystem,
 * addresses that RAM by field offsets, and writes it back on Commit. Most tests build a file from
 * Ram() with the support helpers, unwrap it, and change bytes through WorkRam(). They then wrap it
 * and compare against a file built straight from the changed RAM. Unwrap has to succeed before
 * WorkRam, Kind or Wrap are used.
 */
#include "document/containers/state_container.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "document/containers/container_reasons.h"
#include "document/field_map.h"
#include "document/save_state_file.h"
#include "support/editor_fixture.h"
#include "support/state_containers.h"

namespace quorvane {
namespace {

using namespace testing;

// The tests call this again to rebuild the expected RAM instead of keeping a copy, so they rely on
// every call giving the same kRamSize bytes.
Bytes Ram() {
    return PatternedBytes(kRamSize);
}

TEST(StateContainerTest, RecognisesTodaysContainersByContentAndNothingElse) {
    const Bytes freeze = FreezeFile(Ram());
    // A bare signature such as the two gzip bytes or "BST1" is accepted, so recognition looks only
    // at the leading bytes and not at whether the rest would unwrap.
    for (const Bytes& file : {Gzip(freeze), Rzip(freeze, 0x20000), RastateAround(freeze), freeze,
                              FreezeFile(Ram(), true), Bytes{0x1F, 0x8B}, Text("BST1"),
                              Text("MDFNSVST"), BsnesState(Ram()), AresState(Ram()),
                              MednafenState(Ram()), BsnesV115State(Ram()), Text("#RZIPv")}) {
        EXPECT_TRUE(StateContainer::Recognises(file));
    }
    // Each signature cut short by one character is refused, as are empty input and a single byte.
    // A core state alone is also refused, although a later test unwraps one inside the block
    // wrapper.
    for (const Bytes& file :
         {Bytes{}, Bytes{0x1F}, Text("ZSNES Save State File V0.6\x1a"), Text("#RZIP"),
          Text("RASTAT"), Text("#!s9xsnp"), Text("BST"), Text("MDFNSVS"), PatternedBytes(100),
          Snes9x2005State(Ram()), Snes9x2005State(Ram(), true)}) {
        EXPECT_FALSE(StateContainer::Recognises(file));
    }
}

TEST(StateContainerTest, FindsTheWorkRamAndWrapsItInTheSameLayersWithTheSameSettings) {
    // Each case names one layering and builds it around a given RAM. SCOPED_TRACE tags every
    // failure with that name.
    for (const auto& c : ContainerCases()) {
        SCOPED_TRACE(c.name);
        const Bytes ram = Ram();
        const Bytes file = c.make(ram);
        StateContainer container;
        ASSERT_TRUE(container.Unwrap(file).ok);
        EXPECT_EQ(Bytes(container.WorkRam().begin(), container.WorkRam().end()), ram);
        // Flipping one byte means Wrap cannot pass by handing back the bytes it was given.
        container.WorkRam()[5] ^= 0xFF;
        Bytes wrapped;
        ASSERT_TRUE(container.Wrap(wrapped).ok);

        Bytes expected = Ram();
        expected[5] ^= 0xFF;
        // Comparing after Decompress checks the content of every layer, and the header comparison
        // below checks the settings.
        EXPECT_EQ(Decompress(wrapped), Decompress(c.make(expected)));
        // RZIP: magic, version, chunk size and total size; gzip: magic, method, flags,
        // time, extra flags and system, then the file name if there is one.
        const bool named = file[0] == 0x1F && (file[3] & 0x08) != 0;
        const size_t header = file[0] == '#' && file[1] == 'R' ? 20
                              : file[0] == 0x1F                ? (named ? 20 : 10)
                                                               : 8;
        EXPECT_EQ(Bytes(wrapped.begin(), wrapped.begin() + header),
                  Bytes(file.begin(), file.begin() + header));
    }
}

TEST(StateContainerTest, NamesWhatAFileWasUnwrappedAsTheCoresStateFirst) {
    const std::map<std::string, std::string> expected = {
        {"gzip.001", "a Snes9x freeze file, in gzip compression"},
        {"plain.000", "a Snes9x freeze file"},
        {"rzip-rastate-bsnes-balanced.state6",
         "a bsnes-mercury state, in RetroArch's block wrapper (RASTATE), in RetroArch's "
         "compression (RZIP)"},
        {"rastate-snes9x2005.state",
         "a Snes9x 2005 core state, in RetroArch's block wrapper (RASTATE)"},
        {"bsnes-program-slot.bst", "a bsnes v115 state, in the bsnes program's file (.bst)"},
        {"mesen.mss", "a Mesen 2 state, in Mesen 2's file (.mss)"},
        {"mednafen-faust.mc0", "a mednafen state, in gzip compression"},
        {"ares.bs1", "an ares state"},
    };
    // The count makes a name in the table that no case builds fail at the end, instead of being
    // skipped silently.
    size_t named = 0;
    for (const auto& c : ContainerCases()) {
        const auto kind = expected.find(c.name);
        if (kind == expected.end()) {
            continue;
        }
        StateContainer container;
        ASSERT_TRUE(container.Unwrap(c.make(Ram())).ok) << c.name;
        // As the expected strings show, Kind() names the innermost state first and then each layer
        // outwards.
        EXPECT_EQ(container.Kind(), kind->second);
        ++named;
    }
    EXPECT_EQ(named, expected.size());
}

TEST(StateContainerTest, BytesAfterAGzipMemberComeBackAsTheyWere) {
    Bytes file = Gzip(FreezeFile(Ram()), 9);
    // The trailing bytes follow the complete gzip member and are not part of its stream.
    Append(file, Text("tail"));
    StateContainer container;
    ASSERT_TRUE(container.Unwrap(file).ok);
    container.WorkRam()[0] = 1;
    Bytes wrapped;
    ASSERT_TRUE(container.Wrap(wrapped).ok);
    EXPECT_EQ(Bytes(wrapped.end() - 4, wrapped.end()), Text("tail"));
    // Byte 8 of a gzip header is the extra-flags byte. The file was made at level 9, so Wrap must
    // compress at that level again, not at a default.
    EXPECT_EQ(wrapped[8], 2) << "the slowest level, as the header records";
}

TEST(StateContainerTest, ABstIsCodedAgainAsTheBsnesProgramCodesItAndKeepsItsPreview) {
    const Bytes preview = PatternedBytes(5000);
    StateContainer container;
    ASSERT_TRUE(container.Unwrap(BstFile(BsnesV115State(Ram()), preview)).ok);
    // A run of equal bytes where the pattern had none changes the coded length.
    std::fill(container.WorkRam().begin() + 0x9C2, container.WorkRam().begin() + 0x9D2, 0x63);
    Bytes wrapped;
    ASSERT_TRUE(container.Wrap(wrapped).ok);

    Bytes ram = Ram();
    std::fill(ram.begin() + 0x9C2, ram.begin() + 0x9D2, 0x63);
    // The whole file is compared without decompressing, so the coding and the preview must match
    // byte for byte.
    EXPECT_EQ(wrapped, BstFile(BsnesV115State(ram), preview));
}

TEST(StateContainerTest, DamagedOrForeignContainersFailWithAReasonForTheUser) {
    for (const DamagedCase& c : DamagedCases()) {
        SCOPED_TRACE(c.name);
        // The file is recognised first, so a failure here comes from Unwrap and not from a file
        // that was never taken for a state.
        ASSERT_TRUE(StateContainer::Recognises(c.file));
        StateContainer container;
        IoStatus status = container.Unwrap(c.file);
        EXPECT_FALSE(status.ok);
        EXPECT_EQ(status.reason, c.reason);
    }
}

// Both address pairs in the comment below differ by 0xC13: 0x15D5 - 0x9C2 and 0xE51B - 0xD908.
TEST(StateContainerTest, SaveStateFileAddressesTheWorkRamByTheOriginalOffsets) {
    MemoryFileSystem files;
    Bytes ram = Ram();
    files.files["quest.state"] = Rzip(RastateAround(FreezeFile(ram)), 0x20000);
    SaveStateFile file(files);
    ASSERT_TRUE(file.Open("quest.state").ok);
    // Energy, 0x15D5 in the original kind of file, is RAM address 0x09C2; the map
    // stations, 0xE51B, are 0xD908.
    EXPECT_EQ(file.ReadWord(0x15D5), static_cast<int16_t>(ram[0x9C2] | ram[0x9C3] << 8));
    EXPECT_EQ(file.ReadByte(0xE51B), ram[0xD908]);
    file.WriteByte(0xE51B, static_cast<uint8_t>(ram[0xD908] + 1));
    ASSERT_TRUE(file.Commit().ok);
    Bytes saved = RamOf(Decompress(files.files["quest.state"]));
    // Commit rewrites every layer, yet only the one byte written may differ in the RAM it saves.
    EXPECT_EQ(Differences(saved, ram), std::vector<size_t>{0xD908});
}

TEST(StateContainerTest, EveryFieldLiesInTheWorkRam) {
    for (const Field& field : kFieldMap) {
        // A field must begin at or after kWorkRamOffset, and its end may reach kWorkRamOffset +
        // kRamSize but not pass it.
        EXPECT_GE(field.offset, kWorkRamOffset) << field.name;
        EXPECT_LE(field.offset + field.width, kWorkRamOffset + kRamSize) << field.name;
    }
}

TEST(StateContainerTest, AWriteOutsideTheWorkRamFailsTheCommitAndChangesNothing) {
    MemoryFileSystem files;
    const Bytes file = Gzip(FreezeFile(Ram()));
    files.files["quest.000"] = file;
    SaveStateFile state(files);
    ASSERT_TRUE(state.Open("quest.000").ok);
    // This write lies inside the work RAM.
    state.WriteByte(0x15D5, 1);
    // This offset is the first byte past the work RAM.
    state.WriteByte(kWorkRamOffset + kRamSize, 1);
    EXPECT_FALSE(state.Commit().ok);
    // The commit fails as a whole, so even the valid write is not saved and the stored file is
    // unchanged.
    EXPECT_EQ(files.files["quest.000"], file);
}

}  // namespace
}  // namespace quorvane
