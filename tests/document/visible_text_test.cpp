#include "document/visible_text.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvane {
namespace {

// One row of the table: `what` names the row when it fails, `text` is the input and `shown` is the
// exact output expected.
struct VisibleCase {
    const char* what;
    std::string text;
    std::string shown;
};

TEST(VisibleTextTest, WritesOutEveryCharacterThatSteersOrHidesAndNothingElse) {
    const VisibleCase cases[] = {
        {"plain ASCII", "Slot 1", "Slot 1"},
        {"letters of other scripts", "S\xC3\xA4ve \xE3\x82\xB9\xE3\x83\xAD",
         "S\xC3\xA4ve \xE3\x82\xB9\xE3\x83\xAD"},
        {"an emoji, four bytes", "\xF0\x9F\x8E\xAE", "\xF0\x9F\x8E\xAE"},
        {"a clear-screen sequence", "\x1B[2J\x1B]0;title\x07", "\\x1B[2J\\x1B]0;title\\x07"},
        {"a clipboard write", "\x1B]52;c;ZXZpbA==\x07", "\\x1B]52;c;ZXZpbA==\\x07"},
        {"a forged line", "Slot 1\nMissiles: 999", "Slot 1\\x0AMissiles: 999"},
        {"a carriage return, a tab, NUL, DEL", std::string("a\rb\tc\0d\x7F", 8),
         "a\\x0Db\\x09c\\x00d\\x7F"},
        {"a backslash", "C:\\states", "C:\\\\states"},
        {"an escape written out already", "\\x1B", "\\\\x1B"},
        {"the 8-bit CSI as a byte",
         "a\x9B"
         "2J",
         "a\\x9B2J"},
        {"the 8-bit CSI as a character",
         "a\xC2\x9B"
         "2J",
         "a\\u009B2J"},
        {"a Latin-1 byte", "Sl\xF6t", "Sl\\xF6t"},
        {"a zero-width joiner", "Slot\xE2\x80\x8D 1", "Slot\\u200D 1"},
        {"a right-to-left override", "\xE2\x80\xAEtsb.1 tolS", "\\u202Etsb.1 tolS"},
        {"an isolate and its end", "\xE2\x81\xA6x\xE2\x81\xA9", "\\u2066x\\u2069"},
        {"a soft hyphen and a byte order mark",
         "a\xC2\xAD"
         "b\xEF\xBB\xBF",
         "a\\u00ADb\\uFEFF"},
        {"a line separator",
         "a\xE2\x80\xA8"
         "b",
         "a\\u2028b"},
        {"a tag character", "a\xF3\xA0\x80\x81", "a\\U000E0001"},
        {"a sequence cut short", "a\xE2\x80", "a\\xE2\\x80"},
        {"an overlong slash", "\xC0\xAF", "\\xC0\\xAF"},
        {"a surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
    };
    // The row's label goes to the failure output, so a failing row names itself among the
    // twenty-odd cases.
    for (const VisibleCase& c : cases) {
        EXPECT_EQ(VisibleText(c.text), c.shown) << c.what;
    }
}

TEST(VisibleTextTest, WhatItShowsIsValidUtf8WithoutControlsWhateverTheBytes) {
    // All 256 byte values in order. Each byte at or above 0xC0 is followed by the next value,
    // which is never a continuation byte (0x80 to 0xBF), and each continuation byte follows a
    // smaller byte that is not a lead byte. So no valid sequence forms, and every high byte must
    // come out as \xNN.
    std::string every;
    for (int byte = 0; byte < 256; ++byte) {
        every += static_cast<char>(byte);
    }
    // Doubling joins 0xFF to 0x00, which forms no sequence either, so the whole output must still
    // be ASCII.
    const std::string shown = VisibleText(every + every);
    for (char c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        // Any byte of 0x80 or more would mean some input passed through unescaped, because nothing
        // in this input is valid multi-byte UTF-8.
        EXPECT_FALSE(byte < 0x20 || byte == 0x7F || byte >= 0x80) << static_cast<int>(byte);
    }
}

}  // namespace
}  // namespace quorvane
