/*
 * Checks the bsnes state archive functions on zip archives built by the support helpers:
 * ListArchivedStates, ReadArchivedState and ReplaceArchivedState. A listing holds only the .bst
 * entries the expectations name, newest first, using each entry's DOS stamp read in local time. A
 * replacement rewrites one entry and keeps its method, its stamp and every other local record byte
 * for byte. Damaged archives, and archives that zip readers could read in different ways, are
 * refused with a reason constant. When unzip and python3 are installed, their view of each archive
 * is compared with the editor's.
 */
#include "document/containers/state_archive.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "document/containers/container_reasons.h"
#include "support/state_archives.h"
#include "support/temp_folder.h"

namespace quorvane {
namespace {

using namespace testing;

// The time a DOS time stamp names on this machine's clock.
int64_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
    // tm_year counts from 1900 and tm_mon from 0. tm_isdst -1 lets mktime decide whether daylight
    // saving applies. mktime also normalises out-of-range fields, which the date-0 case relies on.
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
    // Every entry has 10 seconds and the same year and month, so in the listing only day, hour and
    // minute set the order.
    return ZipEntry{name, data, DosTime(hour, minute, 10), DosDate(2026, 11, day)};
}

Bytes SmallSlot(uint8_t fill) {
    // 44 bytes: four fixed bytes, then 40 copies of `fill`, so each slot's data tells which entry
    // it came from. The offset constants below count on this size.
    Bytes bst = {0x00, 0x00, 0x22, 0x5A};
    Append(bst, Bytes(40, fill));
    return bst;
}

TEST(StateArchiveTest, ListsEveryStateOfTheBsnesProgramNewestFirstAndNothingElse) {
    // Slot 3 (day 5, 20:15) comes before Undo (day 5, 08:30), then day 4, day 3 and day 1. The
    // text file, the entry outside any folder and the empty name ".bst" are left out, and so is
    // Slot 10, even though its stamp is newest.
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
}

// Whether `unzip -t` finds every entry of `archive` sound; skipped by name without it.
void ExpectUnzipFindsItSound(const Bytes& archive) {
    // `command -v` succeeds only if unzip is found; without it the check prints a note and returns
    // rather than failing.
    if (std::system("command -v unzip >/dev/null 2>&1") != 0) {
        std::printf("unzip is not installed: the archive was not tested with it\n");
        return;
    }
    TempFolder folder;
    const std::string path = folder.File("game.bsz");
    WriteFile(path, archive);
    // `-t` tests each entry's data against its checksum and `-qq` silences it, so exit status 0
    // means every entry passed.
    EXPECT_EQ(std::system(("unzip -tqq '" + path + "' >/dev/null 2>&1").c_str()), 0);
}

TEST(StateArchiveTest, ARewrittenStateChangesItsEntryAloneAndTheOthersStayByteForByte) {
    const Bytes ram = PatternedBytes(kRamSize);
    Bytes edited = ram;
    // The zero-filled range codes into runs, so the new state is shorter than the old. The entries
    // after it must then move.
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
        // Only local records are compared, because the central records of later entries hold local
        // offsets, and those change when the second entry shrinks.
        EXPECT_EQ(after[i].name, entries[i].name) << "in the same order";
        EXPECT_EQ(after[i].crc, Crc32(after[i].data));
        // Method 0 stores data without compression, as each entry was built.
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
    // Method 8 is deflate. The rewritten entry must stay deflated, while its CRC is taken over the
    // uncompressed state.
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
// With 90-byte entries (30-byte local header, 16-byte name, 44 data bytes), the central directory
// starts at 180.
constexpr size_t kCentralAt = 2 * kEntry;
constexpr size_t kCentralRecord = 46 + 16;
// Two 62-byte central records put the end record at 304. The end record is 22 bytes, so the
// archive is 326.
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
    // These are zip format fields. At +42 a central record holds its entry's local header offset,
    // so 20 points into the first entry's header. At +16 the end record holds the central
    // directory offset, and at +8 and +10 its two 2-byte entry counts. Cutting at kCentralAt+50
    // stops inside the first central record.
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
        // Some damage is found only on reading, so a listing that succeeds goes on to read its
        // first state; whichever call fails first supplies the reason.
        if (status.ok) {
            status = ReadArchivedState(c.archive, states.front().path, state);
        }
        EXPECT_FALSE(status.ok);
        EXPECT_EQ(status.reason, c.reason);
    }
    // The data changed after its checksum was taken.
    Bytes state;
    // Offset 66 is the 21st data byte of the first entry. Changing it breaks that entry's
    // checksum, which gives a reason of its own, apart from a damaged archive.
    const IoStatus status =
        ReadArchivedState(With(archive, 30 + 16 + 20, {0xEE}), "Quick/Slot 1.bst", state);
    EXPECT_EQ(status.reason, kArchiveStateDamaged);
}

