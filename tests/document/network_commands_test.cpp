/*
 * Checks the text commands exchanged with RetroArch's network interface: how read and write
 * requests are formatted, how status, memory and error answers are parsed strictly, and how wanted
 * RAM addresses are grouped into runs and split into requests. Each test feeds fixed strings or
 * ranges to one free function and compares its exact result, so a change of spacing, case or limit
 * shows up here.
 */
#include "document/retroarch/network_commands.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "document/retroarch/retroarch_game.h"
#include "document/retroarch/retroarch_reasons.h"
#include "document/save_state_file.h"
#include "document/work_ram_source.h"
#include "support/golden_fields.h"

namespace quorvane {
namespace {

TEST(NetworkCommandsTest, RequestsAreExactlyWhatRetroArchReads) {
    // The address is six lower-case hex digits and the length decimal, while written bytes are
    // upper-case two-digit hex separated by single spaces.
    EXPECT_EQ(ReadRequest(0x7E09C2, 2), "READ_CORE_MEMORY 7e09c2 2");
    EXPECT_EQ(ReadRequest(0x7E0000, 512), "READ_CORE_MEMORY 7e0000 512");
    const uint8_t bytes[] = {0xE7, 0x03, 0x00, 0x4D};
    EXPECT_EQ(WriteRequest(0x7E09C2, bytes), "WRITE_CORE_MEMORY 7e09c2 E7 03 00 4D");
    EXPECT_EQ(WriteRequest(0x7E09C6, std::span(bytes).subspan(3)), "WRITE_CORE_MEMORY 7e09c6 4D");
}

TEST(NetworkCommandsTest, TheLargestWriteFitsADatagramAndEndsInAByte) {
    Bytes bytes(kMaxRequestBytes, 0xAB);
    std::string request = WriteRequest(0x7FFFFF, bytes);
    // With the 512 bytes the space count below implies, the request is 24 characters of command
    // and address plus 3 per byte, 1560 in all, under 2047.
    EXPECT_LE(request.size(), 2047u);
    EXPECT_EQ(request.substr(request.size() - 3), " AB");
    EXPECT_EQ(std::count(request.begin(), request.end(), ' '), 1 + 512);
    // The longest answer to a read, with its line feed, fits the answer limit.
    EXPECT_LE(std::string("READ_CORE_MEMORY 7fffff").size() + 3 * kMaxRequestBytes + 1,
              kMaxAnswerSize);
}

struct StatusCase {
    const char* answer;
    bool parses;
    GameStatus::State state;
    const char* content;
};

TEST(NetworkCommandsTest, StatusAnswersParseStrictly) {
    using S = GameStatus::State;
    // Content is what lies between the first comma and the final ",crc32=" part, so commas inside
    // it stay; one trailing line feed is allowed, the checksum must be 1 to 8 hex digits, and
    // empty core or content, unknown states, lower-case commands and control characters are
    // refused, while only CONTENTLESS may come without details.
    const StatusCase cases[] = {
        {"GET_STATUS PLAYING bsnes-mercury,testrom,crc32=37db85b5\n", true, S::Playing, "testrom"},
        {"GET_STATUS PAUSED super_nes,a, b,c,crc32=0\n", true, S::Paused, "a, b,c"},
        {"GET_STATUS PAUSED super_nes,x,crc32=1f", true, S::Paused, "x"},
        {"GET_STATUS CONTENTLESS", true, S::Contentless, ""},
        {"GET_STATUS CONTENTLESS\n", true, S::Contentless, ""},
        {"GET_STATUS PLAYING", false, S::Contentless, ""},
        {"GET_STATUS RUNNING a,b,crc32=1\n", false, S::Contentless, ""},
        {"GET_STATUS PLAYING a,,crc32=1\n", false, S::Contentless, ""},
        {"GET_STATUS PLAYING ,b,crc32=1\n", false, S::Contentless, ""},
        {"GET_STATUS PLAYING a,b,crc32=xyz\n", false, S::Contentless, ""},
        {"GET_STATUS PLAYING a,b,crc32=123456789\n", false, S::Contentless, ""},
        {"GET_STATUS PLAYING a,b\x01,crc32=1\n", false, S::Contentless, ""},
        {"GET_STATUS PLAYING a,b,crc32=1\n\n", false, S::Contentless, ""},
        {"get_status CONTENTLESS", false, S::Contentless, ""},
        {"", false, S::Contentless, ""},
    };
    for (const StatusCase& c : cases) {
        std::optional<GameStatus> status = ParseStatus(c.answer);
        // ASSERT stops at the first case whose parse outcome differs, since its state and content
        // would mean nothing.
        ASSERT_EQ(status.has_value(), c.parses) << c.answer;
        if (status) {
            EXPECT_EQ(status->state, c.state) << c.answer;
            EXPECT_EQ(status->content, c.content) << c.answer;
        }
    }
}

TEST(NetworkCommandsTest, MemoryAnswersSplitOnlyInTheirShape) {
    auto split = SplitMemoryAnswer("READ_CORE_MEMORY 7e09c2 23 01\n");
    ASSERT_TRUE(split);
    EXPECT_EQ(split->command, "READ_CORE_MEMORY");
    EXPECT_EQ(split->address, "7e09c2");
    EXPECT_EQ(split->body, "23 01");
    // Only a command, an address, a non-empty body and one closing line feed pass; a missing line
    // feed, a carriage return, or a doubled or trailing space refuses the answer.
    for (const char* bad :
         {"READ_CORE_MEMORY 7e09c2 23 01", "READ_CORE_MEMORY 7e09c2\n", "READ_CORE_MEMORY  23\n",
          "READ_CORE_MEMORY 7e09c2 \n", "READ_CORE_MEMORY 7e09c2 23\r\n", "\n", ""}) {
        EXPECT_FALSE(SplitMemoryAnswer(bad)) << bad;
    }
}

TEST(NetworkCommandsTest, ErrorAnswersGiveRetroArchsReason) {
    EXPECT_EQ(ErrorOf("-1 no memory map defined"), "no memory map defined");
    // A bare -1, or one with an overlong reason, is still an error with an empty reason; -10 or a
    // data answer is no error at all.
    EXPECT_EQ(ErrorOf("-1"), "");
    EXPECT_EQ(ErrorOf("-1 " + std::string(200, 'x')), "");
    EXPECT_FALSE(ErrorOf("-10"));
    EXPECT_FALSE(ErrorOf("23 01"));
}

struct BodyCase {
    const char* body;
    size_t asked;
    bool ok;
};

TEST(NetworkCommandsTest, ReadBodiesHoldExactlyTheBytesAsked) {
    // The body must hold exactly the asked count of two-digit hex bytes in either case,
    // single-spaced, with nothing before or after.
    const BodyCase cases[] = {
        {"23 01", 2, true},   {"ab CD", 2, true},   {"23", 2, false},     {"23 01 02", 2, false},
        {"23  01", 2, false}, {"23 01 ", 2, false}, {" 23 01", 2, false}, {"2301", 2, false},
        {"23 0", 2, false},   {"23 0G", 2, false},  {"123 01", 2, false}, {"23 01\r", 2, false},
    };
    for (const BodyCase& c : cases) {
        Bytes bytes(c.asked, 0);
        EXPECT_EQ(ParseReadBody(c.body, bytes).ok, c.ok) << c.body;
    }
    Bytes bytes(2, 0);
    ASSERT_TRUE(ParseReadBody("ab CD", bytes).ok);
    EXPECT_EQ(bytes, (Bytes{0xAB, 0xCD}));
    EXPECT_EQ(ParseReadBody("23", bytes).reason,
              "RetroArch sent 1 bytes of the game's memory where 2 were asked for.");
    // A longer answer than asked never writes past what was asked.
    Bytes guarded(4, 0x55);
    // Parsing into a one-byte span of a four-byte buffer writes 0x01 and then fails; the bytes
    // beyond the span keep their 0x55.
    EXPECT_FALSE(ParseReadBody("01 02 03", std::span(guarded).subspan(0, 1)).ok);
    EXPECT_EQ(guarded, (Bytes{0x01, 0x55, 0x55, 0x55}));
}

TEST(NetworkCommandsTest, WriteBodiesCountTheBytesSent) {
    EXPECT_TRUE(ParseWriteBody("2", 2).ok);
    EXPECT_EQ(ParseWriteBody("1", 2).reason,
              "RetroArch wrote 1 bytes into the game's memory where 2 were sent.");
    // Anything but plain decimal digits, or a number too large to read, gives the general
    // unreadable reason rather than a count mismatch.
    for (const char* bad : {"", "+2", "2 ", " 2", "0x2", "2a", "99999999999999999999999"}) {
        EXPECT_EQ(ParseWriteBody(bad, 2).reason, kUnreadableAnswer) << bad;
    }
}

TEST(NetworkCommandsTest, RequestsCarryAtMostTheLimit) {
    const RamRange ranges[] = {{0x100, 1100}, {0x2000, 512}, {0x3000, 1}};
    // 1100 bytes at 0x100 become 512 at 0x100, 512 at 0x300 and the 76 left at 0x500; the separate
    // ranges are not merged.
    EXPECT_EQ(RequestPieces(ranges),
              (std::vector<RamRange>{
                  {0x100, 512}, {0x300, 512}, {0x500, 76}, {0x2000, 512}, {0x3000, 1}}));
}

TEST(NetworkCommandsTest, RunsJoinConsecutiveAddressesOnly) {
    const uint32_t addresses[] = {5, 6, 7, 9, 20, 21};
    EXPECT_EQ(RunsOf(addresses), (std::vector<RamRange>{{5, 3}, {9, 1}, {20, 2}}));
}

TEST(NetworkCommandsTest, FieldRangesHoldEveryFieldInOrder) {
    std::span<const RamRange> ranges = FieldRamRanges();
    for (size_t i = 1; i < ranges.size(); ++i) {
        // Strictly less means each range ends at least one byte before the next begins, so the
        // ranges are sorted and neither overlap nor touch.
        EXPECT_LT(ranges[i - 1].address + ranges[i - 1].size, ranges[i].address);
    }
    for (uint32_t offset = kWorkRamOffset; offset < kWorkRamOffset + 0x20000; ++offset) {
        if (!testing::IsGoldenOffset(offset)) {
            continue;
        }
        // Each golden offset in the 0x20000 bytes from kWorkRamOffset becomes a RAM address by
        // subtracting kWorkRamOffset, and must fall in some range.
        uint32_t address = offset - kWorkRamOffset;
        EXPECT_TRUE(std::any_of(ranges.begin(), ranges.end(),
                                [&](const RamRange& range) {
                                    return address >= range.address &&
                                           address < range.address + range.size;
                                }))
            << std::hex << offset;
    }
}

}  // namespace
}  // namespace quorvane
