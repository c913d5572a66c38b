/*
 * Checks the run-length codec: EncodeRunLength against codes worked out by hand, DecodeRunLength
 * decoding those codes back, refusing damaged or oversized ones, and reading units of two bytes.
 * Every code starts with the decoded size as eight bytes, lowest first. Groups follow it, each led
 * by a control byte. Below 0x80 the control byte is followed by control+1 plain units. From 0x80
 * it is followed by a single unit that repeats: control-0x80+4 times for bytes, control-0x80+2
 * times for words. The helpers build these codes so each case can be written out byte by byte.
 */
#include "document/containers/run_length.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quorvane {
namespace {

Bytes Repeat(size_t count, uint8_t value) {
    return Bytes(count, value);
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes joined;
    for (const Bytes& part : parts) {
        joined.insert(joined.end(), part.begin(), part.end());
    }
    return joined;
}

// Eight bytes, lowest first, as every code begins; Length(4) is 04 00 00 00 00 00 00 00 and
// Length(1001) is E9 03 00 00 00 00 00 00.
Bytes Length(uint64_t length) {
    Bytes bytes;
    for (int i = 0; i < 8; ++i) {
        bytes.push_back(static_cast<uint8_t>(length >> (8 * i)));
    }
    return bytes;
}

// Bytes 0, 1, 2 and on, wrapping at 256, so no two neighbours are equal and nothing in them forms
// a run: the encoder must code them as plain groups.
Bytes Counting(size_t count) {
    Bytes bytes;
    for (size_t i = 0; i < count; ++i) {
        bytes.push_back(static_cast<uint8_t>(i));
    }
    return bytes;
}

// Codes worked out by hand from the rules bsnes codes by.
TEST(RunLengthTest, CodesAsTheBsnesProgramDoesAndDecodesBack) {
    struct Case {
        std::string name;
        Bytes bytes;
        Bytes code;
    };
    // Runs begin at four equal bytes, so three stay plain as 0x02 9 9 9; 0xFF is the longest run,
    // 127+4 = 131 bytes. Of 132 equal bytes, 131 go in the run and one is left over, coded as the
    // plain group 0x00 0. A plain group holds at most 128 bytes (0x7F), so the 129th starts a new
    // group.
    const std::vector<Case> cases = {
        {"nothing", {}, Length(0)},
        {"one byte", {7}, Join({Length(1), {0x00, 7}})},
        {"three equal bytes stay plain", {9, 9, 9}, Join({Length(3), {0x02, 9, 9, 9}})},
        {"four equal bytes are a run", {9, 9, 9, 9}, Join({Length(4), {0x80, 9}})},
        {"plain bytes, a run, a plain byte",
         {1, 2, 3, 3, 3, 3, 3, 4},
         Join({Length(8), {0x01, 1, 2, 0x81, 3, 0x00, 4}})},
        {"the longest run", Repeat(131, 0), Join({Length(131), {0xFF, 0}})},
        {"a run one longer than the longest", Repeat(132, 0),
         Join({Length(132), {0xFF, 0, 0x00, 0}})},
        {"a run of four after the longest", Repeat(135, 5),
         Join({Length(135), {0xFF, 5, 0x80, 5}})},
        {"128 plain bytes are one group", Counting(128),
         Join({Length(128), {0x7F}, Counting(128)})},
        {"129 plain bytes are two", Counting(129),
         Join({Length(129), {0x7F}, Counting(128), {0x00, 128}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EncodeRunLength(c.bytes), c.code);
        // The limit of 1000 is above every case's length, the largest being 135, so no case is
        // refused for its size.
        EXPECT_EQ(DecodeRunLength(c.code, 1000), c.bytes);
    }
}

TEST(RunLengthTest, ADamagedOrOversizedCodeDecodesToNothing) {
    struct Case {
        std::string name;
        Bytes code;
        size_t limit;
    };
    // A code is refused if its length is missing, if a group is incomplete, if its groups write
    // more or fewer bytes than the length says, or if the length exceeds the limit, as 1001
    // against 1000 shows.
    const std::vector<Case> cases = {
        {"no length", {1, 2, 3}, 1000},
        {"a length and no groups", Length(4), 1000},
        {"plain bytes cut short", Join({Length(3), {0x02, 1, 2}}), 1000},
        {"a run without its byte", Join({Length(4), {0x80}}), 1000},
        {"plain bytes beyond the length", Join({Length(2), {0x02, 1, 2, 3}}), 1000},
        {"a run beyond the length", Join({Length(3), {0x80, 1}}), 1000},
        {"a length beyond the limit", Join({Length(1001), {0xFF, 0}}), 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A bad code yields no value at all, never the bytes decoded before the damage.
        EXPECT_FALSE(DecodeRunLength(c.code, c.limit).has_value());
    }
}

// The preview pictures are coded in 16-bit words: a run is two words or more, and
// counts words, not bytes.
TEST(RunLengthTest, DecodesWordsOfTwoBytes) {
    struct Case {
        std::string name;
        Bytes code;
        std::optional<Bytes> bytes;
    };
    // In word mode a plain control 0x01 is followed by two words (four bytes). Run controls 0x80
    // and 0x81 mean two and three copies of the next word. The length still counts bytes, so three
    // words and one more give Length(8). A single byte where a word is due is refused, like a run
    // of three words (six bytes) against a length of four.
    const std::vector<Case> cases = {
        {"two plain words", Join({Length(4), {0x01, 0x1F, 0x00, 0xE0, 0x03}}),
         Bytes{0x1F, 0x00, 0xE0, 0x03}},
        {"a run of two words", Join({Length(4), {0x80, 0x00, 0x7C}}),
         Bytes{0x00, 0x7C, 0x00, 0x7C}},
        {"a run of three words, then one plain",
         Join({Length(8), {0x81, 0x34, 0x12, 0x00, 0xFF, 0x7F}}),
         Bytes{0x34, 0x12, 0x34, 0x12, 0x34, 0x12, 0xFF, 0x7F}},
        {"a run without its second byte", Join({Length(4), {0x80, 0x00}}), std::nullopt},
        {"a plain word cut short", Join({Length(2), {0x00, 0x00}}), std::nullopt},
        {"a run beyond the length", Join({Length(4), {0x81, 1, 2}}), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The third argument sets the unit size; 2 reads words of two bytes.
        EXPECT_EQ(DecodeRunLength(c.code, 1000, 2), c.bytes);
    }
}

}  // namespace
}  // namespace quorvane
