/*
 * Keeps a newest-first list of recently opened files, holding each pair of path and entry once and
 * at most kMostRecentFiles of them. The list also turns to and from one stored text. Stored writes
 * each file as its escaped path, a tab, its escaped entry and a newline. FromStored splits that
 * text again, passes over lines it cannot read, and adds the files back through Add so that the
 * same limits hold.
 */
#include "editor/recent_files.h"

#include <algorithm>
#include <optional>

namespace quorvane {

namespace {

constexpr char kFieldBreak = '\t';
constexpr char kLineBreak = '\n';
constexpr char kEscape = '%';
// An escape is '%' followed by two uppercase hex digits; for example a tab, byte 9, becomes "%09".
constexpr std::string_view kHexDigits = "0123456789ABCDEF";

// Titles are not compared, so two files with the same path and entry count as one whatever their
// titles.
bool SameFile(const ChosenFile& a, const ChosenFile& b) {
    return a.path == b.path && a.entry == b.entry;
}

std::string Escaped(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        // These five bytes could split a line or a field, or be read as an escape; every other
        // byte is copied as it is.
        if (c == kEscape || c == kFieldBreak || c == kLineBreak || c == '\r' || c == '\0') {
            const auto byte = static_cast<unsigned char>(c);
            escaped += kEscape;
            escaped += kHexDigits[byte >> 4];
            escaped += kHexDigits[byte & 0xF];
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// Only uppercase digits are found, matching what Escaped writes, so "%0a" is rejected.
std::optional<int> HexDigit(char c) {
    const size_t at = kHexDigits.find(c);
    return at == std::string_view::npos ? std::nullopt : std::optional<int>(static_cast<int>(at));
}

// Nothing where the text was not written by Escaped.
std::optional<std::string> Unescaped(std::string_view text) {
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != kEscape) {
            bytes += text[i];
            continue;
        }
        // A '%' needs two characters after it; for "ab%0", i + 2 equals the size and the text is
        // rejected.
        if (i + 2 >= text.size()) {
            return std::nullopt;
        }
        const std::optional<int> high = HexDigit(text[i + 1]);
        const std::optional<int> low = HexDigit(text[i + 2]);
        if (!high || !low) {
            return std::nullopt;
        }
        // For example, "%25" gives 2 * 16 + 5 = 37, which is the '%' byte.
        bytes += static_cast<char>(*high * 16 + *low);
        i += 2;
    }
    return bytes;
}

// Takes the text after the last '/', or the whole path where there is no '/'.
std::string FileName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void RecentFiles::Add(const ChosenFile& file) {
    // Erasing the same file first keeps each file once before it moves to the front.
    std::erase_if(m_files, [&](const ChosenFile& kept) { return SameFile(kept, file); });
    m_files.insert(m_files.begin(), file);
    // One file is added at a time, so at most the oldest one falls off.
    if (m_files.size() > kMostRecentFiles) {
        m_files.resize(kMostRecentFiles);
    }
}

// An index past the end is ignored.
void RecentFiles::Remove(size_t index) {
    if (index < m_files.size()) {
        m_files.erase(m_files.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

std::string RecentFiles::Stored() const {
    std::string stored;
    for (const ChosenFile& file : m_files) {
        stored += Escaped(file.path);
        stored += kFieldBreak;
        stored += Escaped(file.entry);
        stored += kLineBreak;
    }
    return stored;
}

// A line that is no file, as another version or a hand may leave, is passed over;
// the list's rules hold for what is read as for what is added.
RecentFiles RecentFiles::FromStored(std::string_view stored) {
    RecentFiles recent;
    std::vector<ChosenFile> files;
    while (!stored.empty()) {
        // A last line without a newline runs to the end of the text.
        const size_t end = std::min(stored.find(kLineBreak), stored.size());
        const std::string_view line = stored.substr(0, end);
        stored.remove_prefix(std::min(end + 1, stored.size()));
        const size_t field = line.find(kFieldBreak);
        if (field == std::string_view::npos) {
            continue;
        }
        std::optional<std::string> path = Unescaped(line.substr(0, field));
        std::optional<std::string> entry = Unescaped(line.substr(field + 1));
        // A line with an empty path is dropped; an empty entry is kept.
        if (!path || !entry || path->empty()) {
            continue;
        }
        // The title is not stored; it is rebuilt from the path.
        files.push_back(ChosenFile{*path, FileName(*path), *entry});
    }
    // Adding from the last line back leaves the first line on top. Of two lines for the same file,
    // the earlier one keeps its place, and past ten lines only the first ten remain.
    for (auto file = files.rbegin(); file != files.rend(); ++file) {
        recent.Add(*file);
    }
    return recent;
}

}  // namespace quorvane
