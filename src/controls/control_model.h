#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "controls/control.h"

namespace quorvane {

enum class Event { Click, Change, KeyPress, GotFocus, LostFocus };

// What a rule receives: the control whose event runs it and, for KeyPress, the
// typed character code, which the rule may set to 0 to discard the character.
struct EventArgs {
    Control& control;
    int keyCode = 0;
};

using Rule = std::function<void(EventArgs&)>;

inline constexpr int kBackspace = 8;

// The window's named controls with all their state and event rules. Rules run at
// once, nested depth first, when a property they watch changes; there is no queue.
class ControlModel {
  public:
    ControlModel() = default;
    ControlModel(const ControlModel&) = delete;
    ControlModel& operator=(const ControlModel&) = delete;

    // Adds a control; its container must have been added before it. Names (with
    // the index for array members) are unique.
    Control& Add(Control control);

    Control& Get(std::string_view name, int index = kNoIndex);
    const Control& Get(std::string_view name, int index = kNoIndex) const;
    Control* Find(std::string_view name, int index = kNoIndex);

    // Every control in the order it was added, menu entries included.
    const std::vector<std::unique_ptr<Control>>& Controls() const { return m_controls; }

    // At most one rule per control and event: a second one throws std::logic_error.
    void Attach(Control& control, Event event, Rule rule);
    void Attach(std::string_view name, Event event, Rule rule);
    bool HasRule(const Control& control, Event event) const;

    // Property setters. Value changes follow the click-on-change rule; a text
    // change raises Change; Enabled and Visible raise nothing.
    void SetValue(Control& control, int value);
    void SetText(Control& box, std::string text);
    void SetEnabled(Control& control, bool enabled);
    void SetVisible(Control& control, bool visible);
    void SetCaption(Control& control, std::string caption);
    void SetUnshownNote(Control& control, std::string note);
    void SetSelectedTab(Control& strip, int tab);

    const std::string& WindowCaption() const { return m_caption; }
    void SetWindowCaption(std::string caption);

    // A control takes user input only while it and every container above it are
    // enabled and visible.
    bool TakesInput(const Control& control) const;

    // User input. Each returns whether the input reached the control.
    bool Click(Control& control);
    bool SelectTab(Control& strip, int tab);
    // A typed character at the caret, replacing the selection: KeyPress first
    // (which may discard it), then MaxLength, then the text changes.
    bool TypeCharacter(Control& box, char character);
    bool PressBackspace(Control& box);
    bool PressDelete(Control& box);
    // Pasted text bypasses KeyPress; MaxLength keeps as much of it as fits.
    bool Paste(Control& box, std::string_view text);
    // Caret and selection as the user placed them.
    void SetSelection(Control& box, int start, int length);

    // The keyboard focus: LostFocus of the old control runs before GotFocus of the
    // new one. Null means no control of the window has the focus.
    void MoveFocus(Control* to);
    Control* Focus() const { return m_focus; }
    // Focusable controls that take input, in tab order.
    std::vector<Control*> TabOrder() const;

    // The window's close request: runs the Unload rule, which may cancel it.
    void SetUnloadRule(std::function<void(bool& cancel)> rule) { m_unload = std::move(rule); }
    bool RequestClose();

    // Observers hear of every property change, to keep a drawing in step. A null
    // control means the window caption changed.
    using Observer = std::function<void(Control*)>;
    void Subscribe(Observer observer) { m_observers.push_back(std::move(observer)); }

  private:
    static std::string Key(std::string_view name, int index);
    void Raise(Control& control, Event event, int* keyCode = nullptr);
    void Notify(Control* control);
    void ReplaceText(Control& box, std::string text, int caret);
    bool Gated(const Control& box) const;

    std::vector<std::unique_ptr<Control>> m_controls;
    // Looked up by a name's view, without building a string.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>{}(name);
        }
    };
    std::unordered_map<std::string, Control*, NameHash, std::equal_to<>> m_byName;
    std::map<std::pair<const Control*, Event>, Rule> m_rules;
    std::vector<Observer> m_observers;
    std::function<void(bool&)> m_unload;
    std::string m_caption;
    Control* m_focus = nullptr;
};

}  // namespace quorvane
