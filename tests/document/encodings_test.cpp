/*
 * Tests the text forms of stored values in the three encodings. ShowValue turns a number into the
 * text a box shows. ReadText turns typed text into a stored value, or nullopt when the value is
 * out of range. DecimalReading gives the number a decimal text reads as before any rounding. The
 * last test checks that every value in each encoding's range reads back as itself.
 */
#include "document/encodings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quorvane {
namespace {

// Decimals show a sign only when negative; hex bytes show uppercase digits with no leading zero.
TEST(Encodings, ShowsValuesInTheirTextForms) {
    struct Case {
        Encoding encoding;
        int value;
        const char* shown;
    };
    for (const Case& c : {
             Case{Encoding::DecimalWord, 1499, "1499"},
             Case{Encoding::DecimalWord, -1, "-1"},
             Case{Encoding::DecimalWord, -32768, "-32768"},
             Case{Encoding::DecimalByte, 0, "0"},
             Case{Encoding::DecimalByte, 255, "255"},
             Case{Encoding::HexByte, 0x59, "59"},
             Case{Encoding::HexByte, 0x3B, "3B"},
             Case{Encoding::HexByte, 0x05, "5"},
             Case{Encoding::HexByte, 0x0A, "A"},
             Case{Encoding::HexByte, 0x00, "0"},
             Case{Encoding::HexByte, 0xFF, "FF"},
         }) {
        EXPECT_EQ(ShowValue(c.encoding, c.value), c.shown) << c.value;
    }
}

// Spaces, tabs and line breaks anywhere are dropped before reading, and text after the leading
// number is ignored. Text with no number reads as 0, not as a failure. Rounding comes after the
// exponent, so "15e-1" is 1.5 and becomes 2. The range is checked after rounding: "-0.4" rounds to
// 0 and fits a byte, but "255.5" rounds to 256 and does not.
TEST(Encodings, DecimalReadingTakesTheLeadingNumberAndRoundsHalfToEven) {
    struct Case {
        const char* text;
        Encoding encoding;
        std::optional<int> stored;
    };
    const auto word = Encoding::DecimalWord;
    const auto byte = Encoding::DecimalByte;
    // Halves go to the even neighbour: 2.5 to 2, 3.5 to 4, -2.5 to -2 and 0.5 to 0.
    for (const Case& c : {
             // A word holds -32768 to 32767 and a byte 0 to 255; any value outside these,
             // including an exponent overflow, gives nullopt.
             Case{"-32768", word, -32768},
             Case{"32767", word, 32767},
             Case{"32768", word, std::nullopt},
             Case{"-32769", word, std::nullopt},
             Case{"-1", word, -1},
             Case{"255", byte, 255},
             Case{"256", byte, std::nullopt},
             Case{"-1", byte, std::nullopt},
             Case{"2.5", byte, 2},
             Case{"3.5", byte, 4},
             Case{"-2.5", word, -2},
             Case{"0.5", byte, 0},
             Case{"1.5", byte, 2},
             Case{"255.4", byte, 255},
             Case{"255.5", byte, std::nullopt},
             Case{"-0.4", byte, 0},
             Case{" 1 2 ", byte, 12},
             Case{"\t1\r\n2", byte, 12},
             Case{"1e2", byte, 100},
             Case{"1E2", byte, 100},
             Case{"1e+2", byte, 100},
             Case{"15e-1", byte, 2},
             Case{"1e", byte, 1},
             Case{"1e+", byte, 1},
             Case{"12abc", byte, 12},
             Case{"abc", byte, 0},
             Case{"", byte, 0},
             Case{"-", word, 0},
             Case{".", word, 0},
             Case{".5", byte, 0},
             Case{".6", byte, 0},
             Case{"-.6", word, 0},
             Case{"5.", byte, 5},
             Case{"5.e1", byte, 5},
             Case{"7.e8", word, 7},
             Case{"5.5e1", byte, 55},
             Case{"6.7.8", byte, 7},
             Case{"2 . 6", byte, 3},
             Case{"+7", byte, 7},
             Case{"0999", word, 999},
             Case{"1e999", word, std::nullopt},
             Case{"1e-999", word, 0},
             Case{"99999999999999999999", word, std::nullopt},
         }) {
        // The text is quoted so that empty and whitespace cases can be seen when one fails.
        EXPECT_EQ(ReadText(c.encoding, c.text), c.stored) << '"' << c.text << '"';
    }
}

// A point counts only with a digit on each side: ".6" reads 0, "5.e1" stops at the point and reads
// 5 without its exponent, and "3..4" reads 3.
TEST(Encodings, ADecimalPointCountsOnlyBetweenDigits) {
    struct Case {
        const char* text;
        double read;
    };
    for (const Case& c : {
             Case{"0.6", 0.6},
             Case{".6", 0},
             Case{"+.6", 0},
             Case{"5.", 5},
             Case{"5.e1", 5},
             Case{"7.e8", 7},
             Case{"5.0e1", 50},
             Case{"5e1", 50},
             Case{"-2.25", -2.25},
             Case{"3..4", 3},
         }) {
        // Compared exactly, so each reading must equal the double that the same literal gives.
        EXPECT_EQ(DecimalReading(c.text), c.read) << '"' << c.text << '"';
    }
}

// Unlike decimal text, empty text and any sign, space or other non-hex character fail. Letter case
// doesn't matter and leading zeros are allowed, so "000F" reads 0x0F while "100" is over a byte.
TEST(Encodings, HexadecimalReadingNeedsHexDigitsOnly) {
    struct Case {
        const char* text;
        std::optional<int> stored;
    };
    for (const Case& c : {
             Case{"A", 0x0A},
             Case{"10", 0x10},
             Case{"59", 0x59},
             Case{"3b", 0x3B},
             Case{"FF", 0xFF},
             Case{"0", 0},
             Case{"", std::nullopt},
             Case{"1G", std::nullopt},
             Case{" 1", std::nullopt},
             Case{"-1", std::nullopt},
             Case{"100", std::nullopt},
             Case{"000F", 0x0F},
         }) {
        EXPECT_EQ(ReadText(Encoding::HexByte, c.text), c.stored) << '"' << c.text << '"';
    }
}

// A round trip over each full range: 65536 words and 256 values in each byte encoding. ASSERT
// stops at the first mismatch instead of reporting thousands.
TEST(Encodings, EveryShownValueReadsBackAsItself) {
    for (int v = -32768; v <= 32767; ++v) {
        ASSERT_EQ(ReadText(Encoding::DecimalWord, ShowValue(Encoding::DecimalWord, v)), v);
    }
    for (int v = 0; v <= 255; ++v) {
        ASSERT_EQ(ReadText(Encoding::DecimalByte, ShowValue(Encoding::DecimalByte, v)), v);
        ASSERT_EQ(ReadText(Encoding::HexByte, ShowValue(Encoding::HexByte, v)), v);
    }
}

}  // namespace
}  // namespace quorvane
