// Writes the desktop's MIME types of the emulators' save states, in the
// shared-mime-info format, from the table that the open dialog's filters come from.
// Usage: write_shared_mime_info OUTPUT

#include <algorithm>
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

void WriteKind(std::ostream& out, const quorvane::StateFileKind& kind) {
    out << "  <mime-type type=\"" << Escaped(kind.mimeType) << "\">\n"
        << "    <comment>" << Escaped(kind.name) << "</comment>\n";
    if (!kind.subClassOf.empty()) {
        out << "    <sub-class-of type=\"" << Escaped(kind.subClassOf) << "\"/>\n";
    }
    if (!kind.magic.empty()) {
        // Sibling matches are alternatives: any one of them makes a state.
        out << "    <magic>\n";
        for (std::string_view magic : kind.magic) {
            out << "      <match type=\"string\" offset=\"0\" value=\"" << Escaped(magic)
                << "\"/>\n";
        }
        out << "    </magic>\n";
    }
    for (std::string_view pattern : kind.patterns) {
        out << "    <glob pattern=\"" << Escaped(pattern) << "\"/>\n";
    }
    out << "  </mime-type>\n";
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
        WriteKind(out, kind);
    }
    out << "</mime-info>\n";
    out.close();
    if (!out) {
        std::cerr << argv[0] << ": cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
