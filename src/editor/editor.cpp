#include "editor/editor.h"

#include <ctime>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "document/containers/archived_state_match.h"
#include "document/visible_text.h"
#include "editor/document_work.h"
#include "editor/failure_reasons.h"
#include "editor/messages.h"
#include "editor/open_dialog_filter.h"
#include "editor/procedure_order.h"
#include "editor/state_folders.h"
#include "equipment/item_flags.h"
#include "equipment/toggles.h"
#include "progress/boss_flags.h"
#include "statusbar/hud_icons.h"
#include "window/about_help.h"
#include "window/default_menu.h"
#include "window/numeric_fields.h"
#include "window/window_tables.h"

namespace quorvane {

namespace {

// A message, with a line of its own after its text (`more`) or a name before it.
MessageResult Show(GuiServices& gui, const Message& message, std::string_view more = {},
                   std::string_view before = {}) {
    std::string text(before);
    text += message.text;
    if (!more.empty()) {
        text += '\r';
        text += more;
    }
    return gui.ShowMessage(text, std::string(message.title), message.icon, message.buttons,
                           message.defaultButton);
}

// Every empty text box gets the text "0".
void FillBlankBoxes(ControlModel& model) {
    for (const auto& control : model.Controls()) {
        if (control->kind == Kind::TextBox && control->text.empty()) {
            model.SetText(*control, "0");
        }
    }
}

// When a state was saved, as the user's clock then showed it.
std::string SavedAt(int64_t saved) {
    const auto time = static_cast<std::time_t>(saved);
    std::tm local{};
    char text[32] = "";
    if (localtime_r(&time, &local) != nullptr) {
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    }
    return text;
}

// The refusal of `file`, or of a file not yet chosen: its name, its folder and why.
void ShowOpenFailure(GuiServices& gui, const ChosenFile* file, std::string_view reason) {
    if (file == nullptr) {
        Show(gui, kOpenFailed, reason, kTheFile);
        return;
    }
    const std::string named = std::string(kTheFile) + " \"" + VisibleText(file->title) + "\"";
    const size_t slash = file->path.rfind('/');
    std::string more = slash == std::string::npos
                           ? std::string(kInCurrentFolder)
                           : std::string(kInFolder) +
                                 VisibleText(file->path.substr(0, slash == 0 ? 1 : slash)) +
                                 std::string(kInFolderEnd);
    if (!reason.empty()) {
        more += '\r';
        more += reason;
    }
    Show(gui, kOpenFailed, more, named);
}

bool IsEnabledByOpen(Kind kind) {
    return kind == Kind::TextBox || kind == Kind::Menu || kind == Kind::Label ||
           kind == Kind::CheckBox || kind == Kind::OptionButton || kind == Kind::Frame;
}

}  // namespace

Editor::Editor(GuiServices& gui, FileSystem& files)
    : m_gui(gui), m_files(files), m_state(files), m_recent(m_model, gui) {
    BuildWindow(m_model);
    AttachRules();
    m_recent.Show();
    m_model.Subscribe([this](Control* changed) { m_marks.Follow(changed); });
}

void Editor::AttachRules() {
    AttachNumericFieldRules(m_model);
    AttachDefaultMenu(m_model, m_state.loadedValues);
    AttachAboutAndHelp(m_model, m_gui);
    AttachItemAndBeamRules(m_model, m_state);
    AttachToggleRules(m_model);
    AttachBossRules(m_model, m_state);
    AttachHudIconRules(m_model);
    m_model.Attach("mnuOpen", Event::Click, [this](EventArgs&) { OpenSaveState(); });
    m_model.Attach("mnuOpenRetroArch", Event::Click, [this](EventArgs&) { OpenFromRetroArch(); });
    for (size_t i = 0; i < RecentFiles::kMostRecentFiles; ++i) {
        m_model.Attach(m_model.Get(kRecentEntry, static_cast<int>(i)), Event::Click,
                       [this, i](EventArgs&) { OpenRecent(i); });
    }
    m_model.Attach("mnuSave", Event::Click,
                   [this](EventArgs&) { WriteSaveState(SaveMode::AskFirst); });
    m_model.Attach("mnuOpenBackups", Event::Click, [this](EventArgs&) { ShowBackupFolder(); });
    m_model.Attach("mnuPicture", Event::Click, [this](EventArgs&) { ShowPicture(); });
    m_model.Attach("mnuExit", Event::Click, [this](EventArgs&) { m_model.RequestClose(); });
    m_model.SetUnloadRule([this](bool& cancel) { cancel = !CloseEditor(); });
}

// Running out of memory anywhere fails the command the user gave, as any other
// failure of it would, and the editor goes on.
void Editor::OpenSaveState() {
    std::optional<ChosenFile> chosen;
    try {
        OfferToSaveLoadedFile();
        chosen = m_gui.ChooseFileToOpen(
            std::string(kOpenDialogTitle), OpenDialogFilter(), m_recent.LastFolder(),
            StateFolders(
                [this](const std::string& name) { return m_gui.EnvironmentVariable(name); },
                [this](const std::string& path) -> std::optional<std::string> {
                    Bytes bytes;
                    if (!m_files.Read(path, bytes).ok) {
                        return std::nullopt;
                    }
                    return std::string(bytes.begin(), bytes.end());
                }));
        if (!chosen || chosen->path.empty()) {
            return;
        }
        Load(*chosen);
    } catch (const std::bad_alloc&) {
        FailOpenForLackOfMemory(chosen ? &*chosen : nullptr);
    }
}

void Editor::OpenSaveState(const ChosenFile& file) {
    if (file.path.empty()) {
        return;
    }
    try {
        OfferToSaveLoadedFile();
        Load(file);
    } catch (const std::bad_alloc&) {
        FailOpenForLackOfMemory(&file);
    }
}

// A file that has gone is said and dropped without a question about the loaded one.
void Editor::OpenRecent(size_t index) {
    if (std::optional<ChosenFile> file = m_recent.Take(index, m_files)) {
        OpenSaveState(*file);
    }
}

void Editor::OpenFromRetroArch() {
    try {
        OfferToSaveLoadedFile();
        LoadFromRetroArch();
    } catch (const std::bad_alloc&) {
        FailOpenForLackOfMemory();
    }
}

// The procedure's DocumentWork closed the file and brought the normal cursor back.
void Editor::FailOpenForLackOfMemory(const ChosenFile* file) {
    ShowOpenFailure(m_gui, m_nameFilesInRefusals ? file : nullptr, kNoMemory);
}

bool Editor::WriteSaveState(SaveMode mode) {
    try {
        return SaveToFile(mode);
    } catch (const std::bad_alloc&) {
        Show(m_gui, kSaveFailed, kNoMemory);
        return false;
    }
}

bool Editor::CloseEditor() {
    try {
        return CloseWindow();
    } catch (const std::bad_alloc&) {
        // The window stays open, with the user's edits in it.
        return false;
    }
}

void Editor::OfferToSaveLoadedFile() {
    if (m_state.file.IsLoaded() && Show(m_gui, kSaveBeforeOpen) == MessageResult::Yes) {
        WriteSaveState(SaveMode::Agreed);
    }
}

void Editor::Load(const ChosenFile& chosen) {
    DocumentWork work(m_gui, m_state.file);
    // The bytes are read before anything in the window changes, so a file that
    // cannot be read leaves the loaded document as it was.
    ChosenFile file = chosen;
    IoStatus read = ReadChosenFile(file);
    // An archive of several states opens the one the user chooses from its list, read
    // again; none chosen, nothing opens.
    if (!read.ok && !read.stopped && file.entry.empty() && m_state.file.States().size() > 1) {
        std::optional<std::string> entry = ChooseState(file.title);
        if (!entry) {
            return;
        }
        file.entry = std::move(*entry);
        read = ReadChosenFile(file);
    }
    // Stopped by the user, the open leaves the window as it was, without a word.
    if (read.stopped) {
        return;
    }
    if (!read.ok) {
        work.Finish();
        ShowOpenFailure(m_gui, m_nameFilesInRefusals ? &file : nullptr, read.reason);
        return;
    }
    m_state.file.SetPath(file.path, file.title, m_state.file.StatePath());
    m_recent.Opened(ChosenFile{file.path, file.title, m_state.file.StatePath()});
    LetGoOfGame();
    std::string caption = VisibleText(file.title);
    if (!m_state.file.StatePath().empty()) {
        caption += " (" + VisibleText(m_state.file.StatePath()) + ")";
    }
    ShowDocument(caption);
}

IoStatus Editor::ReadChosenFile(const ChosenFile& file) {
    IoStatus read;
    StopRequest stop;
    m_gui.RunStoppable(
        std::string(kOpeningBusy), [&] { read = m_state.file.Open(file.path, file.entry, stop); },
        stop);
    return read;
}

std::optional<std::string> Editor::ChooseState(const std::string& archive) {
    const std::vector<ArchivedState>& states = m_state.file.States();
    // Names that read alike are told apart by their places; every text from the
    // archive is shown with its hidden characters written out.
    const std::vector<bool> alike = NamesThatLookAlike(states);
    std::vector<ListRow> rows;
    for (size_t i = 0; i < states.size(); ++i) {
        rows.push_back(ListRow{VisibleText(states[i].name), SavedAt(states[i].saved),
                               alike[i] ? VisibleText(states[i].path) : std::string(),
                               m_state.file.PictureOf(states[i].path)});
    }
    // The list waits for the user, who may look at it as long as they like.
    m_gui.ShowNormalCursor();
    const std::optional<size_t> row = m_gui.ChooseFromList(
        std::string(kChooseStateTitle) + std::string(kChooseStateIn) + VisibleText(archive),
        ListRow{std::string(kStateHeading), std::string(kSavedHeading), std::string(kPlaceHeading)},
        rows);
    if (!row || *row >= states.size()) {
        return std::nullopt;
    }
    m_gui.ShowWaitCursor();
    return states[*row].path;
}

void Editor::LoadFromRetroArch() {
    DocumentWork work(m_gui, m_state.file);
    auto game = std::make_unique<RetroArchGame>(m_gui.RetroArchPort());
    IoStatus status;
    m_gui.RunInBackground(std::string(kWaitingForRetroArch), [&] {
        status = game->Connect();
        if (status.ok) {
            // The document may be this game already, paused by the editor.
            if (m_game != nullptr) {
                game->TakePauseOf(*m_game);
            }
            status = game->Pause();
        }
        // As for a file, the bytes are read before anything in the window changes.
        if (status.ok) {
            status = m_state.file.Open(*game);
        }
        if (!status.ok) {
            // A pause that the loaded document holds stays; one made just now is undone.
            if (m_game != nullptr) {
                m_game->TakePauseOf(*game);
            }
            game->Resume();
        }
    });
    if (!status.ok) {
        work.Finish();
        Show(m_gui, kRetroArchFailed, {}, status.reason);
        return;
    }
    std::string title = game->Status().content + std::string(kInRetroArch);
    m_state.file.SetGame(*game, title);
    LetGoOfGame();
    m_game = std::move(game);
    ShowDocument(title);
}

// A game that the editor paused runs again once it is no longer the document; a
// RetroArch that went away meanwhile is let go all the same.
void Editor::LetGoOfGame() {
    if (m_game != nullptr) {
        m_gui.RunInBackground(std::string(kWaitingForRetroArch), [this] { m_game->Resume(); });
        m_game.reset();
    }
}

// Reading, unpacking, packing and writing run away from the window's thread: a
// file's, and the running game's, whose bytes come and go over the network.
IoStatus Editor::AwayFromWindow(std::string_view what, const std::function<IoStatus()>& step) {
    IoStatus status;
    m_gui.RunInBackground(std::string(m_state.file.IsLive() ? kWaitingForRetroArch : what),
                          [&] { status = step(); });
    return status;
}

void Editor::ShowDocument(const std::string& title) {
    DecodeIntoWindow();
    m_model.SetWindowCaption(title + std::string(kCaptionSuffix));
    m_state.file.CloseAsOnDisk();
    m_documentTitle = title;
    // The picture is looked for only where it is shown, so that an open never waits
    // for it otherwise.
    if (m_gui.ShowsPicture()) {
        ShowPicture();
    }
}

void Editor::ShowPicture() {
    m_gui.ShowPicture(m_documentTitle, m_state.file.Picture());
}

void Editor::DecodeIntoWindow() {
    // Nothing of an earlier file carries over: every box and button starts as at
    // start, through the setters, so that the click rules keep the edited copies.
    m_marks.Clear();
    for (const auto& control : m_model.Controls()) {
        if (control->kind == Kind::CheckBox || control->kind == Kind::OptionButton) {
            m_model.SetValue(*control, 0);
        }
    }
    m_state.rememberedArea = 0;
    for (const auto& control : m_model.Controls()) {
        if (IsEnabledByOpen(control->kind)) {
            m_model.SetEnabled(*control, true);
        }
    }

    Procedure procedure{m_model, m_state, m_gui};
    for (const Step& step : LoadOrder()) {
        step.run(procedure);
    }
    TakeBaselines(procedure);
    m_marks.Mark(m_state.file);
    if (m_loadObserver) {
        m_loadObserver(m_state.file);
    }
}

bool Editor::SaveToFile(SaveMode mode) {
    if (mode == SaveMode::AskFirst) {
        if (!m_state.file.IsLoaded()) {
            Show(m_gui, kNothingToSave);
            m_gui.ShowNormalCursor();
            return false;
        }
        if (Show(m_gui, kConfirmSave) != MessageResult::Yes) {
            return false;
        }
    }
    DocumentWork work(m_gui, m_state.file);
    // The file is looked at again before each question and at the moment it is
    // written; another program's write in between asks again, over its newer file.
    for (;;) {
        // The user may stop the reading and unpacking, and with it the save; never the
        // write.
        IoStatus status;
        StopRequest stop;
        if (m_state.file.IsLive()) {
            status = AwayFromWindow(kOpeningBusy, [this] { return m_state.file.Open(); });
        } else {
            m_gui.RunStoppable(
                std::string(kOpeningBusy), [&] { status = m_state.file.Open(stop); }, stop);
        }
        if (status.stopped) {
            return false;
        }
        // Another program (the emulator, as the player plays on) may have written the
        // file since: its newer state is not overwritten without the user's word, and
        // then only what the user changed is written onto it.
        const bool merge = status.ok && m_state.file.ChangedOnDisk();
        if (merge && Show(m_gui, kChangedOnDisk, {}, VisibleText(m_state.file.Title())) !=
                         MessageResult::Yes) {
            return false;
        }
        // Every byte is decided before the file is touched; the commit writes them
        // all or none.
        Procedure procedure{m_model, m_state, m_gui};
        if (status.ok) {
            status = Compose(procedure, merge);
        }
        if (status.ok && !BackUpBeforeFirstSave()) {
            return false;
        }
        if (status.ok) {
            status = AwayFromWindow(kSavingBusy, [this] { return m_state.file.Commit(); });
        }
        if (status.changed) {
            m_state.file.Close();
            continue;
        }
        if (!status.ok) {
            work.Finish();
            Show(m_gui, kSaveFailed, status.reason);
            return false;
        }
        if (m_state.file.ChangedFile()) {
            m_state.backedUp.insert(m_state.file.Path());
        }
        if (merge) {
            // The window shows the file as saved: the user's changes and the other
            // program's newer values.
            DecodeIntoWindow();
        } else {
            for (const auto& update : procedure.afterSave) {
                update();
            }
            TakeBaselines(procedure);
            // What the file holds now: a number box wrote what it shows.
            m_marks.Mark(m_state.file);
        }
        m_state.file.Close();
        if (mode != SaveMode::Quiet) {
            if (!merge) {
                m_state.loadedValues = procedure.written;
            }
            Show(m_gui, kSaved);
        }
        return true;
    }
}

IoStatus Editor::Compose(Procedure& procedure, bool merge) {
    FillBlankBoxes(m_model);
    SaveStateFile& file = m_state.file;
    if (merge) {
        file.BeginMerge();
    }
    for (const Step& step : SaveOrder()) {
        if (!step.run(procedure)) {
            std::string reason;
            if (procedure.unconvertedField) {
                reason = UnconvertedTextReason(m_model, *procedure.unconvertedField);
            }
            return IoStatus::Failure(reason);
        }
    }
    if (merge) {
        // A number box whose text is as the last load or save left it is no change
        // of the user's, even where its value was shown clamped.
        file.EndMerge([&](const Field& field) {
            return !field.encoding || procedure.TextChanged(m_model.Get(BoxOf(field.id)));
        });
    }
    return IoStatus::Success();
}

void Editor::ShowBackupFolder() {
    const std::string folder = m_gui.BackupFolder();
    if (folder.empty()) {
        Show(m_gui, kBackupFolderNotShown, kNoBackupFolder);
    } else if (!m_gui.OpenFolder(folder)) {
        // The user can still go there in a file manager of their own.
        Show(m_gui, kBackupFolderNotShown,
             std::string(kBackupFolderIs) + "\r" + VisibleText(folder));
    }
}

bool Editor::BackUpBeforeFirstSave() {
    // A running game has no file to keep.
    if (m_state.file.IsLive() || m_state.backedUp.contains(m_state.file.Path())) {
        return true;
    }
    const std::string folder = m_gui.BackupFolder();
    // A save that writes nothing keeps no backup, which would push out the one of
    // the file as it was before the first change.
    IoStatus status = AwayFromWindow(kBackingUpBusy, [&] {
        if (!m_state.file.WouldChangeFile()) {
            return IoStatus::Success();
        }
        return folder.empty() ? IoStatus::Failure(std::string(kNoBackupFolder))
                              : m_state.file.KeepBackup(folder);
    });
    if (status.ok) {
        return true;
    }
    return Show(m_gui, kBackupFailed, status.reason + "\r" + std::string(kSaveWithoutBackup),
                VisibleText(m_state.file.Title())) == MessageResult::Yes;
}

bool Editor::CloseWindow() {
    FillBlankBoxes(m_model);
    if (!m_state.file.IsLoaded()) {
        m_gui.EndProgram();
        return true;
    }
    switch (Show(m_gui, kSaveOnClose)) {
        case MessageResult::Yes:
            // A save that failed or was declined keeps the window open, so that the
            // edits are not lost.
            if (!WriteSaveState(SaveMode::Quiet)) {
                return false;
            }
            break;
        case MessageResult::No:
            break;
        default:
            return false;
    }
    LetGoOfGame();
    m_gui.EndProgram();
    return true;
}

}  // namespace quorvane
