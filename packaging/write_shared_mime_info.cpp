// Writes the desktop's MIME types of the emulators' save states, in the
// shared-mime-info format, from the table that the open dialog's filters come from.
// Usage: write_shared_mime_info OUTPUT

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "document/state_file_kinds.h"

namespace {

struct Entity {
    char character;
    std::string_view text;
};
constexpr Entity kEntities[] = {{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}};

std::string Escaped(std::string_view text) {
    std::string escaped;
    for (char c : text) {
        const Entity* entity = std::find_if(std::begin(kEntities), std::end(kEntities),
                                            [c](const Entity& e) { return e.character == c; });
        if (entity != std::end(kEntities)) {
            escaped += entity->text;
        } else {
            escaped += c;
        }
    }
    return escaped;
}

bool IsText(std::string_view magic) {
    return std::all_of(magic.begin(), magic.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

// shared-mime-info matches a string as text; a signature of other bytes is matched
// as a 32-bit big-endian number, which each such signature is.
bool WriteMatch(std::ostream& out, std::string_view magic) {
    if (IsText(magic)) {
        out << "      <match type=\"string\" offset=\"0\" value=\"" << Escaped(magic) << "\"/>\n";
        return true;
    }
    if (magic.size() != 4) {
        return false;
    }
    uint32_t value = 0;
    for (char c : magic) {
        value = value << 8 | static_cast<uint8_t>(c);
    }
    char hex[11];
    std::snprintf(hex, sizeof hex, "0x%08x", value);
    out << "      <match type=\"big32\" offset=\"0\" value=\"" << hex << "\"/>\n";
    return true;
}

bool WriteKind(std::ostream& out, const quorvane::StateFileKind& kind) {
    out << "  <mime-type type=\"" << Escaped(kind.mimeType) << "\">\n"
        << "    <comment>" << Escaped(kind.name) << "</comment>\n";
    if (!kind.subClassOf.empty()) {
        out << "    <sub-class-of type=\"" << Escaped(kind.subClassOf) << "\"/>\n";
    }
    if (!kind.magic.empty()) {
        // Sibling matches are alternatives: any one of them makes a state.
        out << "    <magic>\n";
        for (std::string_view magic : kind.magic) {
            if (!WriteMatch(out, magic)) {
                std::cerr << "the signature of " << kind.name
                          << " is neither text nor four bytes: no MIME match can hold it\n";
                return false;
            }
        }
        out << "    </magic>\n";
    }
    for (std::string_view pattern : kind.patterns) {
        out << "    <glob pattern=\"" << Escaped(pattern) << "\"/>\n";
    }
    out << "  </mime-type>\n";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " OUTPUT\n";
        return 2;
    }
    std::ofstream out(argv[1]);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    for (const quorvane::StateFileKind& kind : quorvane::StateFileKinds()) {
        if (!WriteKind(out, kind)) {
            return 1;
        }
    }
    out << "</mime-info>\n";
    out.close();
    if (!out) {
        std::cerr << argv[0] << ": cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
