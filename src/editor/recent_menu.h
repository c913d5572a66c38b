#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "controls/control_model.h"
#include "document/file_system.h"
#include "editor/recent_files.h"
#include "window/gui_services.h"

namespace quorvane {

// The settings that keep the recent files and the folder of the last file opened.
inline constexpr std::string_view kRecentFilesSetting = "Recent/Files";
inline constexpr std::string_view kLastFolderSetting = "Recent/LastFolder";
// The menu File > Open Recent and its entries, an array indexed from 0.
inline constexpr std::string_view kRecentMenu = "mnuRecent";
inline constexpr std::string_view kRecentEntry = "mnuRecentFile";

// File > Open Recent: one entry for each of the recent files, kept across runs in
// the editor's settings together with the folder of the last file opened.
class RecentMenu {
  public:
    // Reads the files that the settings keep; Show puts them in the menu, once it is
    // built.
    RecentMenu(ControlModel& model, GuiServices& gui);
    void Show();

    // A file, or a state of an archive (`file.entry`), has opened: it heads the list,
    // and its folder is where the open dialog starts.
    void Opened(const ChosenFile& file);
    // The file of the entry at `index` where it is still there; where it has gone,
    // the user is told and the entry goes.
    std::optional<ChosenFile> Take(size_t index, FileSystem& files);
    // Empty where no file has opened yet.
    std::string LastFolder();

  private:
    ControlModel& m_model;
    GuiServices& m_gui;
    RecentFiles m_files;
};

}  // namespace quorvane