// zip writes a time stamp and the owner in extra fields, which the editor does not
// keep in place when an entry before them changes length: such an archive opens,
// and is not written.
TEST(StateArchiveTest, AnArchiveWithMoreThanBsnesWritesOpensButIsNotWritten) {
    const Bytes extra = {0x55, 0x54, 0x05, 0x00, 0x03, 0x30, 0xE3, 0x1E, 0x6B, 0x75, 0x78, 0x0B,
                         0x00, 0x01, 0x04, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00};
    std::vector<ZipEntry> entries = {Entry("Quick/Slot 1.bst", SmallSlot(1), 3, 9, 0),
                                     Entry("Quick/Slot 2.bst", SmallSlot(2), 4, 9, 0)};
    // Only the second entry has extra fields. Reading the first still works, but replacing it is
    // refused, even with a state of the same 44 bytes.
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

// The entry Quick/Slot 1.bst twice: the first listed by the first end record, the
// second by the end record in that one's comment.
Bytes TwoEndRecords() {
    return SecondEndRecordInTheComment(Entry("Quick/Slot 1.bst", SmallSlot(0x11), 3, 9, 0),
                                       Entry("Quick/Slot 1.bst", SmallSlot(0x22), 3, 9, 0));
}

// Names of bytes a terminal acts on (ESC, BEL, the one-byte CSI) and of Latin-1.
const std::vector<std::string> kOddNames = {
    "Managed/\x1B[31mRed.bst",
    "Managed/Bell\x07.bst",
    "Managed/\x9B"
    "2J.bst",
    "Managed/Caf\xE9.bst",
};

// Entry i gets fill 0x30+i, so its bytes show which name it was stored under.
Bytes OddlyNamed() {
    std::vector<ZipEntry> entries;
    for (size_t i = 0; i < kOddNames.size(); ++i) {
        entries.push_back(Entry(kOddNames[i], SmallSlot(static_cast<uint8_t>(0x30 + i)), 3, 9, 0));
    }
    return ZipArchive(entries);
}

// Each state's name and bytes, in the order of the central directory.
using View = std::vector<std::pair<std::string, Bytes>>;

// The editor's view of `archive`: the states it lists (all saved at one time, so in
// the directory's order) and what it reads from each.
View EditorView(const Bytes& archive) {
    // EXPECT_ is used because ASSERT_ can only return from a void function. A failed read still
    // adds its entry, with whatever bytes it left.
    View view;
    std::vector<ArchivedState> states;
    EXPECT_TRUE(ListArchivedStates(archive, states).ok);
    for (const ArchivedState& state : states) {
        Bytes bytes;
        const IoStatus status = ReadArchivedState(archive, state.path, bytes);
        EXPECT_TRUE(status.ok) << status.reason;
        view.emplace_back(state.path, bytes);
    }
    return view;
}

// What `command` prints on its standard output, whatever its exit status.
std::string Output(const std::string& command) {
    std::string text;
    // popen failing gives an empty text. Reading goes on until fread returns 0, and the exit
    // status pclose returns is ignored.
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return text;
    }
    char buffer[4096];
    for (size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        text.append(buffer, read);
    }
    pclose(pipe);
    return text;
}

