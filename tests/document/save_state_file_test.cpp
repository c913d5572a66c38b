/*
 * Checks SaveStateFile over a MemoryFileSystem. Open reads a file, then ReadByte, ReadWord,
 * WriteByte and WriteWord work on the copy the document holds. Commit writes that copy back, while
 * Close or CloseAsOnDisk end the session. The tests show the file on disk changes only when a
 * Commit succeeds, and that ChangedOnDisk compares a fresh read with what the document last read
 * or saved. They also check when the document's storage is given back or kept between opens. The
 * last test checks the field map: which fields are numeric, and that no two fields share a byte.
 */
#include "document/save_state_file.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "document/field_map.h"
#include "support/memory_file_system.h"
#include "support/temp_folder.h"
#include "window/numeric_fields.h"

namespace quorvane {
namespace {

using testing::MemoryFileSystem;
using testing::PatternedBytes;

// Each test gets fresh files holding a 64 KiB game.zst. `file` is declared after `files` because
// members are built in declaration order and `file` is constructed over `files`.
class SaveStateFileTest : public ::testing::Test {
  protected:
    void SetUp() override { files.files["game.zst"] = PatternedBytes(0x10000); }

    MemoryFileSystem files;
    SaveStateFile file{files};
};

TEST_F(SaveStateFileTest, ReadsAndWritesOnlyTheBytesOfTheirField) {
    const Bytes before = files.files["game.zst"];
    ASSERT_TRUE(file.Open("game.zst").ok);
    EXPECT_EQ(file.ReadByte(0x15DD), before[0x15DD]);
    // A word is read low byte first and as a signed 16-bit value.
    EXPECT_EQ(file.ReadWord(0x15D5), static_cast<int16_t>(before[0x15D5] | before[0x15D6] << 8));

    file.WriteWord(0x15D5, -1);
    file.WriteByte(0x15DD, 0x42);
    ASSERT_TRUE(file.Commit().ok);

    // Only the three bytes of the two written fields may differ from the file as it was read.
    Bytes expected = before;
    expected[0x15D5] = 0xFF;
    expected[0x15D6] = 0xFF;
    expected[0x15DD] = 0x42;
    EXPECT_EQ(files.files["game.zst"], expected);
}

TEST_F(SaveStateFileTest, WordsAreLittleEndianAndSigned) {
    ASSERT_TRUE(file.Open("game.zst").ok);
    struct Case {
        int16_t value;
        uint8_t low;
        uint8_t high;
    };
    // 1499 is 0x05DB, so its low byte is 0xDB and its high byte 0x05. -1 is 0xFFFF, and -32768 and
    // 32767 are the ends of the int16_t range.
    for (const Case& c : {Case{1499, 0xDB, 0x05}, Case{-1, 0xFF, 0xFF}, Case{-32768, 0x00, 0x80},
                          Case{32767, 0xFF, 0x7F}}) {
        file.WriteWord(0x100, c.value);
        EXPECT_EQ(file.ReadByte(0x100), c.low);
        EXPECT_EQ(file.ReadByte(0x101), c.high);
        EXPECT_EQ(file.ReadWord(0x100), c.value);
    }
}

// The file is 30 bytes long, with 1, 2, 3 at offsets 27 to 29. ReadByte(30) is past the end and
// gives 0. ReadWord(29) joins 3 with a 0 past the end, giving 3. Writing at 34 makes the file 35
// bytes long, and offsets 30 to 33 become zeros.
TEST_F(SaveStateFileTest, ShortFileReadsZeroPastItsEndAndGrowsWithZeroBytes) {
    // The signature's 27 bytes, then 1, 2, 3.
    Bytes shortFile = testing::ZsnesStart();
    shortFile.insert(shortFile.end(), {1, 2, 3});
    files.files["short.zst"] = shortFile;
    ASSERT_TRUE(file.Open("short.zst").ok);
    EXPECT_EQ(file.ReadByte(30), 0);
    EXPECT_EQ(file.ReadWord(29), 3);
    EXPECT_EQ(file.ReadWord(0x15D5), 0);

    file.WriteByte(34, 9);
    ASSERT_TRUE(file.Commit().ok);
    shortFile.insert(shortFile.end(), {0, 0, 0, 0, 9});
    EXPECT_EQ(files.files["short.zst"], shortFile);
}

// A failed Open leaves the document closed and must not create the file it was asked for.
TEST_F(SaveStateFileTest, MissingFileIsAFailureAndIsNotCreated) {
    IoStatus status = file.Open("missing.zst");
    EXPECT_FALSE(status.ok);
    EXPECT_FALSE(status.reason.empty());
    EXPECT_EQ(files.files.count("missing.zst"), 0u);
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(SaveStateFileTest, FailedCommitOrCloseWithoutCommitLeavesTheFileAsItWas) {
    const Bytes before = files.files["game.zst"];
    ASSERT_TRUE(file.Open("game.zst").ok);
    file.WriteByte(5, 0);
    // failWrite makes the in-memory file system refuse writes, so Commit has to report the failure
    // and leave the old bytes in place.
    files.failWrite = true;
    EXPECT_FALSE(file.Commit().ok);
    EXPECT_EQ(files.files["game.zst"], before);

    files.failWrite = false;
    ASSERT_TRUE(file.Open("game.zst").ok);
    file.WriteByte(5, 0);
    // Close without Commit discards the edit. No write is counted over the whole test.
    file.Close();
    EXPECT_EQ(files.files["game.zst"], before);
    EXPECT_EQ(files.writes, 0);
}

// CloseAsOnDisk records what was read, and ChangedOnDisk compares the next read with that record.
// A Commit updates the record, so a reopen after the document's own save counts as unchanged,
// while one flipped byte or one extra byte counts as changed.
TEST_F(SaveStateFileTest, TellsWhetherTheFileChangedOnDiskSinceItWasReadOrLastSaved) {
    ASSERT_TRUE(file.Open("game.zst").ok);
    file.CloseAsOnDisk();
    ASSERT_TRUE(file.Open("game.zst").ok);
    EXPECT_FALSE(file.ChangedOnDisk());
    file.WriteByte(0x105, 0);
    ASSERT_TRUE(file.Commit().ok);
    file.Close();
    ASSERT_TRUE(file.Open("game.zst").ok);
    EXPECT_FALSE(file.ChangedOnDisk()) << "what the document saved is what it knows";
    file.Close();

    files.files["game.zst"][0x107] ^= 1;
    ASSERT_TRUE(file.Open("game.zst").ok);
    EXPECT_TRUE(file.ChangedOnDisk()) << "another byte";
    file.Close();
    files.files["game.zst"][0x107] ^= 1;
    files.files["game.zst"].push_back(0);
    ASSERT_TRUE(file.Open("game.zst").ok);
    EXPECT_TRUE(file.ChangedOnDisk()) << "another size";
}

// A large file's bytes are given back on Close. For a save-state-sized file, CloseAsOnDisk keeps
// its bytes and the copy from disk, under 1 MiB, and the next open reuses them. After a large
// file's CloseAsOnDisk its bytes stay until a smaller file is opened.
TEST_F(SaveStateFileTest, GivesTheStorageOfALargeFileBackAndKeepsThatOfASaveState) {
    files.files["large.zst"] = PatternedBytes(kLargestFile);
    ASSERT_TRUE(file.Open("large.zst").ok);
    EXPECT_GE(file.StorageBytes(), kLargestFile);
    file.Close();
    EXPECT_LT(file.StorageBytes(), size_t{1} << 20) << "given back once the file is closed";

    for (int open = 0; open < 2; ++open) {
        ASSERT_TRUE(file.Open("game.zst").ok);
        file.CloseAsOnDisk();
    }
    size_t kept = file.StorageBytes();
    EXPECT_GE(kept, 2 * files.files["game.zst"].size()) << "the bytes and those on disk";
    EXPECT_LT(kept, size_t{1} << 20);
    ASSERT_TRUE(file.Open("game.zst").ok);
    file.CloseAsOnDisk();
    EXPECT_EQ(file.StorageBytes(), kept) << "reused from one open to the next";

    ASSERT_TRUE(file.Open("large.zst").ok);
    file.CloseAsOnDisk();
    EXPECT_GE(file.StorageBytes(), kLargestFile) << "the document's own bytes";
    ASSERT_TRUE(file.Open("game.zst").ok);
    file.CloseAsOnDisk();
    EXPECT_LT(file.StorageBytes(), size_t{1} << 20) << "given back once another file is open";
}

TEST(FieldMap, HoldsNineteenNumericFieldsFirstAndNoOverlaps) {
    for (size_t i = 0; i < kFieldMap.size(); ++i) {
        // The first kNumericFieldCount entries are exactly the ones with an encoding, and each has
        // exactly one numeric box; every later entry has neither.
        EXPECT_EQ(kFieldMap[i].encoding.has_value(), i < kNumericFieldCount) << kFieldMap[i].name;
        EXPECT_EQ(std::ranges::count(NumericBoxes(), kFieldMap[i].id, &NumericBox::field),
                  i < kNumericFieldCount ? 1 : 0)
            << kFieldMap[i].name;
        for (size_t j = i + 1; j < kFieldMap.size(); ++j) {
            const Field& a = kFieldMap[i];
            const Field& b = kFieldMap[j];
            // Fields cover the half-open ranges [offset, offset+width), and two fields are apart
            // when one ends at or before the other starts. For example, a 2-byte field at 0x15D5
            // ends at 0x15D7. Every pair is checked.
            EXPECT_TRUE(a.offset + a.width <= b.offset || b.offset + b.width <= a.offset)
                << a.name << " overlaps " << b.name;
        }
    }
    EXPECT_EQ(NumericField(FieldId::Energy).offset, 0x15D5u);
    EXPECT_EQ(NumericField(FieldId::MinutesLeft).encoding, Encoding::HexByte);
    // NumericField throws std::out_of_range when given a field that has no numeric encoding.
    EXPECT_THROW(NumericField(FieldId::HudTiles), std::out_of_range);
    // Bytes the editor must never touch.
    for (uint32_t offset : {0x15DEu, 0x15F4u, 0xD235u, 0xD236u, 0xD23Bu, 0xD275u, 0x13B3u}) {
        EXPECT_FALSE(IsMappedOffset(offset)) << std::hex << offset;
    }
}

}  // namespace
}  // namespace quorvane
