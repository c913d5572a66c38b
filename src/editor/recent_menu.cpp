/*
 * Drives the Open Recent menu. The constructor reads the stored list from the settings. Each
 * opened file is recorded there along with its folder, and the captions are rebuilt. Take checks
 * that a chosen entry's file still appears in its folder before returning it. Otherwise it drops
 * the entry, writes the shorter list and tells the user. Every change to the list is written to
 * the settings and shown at once.
 */
#include "editor/recent_menu.h"

#include <algorithm>
#include <vector>

#include "document/visible_text.h"
#include "editor/messages.h"

namespace quorvane {

namespace {

// The file's path follows on a line of its own.
constexpr Message kRecentFileGone{"The file is no longer there. It has been taken off the list.",
                                  "Open Recent", MessageIcon::Information, MessageButtons::Ok};

// A name's own '&' is shown, not taken for the key that chooses the entry.
std::string MenuText(std::string_view text) {
    // VisibleText is applied first, then each '&' is doubled, so "A&B" shows as "A&&B".
    std::string escaped;
    for (const char c : VisibleText(text)) {
        escaped += c;
        if (c == '&') {
            escaped += '&';
        }
    }
    return escaped;
}

// "&1 game.bsz (Quick/Slot 1.bst)": the digit chooses the entry, the tenth's 0.
std::string Caption(size_t index, const ChosenFile& file) {
    // Only the last digit becomes the access key; index 9 gives "10", which becomes "1&0".
    const std::string number = std::to_string(index + 1);
    std::string caption =
        number.substr(0, number.size() - 1) + "&" + number.back() + " " + MenuText(file.title);
    // A state of an archive shows its place in parentheses after the file's title.
    if (!file.entry.empty()) {
        caption += " (" + MenuText(file.entry) + ")";
    }
    return caption;
}

// A path without '/' lies in the current folder; "/game.bsz" lies in "/" and "/a/b.bsz" in "/a".
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

RecentMenu::RecentMenu(ControlModel& model, GuiServices& gui)
    : m_model(model),
      m_gui(gui),
      m_files(
          RecentFiles::FromStored(gui.ReadSetting(std::string(kRecentFilesSetting)).value_or(""))) {
}

// The entry is named as the next run names it, after the path alone.
void RecentMenu::Opened(const ChosenFile& file) {
    // The title is replaced by the last part of the path, as FromStored rebuilds it, so this run
    // shows what the next run will. Where there is no '/', npos + 1 wraps to 0 and the whole path
    // is used.
    m_files.Add(ChosenFile{file.path, file.path.substr(file.path.rfind('/') + 1), file.entry});
    m_gui.WriteSetting(std::string(kRecentFilesSetting), m_files.Stored());
    m_gui.WriteSetting(std::string(kLastFolderSetting), FolderOf(file.path));
    Show();
}

std::optional<ChosenFile> RecentMenu::Take(size_t index, FileSystem& files) {
    if (index >= m_files.Files().size()) {
        return std::nullopt;
    }
    ChosenFile file = m_files.Files()[index];
    // The file is looked up by name in its folder's listing and is not opened.
    const std::vector<std::string> names = files.NamesIn(FolderOf(file.path));
    if (std::ranges::find(names, file.path.substr(file.path.rfind('/') + 1)) != names.end()) {
        return file;
    }
    // The menu is rebuilt before the message is shown, so the entry is already gone when the user
    // reads it.
    m_files.Remove(index);
    m_gui.WriteSetting(std::string(kRecentFilesSetting), m_files.Stored());
    Show();
    // The path follows the message on a line of its own, passed through VisibleText.
    m_gui.ShowMessage(std::string(kRecentFileGone.text) + "\r" + VisibleText(file.path),
                      std::string(kRecentFileGone.title), kRecentFileGone.icon,
                      kRecentFileGone.buttons);
    return std::nullopt;
}

std::string RecentMenu::LastFolder() {
    // Empty when the setting has never been written.
    return m_gui.ReadSetting(std::string(kLastFolderSetting)).value_or("");
}

void RecentMenu::Show() {
    const std::vector<ChosenFile>& files = m_files.Files();
    // The whole submenu is disabled while the list is empty.
    m_model.SetEnabled(m_model.Get(kRecentMenu), !files.empty());
    // All ten slots are visited, so slots past the list's end are emptied and hidden, clearing
    // captions left over from a longer list.
    for (size_t i = 0; i < RecentFiles::kMostRecentFiles; ++i) {
        Control& entry = m_model.Get(kRecentEntry, static_cast<int>(i));
        const bool shown = i < files.size();
        m_model.SetCaption(entry, shown ? Caption(i, files[i]) : std::string());
        m_model.SetVisible(entry, shown);
        m_model.SetEnabled(entry, shown);
    }
}

}  // namespace quorvane
