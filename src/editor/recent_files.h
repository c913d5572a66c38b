#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "window/gui_services.h"

namespace quorvane {

// The files last opened, newest first: each file, and each state of an archive,
// once; at most kMostRecentFiles.
class RecentFiles {
  public:
    static constexpr size_t kMostRecentFiles = 10;

    const std::vector<ChosenFile>& Files() const { return m_files; }
    // Puts the file at the top, out of any place lower down; the oldest past the
    // most goes.
    void Add(const ChosenFile& file);
    void Remove(size_t index);

    // The list as one text of any bytes and back: one line a file, its path and its
    // state's place apart, each with the bytes that would part them written out.
    std::string Stored() const;
    static RecentFiles FromStored(std::string_view stored);

  private:
    std::vector<ChosenFile> m_files;
};

}  // namespace quorvane
