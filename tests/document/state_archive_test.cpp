#include "document/containers/state_archive.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "document/containers/container_reasons.h"
#include "support/state_archives.h"
#include "support/temp_folder.h"

namespace quorvane {
namespace {

using namespace testing;

// The time a DOS time stamp names on this machine's clock.
int64_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    fields.tm_isdst = -1;
    return std::mktime(&fields);
}

ZipEntry Entry(const std::string& name, const Bytes& data, int day, int hour, int minute) {
    return ZipEntry{name, data, DosTime(hour, minute, 10), DosDate(2026, 11, day)};
}

Bytes SmallSlot(uint8_t fill) {
    Bytes bst = {0x00, 0x00, 0x22, 0x5A};
    Append(bst, Bytes(40, fill));
    return bst;
}

TEST(StateArchiveTest, ListsEveryStateOfTheBsnesProgramNewestFirstAndNothingElse) {
    const Bytes archive = ZipArchive({
        Entry("Quick/Slot 1.bst", SmallSlot(1), 3, 9, 0),
        Entry("Quick/Slot 3.bst", SmallSlot(3), 5, 20, 15),
        Entry("Quick/notes.txt", Text("not a state"), 9, 9, 0),
        Entry("Quick/Slot 10.bst", SmallSlot(10), 9, 9, 0),
        Entry("Quick/Undo.bst", SmallSlot(4), 5, 8, 30),
        Entry("Managed/Before the boss.bst", SmallSlot(5), 4, 12, 0),
        Entry("Managed/.bst", SmallSlot(6), 9, 9, 0),
        Entry("Slot 2.bst", SmallSlot(7), 9, 9, 0),
        Entry("Quick/Redo.bst", SmallSlot(8), 1, 7, 45),
    });
    std::vector<ArchivedState> states;
    ASSERT_TRUE(ListArchivedStates(archive, states).ok);
    struct Expected {
        std::string path;
        std::string name;
        int64_t saved;
    };
    const std::vector<Expected> expected = {
        {"Quick/Slot 3.bst", "Slot 3", LocalTime(2026, 11, 5, 20, 15, 10)},
        {"Quick/Undo.bst", "Undo", LocalTime(2026, 11, 5, 8, 30, 10)},
        {"Managed/Before the boss.bst", "Before the boss", LocalTime(2026, 11, 4, 12, 0, 10)},
        {"Quick/Slot 1.bst", "Slot 1", LocalTime(2026, 11, 3, 9, 0, 10)},
        {"Quick/Redo.bst", "Redo", LocalTime(2026, 11, 1, 7, 45, 10)},
    };
    ASSERT_EQ(states.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(states[i].path, expected[i].path);
        EXPECT_EQ(states[i].name, expected[i].name);
        EXPECT_EQ(states[i].saved, expected[i].saved) << expected[i].name;
    }
    EXPECT_EQ(FindArchivedState(states, "slot 1"), &states[3]);
    EXPECT_EQ(FindArchivedState(states, "Quick/Undo.bst"), &states[1]);
    EXPECT_EQ(FindArchivedState(states, "before the BOSS"), &states[2]);
    EXPECT_EQ(FindArchivedState(states, "Slot 2"), nullptr);
}

// Whether `unzip -t` finds every entry of `archive` sound; skipped by name without it.
void ExpectUnzipFindsItSound(const Bytes& archive) {
    if (std::system("command -v unzip >/dev/null 2>&1") != 0) {
        std::printf("unzip is not installed: the archive was not tested with it\n");
        return;
    }
    TempFolder folder;
    const std::string path = folder.File("game.bsz");
    WriteFile(path, archive);
    EXPECT_EQ(std::system(("unzip -tqq '" + path + "' >/dev/null 2>&1").c_str()), 0);
}

TEST(StateArchiveTest, ARewrittenStateChangesItsEntryAloneAndTheOthersStayByteForByte) {
    const Bytes ram = PatternedBytes(kRamSize);
    Bytes edited = ram;
    edited[0x9C6] = 99;
    // Equal bytes where the pattern had none: the coded state gets shorter.
    std::fill(edited.begin() + 0x100, edited.begin() + 0x200, 0);
    const std::vector<ZipEntry> entries = {
        Entry("Quick/Slot 1.bst", SlotOf(ram), 3, 9, 0),
        Entry("Quick/Slot 2.bst", SlotOf(ram), 4, 10, 0),
        Entry("Managed/Boss.bst", SlotOf(ram), 5, 11, 0),
        Entry("Quick/Undo.bst", SlotOf(ram), 6, 12, 0),
    };
    const Bytes archive = ZipArchive(entries);
    Bytes rewritten;
    ASSERT_TRUE(ReplaceArchivedState(archive, "Quick/Slot 2.bst", SlotOf(edited), rewritten).ok);

    const std::vector<ZipPart> before = ZipParts(archive);
    const std::vector<ZipPart> after = ZipParts(rewritten);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        SCOPED_TRACE(after[i].name);
        EXPECT_EQ(after[i].name, entries[i].name) << "in the same order";
        EXPECT_EQ(after[i].crc, Crc32(after[i].data));
        EXPECT_EQ(after[i].method, 0);
        EXPECT_EQ(after[i].time, entries[i].time);
        EXPECT_EQ(after[i].date, entries[i].date);
        if (i != 1) {
            EXPECT_EQ(after[i].local, before[i].local);
        }
    }
    EXPECT_EQ(after[1].data, SlotOf(edited));
    EXPECT_LT(after[1].data.size(), before[1].data.size());
    ExpectUnzipFindsItSound(rewritten);
}

