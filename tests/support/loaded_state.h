#pragma once

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "document/save_state_file.h"
#include "support/editor_fixture.h"
#include "support/flag_bytes.h"
#include "support/memory_file_system.h"
#include "window/unshown_bytes.h"

namespace quorvane::testing {

// A patterned save state with `bytes` set, open as the window's load reads it.
class LoadedState {
  public:
    explicit LoadedState(const std::map<uint32_t, uint8_t>& bytes) {
        Bytes contents = PatternedSaveState(kCompactSize);
        for (const auto& [offset, value] : bytes) {
            contents.at(offset) = value;
        }
        m_files.files["game.zst"] = contents;
        EXPECT_TRUE(m_file.Open("game.zst").ok);
    }
    LoadedState(const LoadedState&) = delete;
    LoadedState& operator=(const LoadedState&) = delete;
    ~LoadedState() { m_file.Close(); }

    const SaveStateFile& File() const { return m_file; }

  private:
    MemoryFileSystem m_files;
    SaveStateFile m_file{m_files};
};

// A report as lines that read well in a failed comparison, sorted: "chkMoonWalk 5A",
// "txtEnergy word 07D0", "optXRayPicNone tiles 11 22 33 44".
inline std::vector<std::string> Listed(const std::vector<UnshownBytes>& report) {
    std::vector<std::string> lines;
    for (const UnshownBytes& unshown : report) {
        std::string line(unshown.control);
        line += unshown.form == HeldAs::Word    ? " word"
                : unshown.form == HeldAs::Tiles ? " tiles"
                                                : "";
        for (unsigned held : unshown.held) {
            char text[8];
            std::snprintf(text, sizeof text, unshown.form == HeldAs::Word ? " %04X" : " %02X",
                          held);
            line += text;
        }
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

}  // namespace quorvane::testing
