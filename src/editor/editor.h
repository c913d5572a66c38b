#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "controls/control_model.h"
#include "document/file_system.h"
#include "document/retroarch/retroarch_game.h"
#include "document/save_state_file.h"
#include "editor/recent_menu.h"
#include "editor/unshown_marks.h"
#include "window/document_state.h"
#include "window/gui_services.h"
#include "window/procedure.h"

namespace quorvane {

// How a save is asked for: AskFirst, from the menu, makes sure that there is a
// document and that the user wants it saved, and says when it is; Agreed follows
// the user's Yes to another question and says when it is saved; Quiet, as the
// window closes, says only what failed.
enum class SaveMode { AskFirst, Agreed, Quiet };

// The whole headless editor: the window's controls with every rule attached, the
// document and what it keeps between commands, and the open, save and close
// procedures. A GUI layer draws Model() and feeds user input into it.
class Editor {
  public:
    Editor(GuiServices& gui, FileSystem& files);
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    ControlModel& Model() { return m_model; }
    DocumentState& State() { return m_state; }
    SaveStateFile& File() { return m_state.file; }

    // The procedures behind File > Open, File > Save and the window's close request.
    void OpenSaveState();
    // Opens `file` as File > Open opens the file chosen in its dialog, asking first
    // whether to save a loaded file: a state named on the command line or dropped on
    // the window.
    void OpenSaveState(const ChosenFile& file);
    // The procedure behind File > Open from RetroArch: the game that RetroArch runs
    // becomes the document, paused, with the same fields and rules as a file. The
    // game runs again when another document is opened or the window closes.
    void OpenFromRetroArch();
    // Reports success or failure to the user itself; returns whether it saved. A
    // file changed on disk since it was read or last saved is saved only if the
    // user agrees.
    bool WriteSaveState(SaveMode mode);
    // Returns whether the window may close.
    bool CloseEditor();
    // Called each time the window has shown what a document holds, while the bytes it
    // was shown from are still open: for a front end that says more of them than the
    // controls can.
    void SetLoadObserver(std::function<void(const SaveStateFile&)> observer) {
        m_loadObserver = std::move(observer);
    }
    // Whether the refusal of a file names it and its folder (the window's); a front
    // end that puts the path before every line of its own (the terminal's) says it
    // once.
    void NameFilesInRefusals(bool name) { m_nameFilesInRefusals = name; }

  private:
    void AttachRules();
    void OfferToSaveLoadedFile();
    void Load(const ChosenFile& file);
    // Reads the file, and in an archive of states the entry named, away from the
    // window's thread; the user may stop it.
    IoStatus ReadChosenFile(const ChosenFile& file);
    // The user's choice from the list of the states in the archive just read, whose
    // file is named `archive`: the entry's path, or nothing.
    std::optional<std::string> ChooseState(const std::string& archive);
    void LoadFromRetroArch();
    // Runs the load rules on the open document, names the window after it and closes
    // it, taking what it read as the document, as an open does.
    void ShowDocument(const std::string& title);
    // Runs the load rules on the open document into the window.
    void DecodeIntoWindow();
    void LetGoOfGame();
    // Runs `step` away from the window's thread, which shows `what` meanwhile (a
    // running game's own words for a game).
    IoStatus AwayFromWindow(std::string_view what, const std::function<IoStatus()>& step);
    // Runs the save rules onto the open file; when merging, only the user's changes
    // reach it.
    IoStatus Compose(Procedure& procedure, bool merge);
    // Whether the save may go on: the file's first save in the session that changes
    // it keeps a backup first, or the user agrees to go on without one.
    bool BackUpBeforeFirstSave();
    // File > Open Backups Folder: the desktop shows it, or a message says where it is.
    void ShowBackupFolder();
    // File > Picture of the State: the picture that the open state keeps, or why
    // there is none.
    void ShowPicture();
    // `file` is the file that was being opened, if one was chosen yet.
    void FailOpenForLackOfMemory(const ChosenFile* file = nullptr);
    // File > Open Recent's entry at `index`.
    void OpenRecent(size_t index);
    bool SaveToFile(SaveMode mode);
    bool CloseWindow();

    GuiServices& m_gui;
    FileSystem& m_files;
    ControlModel m_model;
    UnshownMarks m_marks{m_model};
    DocumentState m_state;
    RecentMenu m_recent;
    // The game that the document is, when it was opened from RetroArch.
    std::unique_ptr<RetroArchGame> m_game;
    std::function<void(const SaveStateFile&)> m_loadObserver;
    // The open document as the caption names it.
    std::string m_documentTitle;
    bool m_nameFilesInRefusals = true;
};

}  // namespace quorvane
