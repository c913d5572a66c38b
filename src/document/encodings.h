#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvane {

// The text forms in which the window shows the plain numeric fields.
enum class Encoding { DecimalWord, DecimalByte, HexByte };

// The value as the window shows it: signed decimal for words, unsigned decimal for
// bytes, upper-case hexadecimal without leading zeros or prefix for the timer bytes.
std::string ShowValue(Encoding encoding, int value);

// The value that a text stores, or nothing when the text cannot be converted: a
// decimal text out of its field's range, or a hexadecimal text that is empty or
// holds anything but hexadecimal digits.
std::optional<int> ReadText(Encoding encoding, std::string_view text);

// The value of one hexadecimal digit, upper- or lower-case; -1 for any other character.
int HexDigit(char c);

// The leading number of a text with blanks, tabs and line breaks ignored anywhere,
// or 0 when the text begins with none. Infinite when the number is too large for a
// double. Not rounded.
double DecimalReading(std::string_view text);

}  // namespace quorvane
