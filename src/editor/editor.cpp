#include "editor/editor.h"

#include <string>

#include "editor/messages.h"
#include "editor/procedure_order.h"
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

MessageResult Show(GuiServices& gui, const Message& message, std::string_view more = {}) {
    std::string text(message.text);
    if (!more.empty()) {
        text += '\r';
        text += more;
    }
    return gui.ShowMessage(text, std::string(message.title), message.icon, message.buttons);
}

// Every empty text box gets the text "0".
void FillBlankBoxes(ControlModel& model) {
    for (const auto& control : model.Controls()) {
        if (control->kind == Kind::TextBox && control->text.empty()) {
            model.SetText(*control, "0");
        }
    }
}

bool IsEnabledByOpen(Kind kind) {
    return kind == Kind::TextBox || kind == Kind::Menu || kind == Kind::Label ||
           kind == Kind::CheckBox || kind == Kind::OptionButton || kind == Kind::Frame;
}

}  // namespace

Editor::Editor(GuiServices& gui, FileSystem& files) : m_gui(gui), m_state(files) {
    BuildWindow(m_model);
    AttachRules();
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
    m_model.Attach("mnuSave", Event::Click, [this](EventArgs&) { WriteSaveState(false, false); });
    m_model.Attach("mnuExit", Event::Click, [this](EventArgs&) { m_model.RequestClose(); });
    m_model.SetUnloadRule([this](bool& cancel) { cancel = !CloseEditor(); });
}

void Editor::OfferToSaveLoadedFile() {
    if (m_state.file.IsLoaded() && Show(m_gui, kSaveBeforeOpen) == MessageResult::Yes) {
        WriteSaveState(true, false);
    }
}

void Editor::OpenSaveState() {
    OfferToSaveLoadedFile();
    std::optional<ChosenFile> chosen =
        m_gui.ChooseFileToOpen(std::string(kOpenDialogTitle), std::string(kOpenDialogFilter));
    if (!chosen || chosen->path.empty()) {
        return;
    }
    Load(*chosen);
}

void Editor::OpenSaveState(const ChosenFile& file) {
    if (file.path.empty()) {
        return;
    }
    OfferToSaveLoadedFile();
    Load(file);
}

void Editor::Load(const ChosenFile& chosen) {
    m_gui.ShowWaitCursor();
    // The bytes are read before anything in the window changes, so a file that
    // cannot be read leaves the loaded document as it was.
    IoStatus read = m_state.file.Open(chosen.path);
    if (!read.ok) {
        m_gui.ShowNormalCursor();
        Show(m_gui, kOpenFailed, read.reason);
        return;
    }
    m_state.file.SetPath(chosen.path, chosen.title);

    // Nothing of an earlier file carries over: every box and button starts as at
    // start, through the setters, so that the click rules keep the edited copies.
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
    m_model.SetWindowCaption(chosen.title + std::string(kCaptionSuffix));
    TakeBaselines(procedure);
    m_state.file.Close();
    m_gui.ShowNormalCursor();
}

bool Editor::WriteSaveState(bool confirmed, bool quiet) {
    if (!confirmed && !quiet) {
        if (!m_state.file.IsLoaded()) {
            Show(m_gui, kNothingToSave);
            m_gui.ShowNormalCursor();
            return false;
        }
        if (Show(m_gui, kConfirmSave) != MessageResult::Yes) {
            return false;
        }
    }
    m_gui.ShowWaitCursor();
    // Every byte is decided before the file is touched; the commit writes them all
    // or none.
    Procedure procedure{m_model, m_state, m_gui};
    bool saved = m_state.file.Open().ok;
    if (saved) {
        FillBlankBoxes(m_model);
        for (const Step& step : SaveOrder()) {
            if (!step.run(procedure)) {
                saved = false;
                break;
            }
        }
    }
    saved = saved && m_state.file.Commit().ok;
    m_state.file.Close();
    if (!saved) {
        m_gui.ShowNormalCursor();
        Show(m_gui, kSaveFailed);
        return false;
    }
    for (const auto& update : procedure.afterSave) {
        update();
    }
    TakeBaselines(procedure);
    if (!quiet) {
        m_state.loadedValues = procedure.written;
        Show(m_gui, kSaved);
    }
    m_gui.ShowNormalCursor();
    return true;
}

bool Editor::CloseEditor() {
    FillBlankBoxes(m_model);
    if (!m_state.file.IsLoaded()) {
        m_gui.EndProgram();
        return true;
    }
    switch (Show(m_gui, kSaveOnClose)) {
        case MessageResult::Yes:
            // A failed save keeps the window open, so that the edits are not lost.
            if (!WriteSaveState(false, true)) {
                return false;
            }
            break;
        case MessageResult::No:
            break;
        default:
            return false;
    }
    m_gui.EndProgram();
    return true;
}

}  // namespace quorvane
