#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "document/file_system.h"

namespace quorvane::testing {

// A temporary folder for one test, removed with everything in it afterwards.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvane.XXXXXX").string();
        m_path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string File(const std::string& name) const { return (m_path / name).string(); }

  private:
    std::filesystem::path m_path;
};

inline void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

inline Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What a ZSNES state starts with, and the only thing that tells it: it has no other
// header the editor reads.
inline constexpr std::string_view kZsnesSignature = "ZSNES Save State File V0.6\x1a";

// A ZSNES state of nothing but its signature, to which a test appends what it needs.
inline Bytes ZsnesStart() {
    return Bytes(kZsnesSignature.begin(), kZsnesSignature.end());
}

// A file of `size` bytes in a pattern that no field value repeats by chance, after a
// ZSNES state's signature, so that it opens as one.
inline Bytes PatternedBytes(size_t size) {
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<uint8_t>((i * 131 + 7) ^ (i >> 8));
    }
    std::copy_n(kZsnesSignature.begin(), std::min(size, kZsnesSignature.size()), bytes.begin());
    return bytes;
}

}  // namespace quorvane::testing
