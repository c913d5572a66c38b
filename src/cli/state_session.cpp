/*
 * Drives the editor's window model without a screen, acting as a user would. The constructor hooks
 * each load so that the unrecognised values are computed from the file just read. Open or
 * OpenFromRetroArch loads a state, Value reads a field from its controls, and Set reveals,
 * focuses, types or clicks, then reads the field back to check that the window kept it. Save
 * writes as the menu does. Close clicks the exit item once, and the destructor calls it too.
 * Problems hands out what went wrong, combining the window's problems with the session's own.
 */
#include "cli/state_session.h"

#include "cli/unrecognised_values.h"
#include "window/window_tables.h"

namespace quorvane {

namespace {

std::string_view WithoutLeadingZeros(std::string_view digits) {
    // At least one character is kept: "007" gives "7", "000" gives "0", and an empty text stays
    // empty.
    while (digits.size() > 1 && digits.front() == '0') {
        digits.remove_prefix(1);
    }
    return digits;
}

// What the field shows once `value` is set as the window takes it.
std::string Wanted(const WindowField& field, std::string_view value) {
    switch (field.kind) {
        case FieldKind::Number:
            return std::string(WithoutLeadingZeros(value));
        case FieldKind::CheckBox:
            // A check-box text that does not parse counts as off.
            return ParseBoxValue(value).value_or(false) ? "on" : "off";
        case FieldKind::OptionGroup:
            break;
    }
    return std::string(value);
}

}  // namespace

StateSession::StateSession(std::string backupFolder, TerminalAnswers answers, StandardInput* input)
    : StateSession(std::move(backupFolder), answers, input, m_files) {}

StateSession::StateSession(std::string backupFolder, TerminalAnswers answers, FileSystem& files)
    : StateSession(std::move(backupFolder), answers, nullptr, files) {}

StateSession::StateSession(std::string backupFolder, TerminalAnswers answers, StandardInput* input,
                           FileSystem& files)
    : m_gui(std::move(backupFolder), answers), m_files(input), m_fileSystem(files) {
    // What the load read is looked at while it is still open; a save that shows the
    // merged file again reads it anew.
    // Every problem's line starts with the path already.
    m_editor.NameFilesInRefusals(false);
    m_editor.SetLoadObserver(
        [this](const SaveStateFile& file) { m_unrecognised = UnrecognisedValues(file); });
}

StateSession::~StateSession() {
    Close();
}

bool StateSession::Open(const std::string& path, const std::string& entry) {
    const size_t slash = path.rfind('/');
    // The displayed name is the part after the last '/': "saves/a.bst" gives "a.bst", and a path
    // with no slash is used whole.
    m_editor.OpenSaveState(
        ChosenFile{path, slash == std::string::npos ? path : path.substr(slash + 1), entry});
    return m_editor.File().IsLoaded();
}

bool StateSession::OpenFromRetroArch(uint16_t port) {
    m_gui.SetRetroArchPort(port);
    // Both the menu click and the load must succeed; a click the window takes but that loads
    // nothing still fails.
    return m_editor.Model().Click(m_editor.Model().Get("mnuOpenRetroArch")) &&
           m_editor.File().IsLoaded();
}

void StateSession::Close() {
    // The flag keeps the destructor from clicking exit again after an explicit Close.
    if (!m_closed) {
        m_closed = true;
        m_editor.Model().Click(m_editor.Model().Get("mnuExit"));
    }
}

std::optional<std::string> StateSession::Unrecognised(const WindowField& field) const {
    const auto found = m_unrecognised.find(field.name);
    if (found == m_unrecognised.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::string StateSession::Shown(const WindowField& field) {
    std::string shown = Value(field);
    if (std::optional<std::string> raw = Unrecognised(field)) {
        shown += " (unrecognised " + *raw + ")";
    }
    return shown;
}

std::string StateSession::Value(const WindowField& field) {
    ControlModel& model = m_editor.Model();
    switch (field.kind) {
        case FieldKind::Number:
            // A number is returned as the box's text, exactly as shown.
            return model.Get(field.control).text;
        case FieldKind::CheckBox:
            return model.Get(field.control).value != 0 ? "on" : "off";
        case FieldKind::OptionGroup:
            // The first option whose control is set wins; where none is set, the no-option text is
            // returned.
            for (const FieldOption& option : field.options) {
                if (model.Get(option.control).value != 0) {
                    return option.caption;
                }
            }
            return std::string(kNoOptionChosen);
    }
    return {};
}

// The user chooses the tabs whose panels hold the control before using it.
void StateSession::Reveal(Control& control) {
    ControlModel& model = m_editor.Model();
    // Walks outward from the control through its containers. Each picture box that serves as a tab
    // strip's panels has that strip's tab at the panel's index selected, innermost first.
    for (Control* c = &control; c != nullptr; c = c->container) {
        for (const TabStripRow& strip : TabStripTable()) {
            if (c->kind == Kind::PictureBox && strip.panels == c->name) {
                model.SelectTab(model.Get(strip.name), c->index);
            }
        }
    }
}

bool StateSession::Set(const WindowField& field, std::string_view value) {
    ControlModel& model = m_editor.Model();
    const std::string unavailable =
        field.name + " cannot be changed now: the window " + "takes no input there.";
    switch (field.kind) {
        case FieldKind::Number: {
            Control& box = model.Get(field.control);
            Reveal(box);
            model.MoveFocus(&box);
            // The whole text is selected first, so the typed digits replace it instead of being
            // added to it.
            model.SetSelection(box, 0, static_cast<int>(box.text.size()));
            bool typed = true;
            // Typed as the number's digits: leading zeros would fill the box's places.
            for (char c : WithoutLeadingZeros(value)) {
                // After the first refused character, && skips the remaining calls, and focus is
                // still taken away below.
                typed = typed && model.TypeCharacter(box, c);
            }
            model.MoveFocus(nullptr);
            if (!typed) {
                m_problems.push_back(unavailable);
                return false;
            }
            break;
        }
        case FieldKind::CheckBox: {
            Control& check = model.Get(field.control);
            const bool on = ParseBoxValue(value).value_or(false);
            const int wanted = on ? 1 : 0;
            // The box is clicked only where it differs, because a click toggles it.
            if (check.value != wanted) {
                Reveal(check);
                if (!model.Click(check)) {
                    m_problems.push_back(unavailable);
                    return false;
                }
            }
            break;
        }
        case FieldKind::OptionGroup: {
            // FindOption's result is dereferenced, so the value must name an option of the field,
            // as CheckValue allows.
            Control& option = model.Get(FindOption(field, value)->control);
            Reveal(option);
            if (!model.Click(option)) {
                m_problems.push_back(unavailable);
                return false;
            }
            break;
        }
    }
    const std::string shown = Value(field);
    // The field is read back and compared with what the value should show. Typing "007" expects
    // "7"; a window that clamps 150 to 99 shows "99", which fails the comparison and is reported.
    if (!SameName(shown, Wanted(field, value))) {
        m_problems.push_back(field.name + " stays " + shown + ": the window's rules keep it so.");
        return false;
    }
    return true;
}

bool StateSession::Save() {
    return m_editor.WriteSaveState(SaveMode::Agreed);
}

std::vector<std::string> StateSession::Problems() {
    // The window's problems come first, then the session's own. The session's own are cleared, so
    // each is handed out once.
    std::vector<std::string> problems = m_gui.TakeProblems();
    problems.insert(problems.end(), m_problems.begin(), m_problems.end());
    m_problems.clear();
    return problems;
}

}  // namespace quorvane
