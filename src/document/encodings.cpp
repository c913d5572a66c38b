#include "document/encodings.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace quorvane {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The longest prefix of `s` that is a number: sign, digits, a decimal point with
// more digits, an exponent. Empty when it does not begin with a digit after the sign.
// A point without digits after it ends the number, exponent and all: "5.e1" is 5.
std::string LeadingNumber(const std::string& s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        ++i;
    }
    const size_t integerStart = i;
    while (i < s.size() && IsDigit(s[i])) {
        ++i;
    }
    if (i == integerStart) {
        return {};
    }
    if (i + 1 < s.size() && s[i] == '.' && IsDigit(s[i + 1])) {
        ++i;
        while (i < s.size() && IsDigit(s[i])) {
            ++i;
        }
    } else if (i < s.size() && s[i] == '.') {
        return s.substr(0, i);
    }
    size_t mantissaEnd = i;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
            ++j;
        }
        size_t exponentDigits = j;
        while (j < s.size() && IsDigit(s[j])) {
            ++j;
        }
        // An exponent sign without digits is not part of the number.
        i = j > exponentDigits ? j : mantissaEnd;
    }
    return s.substr(0, i);
}

}  // namespace

int HexDigit(char c) {
    if (IsDigit(c)) {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

std::string ShowValue(Encoding encoding, int value) {
    if (encoding != Encoding::HexByte) {
        return std::to_string(value);
    }
    char digits[8] = {};
    auto result = std::to_chars(digits, digits + sizeof digits, value & 0xFF, 16);
    std::string text(digits, result.ptr);
    for (char& c : text) {
        if (c >= 'a' && c <= 'f') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

double DecimalReading(std::string_view text) {
    std::string compact;
    for (char c : text) {
        if (!IsBlank(c)) {
            compact += c;
        }
    }
    std::string number = LeadingNumber(compact);
    if (number.empty()) {
        return 0;
    }
    bool negative = number[0] == '-';
    size_t start = (number[0] == '-' || number[0] == '+') ? 1 : 0;
    double value = 0;
    auto result = std::from_chars(number.data() + start, number.data() + number.size(), value,
                                  std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large, or so small that it is a fraction of nothing.
        bool tiny = number.find_first_of("123456789") == std::string::npos ||
                    number.find("e-") != std::string::npos ||
                    number.find("E-") != std::string::npos;
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
    return negative ? -value : value;
}

std::optional<int> ReadText(Encoding encoding, std::string_view text) {
    if (encoding == Encoding::HexByte) {
        if (text.empty()) {
            return std::nullopt;
        }
        int value = 0;
        for (char c : text) {
            int digit = HexDigit(c);
            if (digit < 0) {
                return std::nullopt;
            }
            value = value * 16 + digit;
            if (value > 0xFF) {
                return std::nullopt;
            }
        }
        return value;
    }
    // Rounds half to even, the default rounding mode.
    double rounded = std::nearbyint(DecimalReading(text));
    double low = encoding == Encoding::DecimalWord ? -32768.0 : 0.0;
    double high = encoding == Encoding::DecimalWord ? 32767.0 : 255.0;
    if (!(rounded >= low && rounded <= high)) {
        return std::nullopt;
    }
    return static_cast<int>(rounded);
}

}  // namespace quorvane