TEST(StateArchiveTest, ADeflatedStateIsReadAndWrittenBackDeflated) {
    const Bytes ram = PatternedBytes(kRamSize);
    Bytes edited = ram;
    edited[0x9C6] = 99;
    std::vector<ZipEntry> entries = {Entry("Quick/Slot 1.bst", SlotOf(ram), 3, 9, 0),
                                     Entry("Quick/Slot 2.bst", SlotOf(ram), 4, 10, 0)};
    entries[0].method = 8;
    entries[1].method = 8;
    const Bytes archive = ZipArchive(entries);
    Bytes state;
    ASSERT_TRUE(ReadArchivedState(archive, "Quick/Slot 1.bst", state).ok);
    EXPECT_EQ(state, SlotOf(ram));

    Bytes rewritten;
    ASSERT_TRUE(ReplaceArchivedState(archive, "Quick/Slot 1.bst", SlotOf(edited), rewritten).ok);
    const std::vector<ZipPart> after = ZipParts(rewritten);
    EXPECT_EQ(after[0].method, 8);
    EXPECT_EQ(after[0].data, SlotOf(edited));
    EXPECT_EQ(after[0].crc, Crc32(SlotOf(edited)));
    EXPECT_EQ(after[1].local, ZipParts(archive)[1].local);
    ExpectUnzipFindsItSound(rewritten);
}

// Offsets in an archive of two entries of 44 bytes named "Quick/Slot N.bst".
constexpr size_t kEntry = 30 + 16 + 44;
constexpr size_t kCentralAt = 2 * kEntry;
constexpr size_t kCentralRecord = 46 + 16;
constexpr size_t kEndAt = kCentralAt + 2 * kCentralRecord;

TEST(StateArchiveTest, ADamagedArchiveIsRefusedWithTheReason) {
    const Bytes archive = ZipArchive({Entry("Quick/Slot 1.bst", SmallSlot(1), 3, 9, 0),
                                      Entry("Quick/Slot 2.bst", SmallSlot(2), 4, 9, 0)});
    ASSERT_EQ(archive.size(), kEndAt + 22);
    struct Case {
        std::string name;
        Bytes archive;
        std::string_view reason;
    };
    const std::vector<Case> cases = {
        {"cut in its central directory", Cut(archive, kCentralAt + 50), kArchiveDamaged},
        {"cut before its end record", Cut(archive, kEndAt), kArchiveDamaged},
        {"a local offset that points into the other entry",
         With(archive, kCentralAt + kCentralRecord + 42, {20}), kArchiveDamaged},
        {"a local offset past the end", With(archive, kCentralAt + 42, {0xFF, 0xFF, 0, 0}),
         kArchiveDamaged},
        {"a central directory offset that is wrong", With(archive, kEndAt + 16, {10}),
         kArchiveDamaged},
        {"an end record that counts more entries", With(archive, kEndAt + 8, {3, 0, 3, 0}),
         kArchiveDamaged},
        {"text files alone", ZipArchive({Entry("notes.txt", Text("hello"), 1, 1, 1)}),
         kArchiveNoState},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ArchivedState> states;
        Bytes state;
        IoStatus status = ListArchivedStates(c.archive, states);
        if (status.ok) {
            status = ReadArchivedState(c.archive, states.front().path, state);
        }
        EXPECT_FALSE(status.ok);
        EXPECT_EQ(status.reason, c.reason);
    }
    // The data changed after its checksum was taken.
    Bytes state;
    const IoStatus status =
        ReadArchivedState(With(archive, 30 + 16 + 20, {0xEE}), "Quick/Slot 1.bst", state);
    EXPECT_EQ(status.reason, kArchiveStateDamaged);
}

// zip writes a time stamp and the owner in extra fields, which libzip would put in
// another order: such an archive opens, and is not written.
TEST(StateArchiveTest, AnArchiveWithMoreThanBsnesWritesOpensButIsNotWritten) {
    const Bytes extra = {0x55, 0x54, 0x05, 0x00, 0x03, 0x30, 0xE3, 0x1E, 0x6B, 0x75, 0x78, 0x0B,
                         0x00, 0x01, 0x04, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00};
    std::vector<ZipEntry> entries = {Entry("Quick/Slot 1.bst", SmallSlot(1), 3, 9, 0),
                                     Entry("Quick/Slot 2.bst", SmallSlot(2), 4, 9, 0)};
    entries[1].extra = extra;
    Bytes withExtra = ZipArchive(entries);
    Bytes state;
    ASSERT_TRUE(ReadArchivedState(withExtra, "Quick/Slot 1.bst", state).ok);
    EXPECT_EQ(state, SmallSlot(1));
    Bytes rewritten;
    IoStatus status = ReplaceArchivedState(withExtra, "Quick/Slot 1.bst", SmallSlot(9), rewritten);
    EXPECT_FALSE(status.ok);
    EXPECT_EQ(status.reason, kArchiveNotAsBsnesWrites);

    // Bytes before the first entry, and a data descriptor's place, alike.
    Bytes prefixed = Text("junk");
    Append(prefixed, ZipArchive({entries[0]}));
    status = ReplaceArchivedState(prefixed, "Quick/Slot 1.bst", SmallSlot(9), rewritten);
    EXPECT_FALSE(status.ok);
}

}  // namespace
}  // namespace quorvane