bool Installed(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

Bytes FromHex(std::string_view hex) {
    Bytes bytes;
    // Two hex digits make each byte; an odd last digit is dropped by the i+1 bound, and an empty
    // text gives no bytes.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(
            static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

// Python's zipfile's view: each entry's name as its bytes stand (zipfile decodes a
// name without the UTF-8 flag as code page 437, which maps every byte) and its data.
View PythonView(const std::string& path) {
    // For each entry the script prints one line: the name's bytes in hex, a space, then the data
    // in hex. The script is wrapped in single quotes on the command line, so it uses only double
    // quotes.
    const std::string script =
        "import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "for i in z.infolist():\n"
        "    print(i.orig_filename.encode(\"cp437\").hex(), z.read(i).hex())\n";
    const std::string text = Output("python3 -c '" + script + "' '" + path + "' 2>/dev/null");
    View view;
    size_t at = 0;
    // Each line is split at its first space. A last line without a newline is dropped, and with
    // python3 missing or failing the view is empty.
    for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string_view line(text.data() + at, end - at);
        const size_t space = line.find(' ');
        const Bytes name = FromHex(line.substr(0, space));
        view.emplace_back(std::string(name.begin(), name.end()), FromHex(line.substr(space + 1)));
    }
    return view;
}

TEST(StateArchiveTest, TheEditorSeesEachArchiveAsUnzipAndPythonsZipfileDo) {
    struct Case {
        std::string name;
        Bytes archive;
        View expected;
    };
    // When the comment holds a second end record, the editor has to list the entry that the second
    // record names, the one with bytes 0x22, as the other readers do.
    const std::vector<Case> cases = {
        {"as bsnes writes it",
         ZipArchive({Entry("Quick/Slot 1.bst", SmallSlot(1), 3, 9, 0),
                     Entry("Quick/Undo.bst", SmallSlot(2), 3, 9, 0)}),
         {{"Quick/Slot 1.bst", SmallSlot(1)}, {"Quick/Undo.bst", SmallSlot(2)}}},
        {"a second end record in the comment",
         TwoEndRecords(),
         {{"Quick/Slot 1.bst", SmallSlot(0x22)}}},
        {"names of control and Latin-1 bytes",
         OddlyNamed(),
         {{kOddNames[0], SmallSlot(0x30)},
          {kOddNames[1], SmallSlot(0x31)},
          {kOddNames[2], SmallSlot(0x32)},
          {kOddNames[3], SmallSlot(0x33)}}},
    };
    const bool python = Installed("python3");
    const bool unzip = Installed("unzip");
    // A missing tool skips only its own comparison; the editor's view is still checked against the
    // expectation.
    if (!python || !unzip) {
        std::printf("python3 or unzip is not installed: the archives were not read with it\n");
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const View editor = EditorView(c.archive);
        EXPECT_EQ(editor, c.expected);
        TempFolder folder;
        const std::string path = folder.File("game.bsz");
        WriteFile(path, c.archive);
        if (python) {
            EXPECT_EQ(PythonView(path), editor);
        }
        if (unzip) {
            // unzip shows a name's control bytes as ^[ and the like: it is held to the
            // number of entries and their bytes in order.
            const std::string names = Output("unzip -Z1 '" + path + "' 2>/dev/null");
            // `unzip -Z1` prints one name per line, so the count of newlines is the number of
            // entries.
            EXPECT_EQ(static_cast<size_t>(std::count(names.begin(), names.end(), '\n')),
                      editor.size());
            Bytes all;
            for (const auto& [name, bytes] : editor) {
                Append(all, bytes);
            }
            // `unzip -p` writes every entry's data in directory order, so it must equal the
            // editor's states joined in the same order.
            EXPECT_EQ(Text(Output("unzip -p '" + path + "' 2>/dev/null")), all);
        }
    }
}

TEST(StateArchiveTest, AnArchiveThatZipReadersCouldReadOtherwiseIsNotWritten) {
    std::vector<ZipEntry> sameName = {Entry("Quick/Slot 1.bst", SmallSlot(1), 3, 9, 0),
                                      Entry("Quick/Slot 1.bst", SmallSlot(2), 4, 9, 0)};
    Bytes withComment = ZipArchive({Entry("Quick/Slot 1.bst", SmallSlot(1), 3, 9, 0)});
    // An end record's signature in the archive's comment.
    withComment[withComment.size() - 2] = 6;
    Append(withComment, Bytes{'P', 'K', 5, 6, 0, 0});
    Bytes directoryLonger = ZipArchive({Entry("Quick/Slot 1.bst", SmallSlot(1), 3, 9, 0)});
    // Offset 12 of the 22-byte end record is the central directory size's low byte; adding one
    // makes the record claim a byte more than is there.
    directoryLonger[directoryLonger.size() - 22 + 12] += 1;
    // The length 18 keeps the NUL and the 'x' in the name that the string holds.
    Bytes nul = ZipArchive({Entry(std::string("Quick/Slot 1.bst\0x", 18), SmallSlot(1), 3, 9, 0)});
    const std::pair<std::string, Bytes> cases[] = {
        {"a second end record in the comment", TwoEndRecords()},
        {"an end record's signature in the comment", withComment},
        {"a central directory longer than the end record says", directoryLonger},
        {"two entries of one name", ZipArchive(sameName)},
        {"a name that bsnes cuts at a NUL byte", nul},
    };
    for (const auto& [name, archive] : cases) {
        SCOPED_TRACE(name);
        Bytes state;
        // Every such archive still reads. Only ReplaceArchivedState refuses, with
        // kArchiveReadersDisagree.
        ASSERT_TRUE(ReadArchivedState(archive, "Quick/Slot 1.bst", state).ok);
        Bytes rewritten;
        const IoStatus status =
            ReplaceArchivedState(archive, "Quick/Slot 1.bst", SmallSlot(9), rewritten);
        EXPECT_FALSE(status.ok);
        EXPECT_EQ(status.reason, kArchiveReadersDisagree);
    }
}

TEST(StateArchiveTest, AStateOpensAndIsWrittenWhateverBytesItsNameHolds) {
    const Bytes archive = OddlyNamed();
    std::vector<ArchivedState> states;
    ASSERT_TRUE(ListArchivedStates(archive, states).ok);
    ASSERT_EQ(states.size(), kOddNames.size());
    for (size_t i = 0; i < kOddNames.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(states[i].path, kOddNames[i]);
        // The name drops the 8 bytes of "Managed/" and the 4 of ".bst", whatever bytes lie
        // between.
        EXPECT_EQ(states[i].name, kOddNames[i].substr(8, kOddNames[i].size() - 12));
        Bytes state;
        const IoStatus read = ReadArchivedState(archive, states[i].path, state);
        EXPECT_TRUE(read.ok) << read.reason;
        EXPECT_EQ(state, SmallSlot(static_cast<uint8_t>(0x30 + i)));

        Bytes rewritten;
        // Each pass rewrites one entry of the original archive, so every check starts from the
        // same bytes.
        ASSERT_TRUE(ReplaceArchivedState(archive, states[i].path, SmallSlot(0x77), rewritten).ok);
        const std::vector<ZipPart> before = ZipParts(archive);
        const std::vector<ZipPart> after = ZipParts(rewritten);
        ASSERT_EQ(after.size(), before.size());
        for (size_t j = 0; j < after.size(); ++j) {
            EXPECT_EQ(after[j].name, kOddNames[j]);
            EXPECT_EQ(after[j].data, j == i ? SmallSlot(0x77) : before[j].data);
        }
    }
}

// A state's own bytes may hold the end record's signature by chance: no reader takes
// it there, so the archive is written as any other.
TEST(StateArchiveTest, TheEndRecordsSignatureInAStatesBytesIsNoSecondEndRecord) {
    Bytes slot = SmallSlot(1);
    // The signature and four zero bytes become part of the first state's data, 52 bytes in all,
    // and the replacement must still succeed.
    Append(slot, Bytes{'P', 'K', 0x05, 0x06, 0, 0, 0, 0});
    const Bytes archive = ZipArchive({Entry("Quick/Slot 1.bst", slot, 3, 9, 0),
                                      Entry("Quick/Slot 2.bst", SmallSlot(2), 4, 9, 0)});
    Bytes rewritten;
    const IoStatus written =
        ReplaceArchivedState(archive, "Quick/Slot 2.bst", SmallSlot(3), rewritten);
    ASSERT_TRUE(written.ok) << written.reason;
    EXPECT_EQ(ZipParts(rewritten)[0].data, slot);
    EXPECT_EQ(ZipParts(rewritten)[1].data, SmallSlot(3));
}

TEST(StateArchiveTest, EveryEntrysTimeStampStaysByteForByteWhateverItsDate) {
    // The zone sets the local time that stamps are read in, giving a day with a skipped hour.
    const ClockZone zone("America/New_York");
    // Dated 0, which is no day; and at 02:30 on the day daylight saving time began,
    // which the clock skipped.
    std::vector<ZipEntry> entries = {
        ZipEntry{"Quick/Slot 1.bst", SmallSlot(1), 0, 0},
        ZipEntry{"Quick/Slot 2.bst", SmallSlot(2), DosTime(2, 30, 0), DosDate(2026, 3, 8)},
        ZipEntry{"Quick/Slot 3.bst", SmallSlot(3), DosTime(2, 30, 0), DosDate(2026, 3, 8)},
        ZipEntry{"Quick/Undo.bst", SmallSlot(4), 0, 0},
    };
    entries[2].method = 8;
    const Bytes archive = ZipArchive(entries);
    std::vector<ArchivedState> states;
    ASSERT_TRUE(ListArchivedStates(archive, states).ok);
    ASSERT_EQ(states.size(), 4u);
    // Slot 2 and Slot 3 share a stamp, and so do Slot 1 and Undo. Slot 2 comes first and Undo
    // last, so ties keep directory order.
    EXPECT_EQ(states[0].path, "Quick/Slot 2.bst");
    EXPECT_EQ(states[0].saved, LocalTime(2026, 3, 8, 2, 30, 0));
    EXPECT_EQ(states[3].path, "Quick/Undo.bst");
    // DOS date 0 is year field 0 (1980), month 0 and day 0. Month 0 becomes tm_mon -1, the
    // previous December, and day 0 the last day of the month before, which is the time LocalTime
    // is given.
    EXPECT_EQ(states[3].saved, LocalTime(1979, 11, 30, 0, 0, 0)) << "day 0 of month 0 of 1980";

    const std::vector<ZipPart> before = ZipParts(archive);
    // Every slot and its replacement are 44 bytes, so no entry moves and the other entries'
    // central records can be compared too.
    for (size_t rewrite = 0; rewrite < entries.size(); ++rewrite) {
        SCOPED_TRACE(entries[rewrite].name);
        Bytes rewritten;
        ASSERT_TRUE(
            ReplaceArchivedState(archive, entries[rewrite].name, SmallSlot(0x77), rewritten).ok);
        const std::vector<ZipPart> after = ZipParts(rewritten);
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i) {
            if (i != rewrite) {
                EXPECT_EQ(after[i].local, before[i].local) << entries[i].name;
                EXPECT_EQ(after[i].central, before[i].central) << entries[i].name;
            }
        }
        const ZipPart& local = after[rewrite];
        // Version, flags, method, time and date in the local header, as they were.
        EXPECT_EQ(Bytes(local.local.begin(), local.local.begin() + 14),
                  Bytes(before[rewrite].local.begin(), before[rewrite].local.begin() + 14));
        EXPECT_EQ(local.time, entries[rewrite].time);
        EXPECT_EQ(local.date, entries[rewrite].date);
        EXPECT_EQ(local.method, entries[rewrite].method);
        EXPECT_EQ(local.data, SmallSlot(0x77));
        // 16 bytes of the central record: signature, version made by, version needed, flags,
        // method, time and date.
        EXPECT_EQ(Bytes(local.central.begin(), local.central.begin() + 16),
                  Bytes(before[rewrite].central.begin(), before[rewrite].central.begin() + 16));
    }
}

}  // namespace
}  // namespace quorvane
