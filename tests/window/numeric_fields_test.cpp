/*
 * Tests the editor's numeric text boxes on a fixture that opens an in-memory save state: the key
 * filter, the length and value clamping as text is typed or set, the ammo pictures that follow the
 * focus, and the round trip of each box's bytes through open, type and save. Golden tables supply
 * each box's offset, size, encoding and limit, so every box listed there is checked the same way.
 */
#include "window/numeric_fields.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/editor_fixture.h"
#include "support/golden_fields.h"

namespace quorvane {
namespace {

using testing::Differences;
using testing::EditorFixture;
using testing::GoldenEncoding;
using testing::GoldenNumber;

class NumericFieldsTest : public EditorFixture {
  protected:
    // Each test starts with a file open, so the boxes are enabled; a later MakeFile and Open of
    // the same name replaces it.
    void SetUp() override {
        MakeFile("game.zst", {});
        Open("game.zst");
    }

    // The texts a box shows after each typed character, starting empty.
    std::vector<std::string> Typing(std::string_view box, std::string_view keys) {
        // Clearing the box first makes the recorded texts start from empty, whatever the file
        // showed.
        Type(box, "");
        std::vector<std::string> shown;
        for (char key : keys) {
            model.TypeCharacter(C(box), key);
            shown.push_back(C(box).text);
        }
        return shown;
    }
};

// Tries every key code 0..255: FilterDigitKey zeroes the key in place unless it is a digit or
// Backspace (8).
TEST(FilterDigitKey, LetsOnlyDigitsAndBackspaceThrough) {
    for (int key = 0; key < 256; ++key) {
        int filtered = key;
        FilterDigitKey(filtered);
        bool passes = (key >= '0' && key <= '9') || key == 8;
        EXPECT_EQ(filtered, passes ? key : 0) << key;
    }
}

TEST_F(NumericFieldsTest, EveryBoxFiltersKeysAndHonoursItsMaxLength) {
    for (const GoldenNumber& row : testing::kGoldenNumbers) {
        Control& box = C(row.box);
        // Letters, punctuation, a space and Ctrl+C (0x03) between the digits must all be dropped,
        // leaving only the keys 1 to 6.
        std::vector<std::string> shown = Typing(row.box,
                                                "a-. 1x2\x03"
                                                "3456");
        // The expected text is the digits cut to the box's maximum length, then lowered to its
        // limit: a 4-character box with limit 1499 keeps "1234", which is under the limit, while a
        // 3-character box keeps "123".
        std::string digits = std::string("123456").substr(0, static_cast<size_t>(box.maxLength));
        if (row.limit > 0 && std::stoi(digits) > row.limit) {
            digits = std::to_string(row.limit);
        }
        EXPECT_EQ(box.text, digits) << row.box;
        model.TypeCharacter(box, '\b');
        // Backspace passes the filter and removes exactly one character.
        EXPECT_EQ(box.text.size(), digits.size() - 1) << row.box << ": Backspace deletes";
    }
}

TEST_F(NumericFieldsTest, ClampsAsTheUserTypes) {
    struct Case {
        const char* box;
        const char* keys;
        std::vector<std::string> shown;
    };
    // Each case lists the text after every key: a value over the limit becomes the limit at once,
    // as "2000" showing "1499" on its fourth key or "60" showing "59", while leading zeros stay.
    for (const Case& c : {
             Case{"txtEnergy", "2000", {"2", "20", "200", "1499"}},
             Case{"txtEnergy", "0999", {"0", "09", "099", "0999"}},
             Case{"txtSeconds", "60", {"6", "59"}},
             Case{"txtSeconds", "07", {"0", "07"}},
             Case{"txtReserveTank", "401", {"4", "40", "400"}},
             Case{"txtMapX", "256", {"2", "25", "255"}},
             Case{"txtHours", "99", {"9", "99"}},
             Case{"txtMissiles", "999", {"9", "99", "999"}},
         }) {
        EXPECT_EQ(Typing(c.box, c.keys), c.shown) << c.box << " " << c.keys;
    }
}

TEST_F(NumericFieldsTest, ClampsSetTextsButLeavesBlanksNegativesAndNonNumbers) {
    struct Case {
        const char* set;
        const char* shown;
    };
    // Only text that reads fully as a number, exponent forms such as "1e9" and "1.5e4" included,
    // is clamped; blanks, negatives, "12abc" and "7.e8" stay as they were set.
    for (const Case& c : {Case{"2000", "1499"}, Case{"", ""}, Case{"-5", "-5"}, Case{"abc", "abc"},
                          Case{"1e9", "1499"}, Case{"12abc", "12abc"}, Case{"7.e8", "7.e8"},
                          Case{"1.5e4", "1499"}}) {
        model.SetText(C("txtEnergy"), c.set);
        EXPECT_EQ(C("txtEnergy").text, c.shown) << c.set;
    }
    Type("txtEnergy", "");
    model.Paste(C("txtEnergy"), "xy");
    // Paste does not go through the key filter, so letters reach the box this way.
    EXPECT_EQ(C("txtEnergy").text, "xy") << "pasted text is not filtered";
}

// Focusing an ammo type's count or maximum box shows that type's On picture in place of its Off
// one; focus anywhere else, even another number box such as txtEnergy, shows every Off picture
// again.
TEST_F(NumericFieldsTest, AmmoPicturesLightWhileTheirBoxHasTheFocus) {
    auto shown = [&] {
        std::string names;
        for (const char* picture : {"imgMissileOn", "imgSuperMissileOn", "imgPowerBombOn",
                                    "imgMissileOff", "imgSuperMissileOff", "imgPowerBombOff"}) {
            if (C(picture).visible) {
                names += std::string(picture) + " ";
            }
        }
        return names;
    };
    const std::string plain = "imgMissileOff imgSuperMissileOff imgPowerBombOff ";
    EXPECT_EQ(shown(), plain);
    model.MoveFocus(&C("txtMaxMissiles"));
    EXPECT_EQ(shown(), "imgMissileOn imgSuperMissileOff imgPowerBombOff ");
    model.MoveFocus(&C("txtPowerBombs"));
    EXPECT_EQ(shown(), "imgPowerBombOn imgMissileOff imgSuperMissileOff ");
    model.MoveFocus(&C("txtMaxSuperMissiles"));
    EXPECT_EQ(shown(), "imgSuperMissileOn imgMissileOff imgPowerBombOff ");
    model.MoveFocus(&C("tstMain"));
    EXPECT_EQ(shown(), plain);
    model.MoveFocus(&C("txtEnergy"));
    EXPECT_EQ(shown(), plain);
}

TEST_F(NumericFieldsTest, EveryBoxReadsAndWritesItsOwnBytesInItsForm) {
    struct Form {
        GoldenEncoding encoding;
        std::vector<uint8_t> file;
        std::string shown;
        std::vector<uint8_t> saved;  // of the box's text "17"
    };
    // One form per encoding: the file bytes, the text they show, and the bytes saving "17" gives.
    // 0x2A shows "42" as decimal and 0x42 shows "42" as hex; "17" saves as 0x11 or 0x17
    // accordingly; the word 0x012C is little-endian, 300.
    const Form forms[] = {
        {GoldenEncoding::DecimalByte, {0x2A}, "42", {0x11}},
        {GoldenEncoding::HexByte, {0x42}, "42", {0x17}},
        {GoldenEncoding::SignedWord, {0x2C, 0x01}, "300", {0x11, 0x00}},
    };
    for (const GoldenNumber& row : testing::kGoldenNumbers) {
        for (const Form& form : forms) {
            if (form.encoding != row.encoding) {
                continue;
            }
            // Keeps the table honest: a form's byte count must equal the row's field size, or the
            // loops below would read past it.
            ASSERT_EQ(form.file.size(), row.size) << row.box;
            std::map<uint32_t, uint8_t> bytes;
            for (uint32_t i = 0; i < row.size; ++i) {
                bytes[row.offset + i] = form.file[i];
            }
            MakeFile("game.zst", bytes);
            Open("game.zst");
            EXPECT_EQ(C(row.box).text, form.shown) << row.box;

            // Copied before saving, because saved below refers into the same map entry that Save
            // rewrites.
            const Bytes before = files.files["game.zst"];
            Type(row.box, "17");
            Save();
            const Bytes& saved = files.files["game.zst"];
            std::vector<size_t> changed;
            for (uint32_t i = 0; i < row.size; ++i) {
                changed.push_back(row.offset + i);
                EXPECT_EQ(saved[row.offset + i], form.saved[i]) << row.box << " byte " << i;
            }
            // Differences must list exactly the row's offsets, so typing into one box changes no
            // other byte of the file.
            EXPECT_EQ(Differences(before, saved), changed) << row.box;
        }
    }
}

}  // namespace
}  // namespace quorvane
