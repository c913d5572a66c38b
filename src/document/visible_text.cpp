#include "document/visible_text.h"

#include <cstdint>
#include <cstdio>

namespace quorvane {

namespace {

struct Range {
    char32_t first;
    char32_t last;
};

// Characters that steer or hide rather than show: the C1 controls, the bidirectional
// controls, the zero-width and invisible format characters, the line and paragraph
// separators, the byte order mark, the interlinear annotations and the tags.
constexpr Range kHidden[] = {
    {0x0080, 0x009F}, {0x00AD, 0x00AD}, {0x034F, 0x034F}, {0x061C, 0x061C},
    {0x115F, 0x1160}, {0x17B4, 0x17B5}, {0x180B, 0x180F}, {0x200B, 0x200F},
    {0x2028, 0x202E}, {0x2060, 0x206F}, {0x3164, 0x3164}, {0xFE00, 0xFE0F},
    {0xFEFF, 0xFEFF}, {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFFB}, {0xE0000, 0xE0FFF},
};

bool IsHidden(char32_t c) {
    for (const Range& range : kHidden) {
        if (c >= range.first && c <= range.last) {
            return true;
        }
    }
    return false;
}

void AppendByte(std::string& shown, uint8_t byte) {
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(byte));
    shown += escaped;
}

void AppendCharacter(std::string& shown, char32_t c) {
    char escaped[16];
    if (c <= 0xFFFF) {
        std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
    } else {
        std::snprintf(escaped, sizeof escaped, "\\U%08X", static_cast<unsigned>(c));
    }
    shown += escaped;
}

// The length of the UTF-8 sequence at the start of `text` and its character, or 0
// where the bytes are no well-formed sequence (a stray continuation byte, one cut
// short, an overlong form, a surrogate, beyond U+10FFFF).
size_t DecodeOne(std::string_view text, char32_t& c) {
    const auto lead = static_cast<uint8_t>(text[0]);
    size_t length = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1Fu;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0Fu;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07u;
        least = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        const auto next = static_cast<uint8_t>(text[i]);
        if ((next & 0xC0u) != 0x80u) {
            return 0;
        }
        c = (c << 6) | (next & 0x3Fu);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return 0;
    }
    return length;
}

}  // namespace

std::string VisibleText(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    while (!text.empty()) {
        const auto byte = static_cast<uint8_t>(text[0]);
        if (byte < 0x80) {
            if (byte < 0x20 || byte == 0x7F) {
                AppendByte(shown, byte);
            } else if (byte == '\\') {
                shown += "\\\\";
            } else {
                shown += static_cast<char>(byte);
            }
            text.remove_prefix(1);
            continue;
        }
        char32_t c = 0;
        const size_t length = DecodeOne(text, c);
        if (length == 0) {
            AppendByte(shown, byte);
            text.remove_prefix(1);
            continue;
        }
        if (IsHidden(c)) {
            AppendCharacter(shown, c);
        } else {
            shown.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return shown;
}

}  // namespace quorvane
