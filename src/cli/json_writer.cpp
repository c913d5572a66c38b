/*
 * Builds JSON text by hand. JsonString quotes and escapes a string. JsonObject collects members as
 * indented lines, and nests a child object by re-indenting the child's text.
 */
#include "cli/json_writer.h"

#include <cstdio>

namespace quorvane {

std::string JsonString(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        switch (c) {
            case '"':
                quoted += "\\\"";
                break;
            case '\\':
                quoted += "\\\\";
                break;
            case '\n':
                quoted += "\\n";
                break;
            case '\r':
                quoted += "\\r";
                break;
            case '\t':
                quoted += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x",
                                  static_cast<unsigned>(static_cast<unsigned char>(c)));
                    quoted += escaped;
                } else {
                    quoted += c;
                }
        }
    }
    return quoted + "\"";
}

void JsonObject::Add(std::string_view key, std::string_view value) {
    // The first member gets no comma. Each member starts its own line, indented two spaces.
    m_members += m_members.empty() ? "\n  " : ",\n  ";
    m_members += JsonString(key) + ": " + JsonString(value);
}

void JsonObject::Add(std::string_view key, const JsonObject& value) {
    m_members += m_members.empty() ? "\n  " : ",\n  ";
    m_members += JsonString(key) + ": ";
    // Each newline in the child's text gains two spaces, so its members and closing brace sit one
    // level deeper.
    for (char c : value.Text()) {
        m_members += c;
        if (c == '\n') {
            m_members += "  ";
        }
    }
}

}  // namespace quorvane
