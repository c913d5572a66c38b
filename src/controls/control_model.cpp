/*
 * Keeps the window's controls and the rules attached to their events, and carries out user input
 * on them as the window would. Add gives each control an owned, stable address and a key of its
 * name and index; rules are kept per control and event, and Raise runs one. Each setter changes a
 * field only when the new value differs and then tells every observer; some also raise the
 * control's Click or Change rule. Clicks, typing and tab selection first check TakesInput, which
 * walks the chain of containers.
 */
#include "controls/control_model.h"

#include <algorithm>
#include <stdexcept>

namespace quorvane {

namespace {

// Only these kinds enter the tab order; labels, frames and the other kinds never do.
bool IsFocusable(Kind kind) {
    return kind == Kind::TextBox || kind == Kind::CheckBox || kind == Kind::OptionButton ||
           kind == Kind::TabStrip;
}

}  // namespace

// Built in the same form as Control::QualifiedName, so a key and a qualified name agree:
// "picEditing" with index 3 is "picEditing(3)".
std::string ControlModel::Key(std::string_view name, int index) {
    std::string key(name);
    if (index != kNoIndex) {
        key.append("(").append(std::to_string(index)).append(")");
    }
    return key;
}

Control& ControlModel::Add(Control control) {
    std::string key = Key(control.name, control.index);
    // A second control with the same name and index throws, so each key finds exactly one control.
    if (m_byName.count(key) != 0) {
        throw std::logic_error("duplicate control " + key);
    }
    // The id is the control's position before the push, so ids run 0, 1, 2 in the order of adding.
    control.id = m_controls.size();
    // Held by unique_ptr, so the addresses kept in m_byName and in the rule keys stay valid as the
    // vector grows.
    m_controls.push_back(std::make_unique<Control>(std::move(control)));
    Control& added = *m_controls.back();
    m_byName.emplace(std::move(key), &added);
    return added;
}

Control* ControlModel::Find(std::string_view name, int index) {
    // Without an index the name itself is the key, and no key string is built.
    auto found = index == kNoIndex ? m_byName.find(name) : m_byName.find(Key(name, index));
    return found == m_byName.end() ? nullptr : found->second;
}

Control& ControlModel::Get(std::string_view name, int index) {
    Control* control = Find(name, index);
    if (control == nullptr) {
        throw std::out_of_range("no control " + Key(name, index));
    }
    return *control;
}

const Control& ControlModel::Get(std::string_view name, int index) const {
    return const_cast<ControlModel*>(this)->Get(name, index);
}

void ControlModel::Attach(Control& control, Event event, Rule rule) {
    // Only one rule is allowed per control and event; a second one throws rather than replacing
    // the first.
    auto [it, added] = m_rules.emplace(std::make_pair(&control, event), std::move(rule));
    if (!added) {
        throw std::logic_error("a second rule for one event of " + control.QualifiedName());
    }
}

void ControlModel::Attach(std::string_view name, Event event, Rule rule) {
    Attach(Get(name), event, std::move(rule));
}

bool ControlModel::HasRule(const Control& control, Event event) const {
    return m_rules.count(std::make_pair(&control, event)) != 0;
}

void ControlModel::Raise(Control& control, Event event, int* keyCode) {
    auto found = m_rules.find(std::make_pair(&control, event));
    if (found == m_rules.end()) {
        return;
    }
    // Where the caller passes no key code, the rule sees 0.
    EventArgs args{control, keyCode != nullptr ? *keyCode : 0};
    // A copy: the rule may run nested rules, but never attaches new ones.
    Rule rule = found->second;
    rule(args);
    // A rule may change the key, for example to 0 to swallow it, and the change goes back to the
    // caller.
    if (keyCode != nullptr) {
        *keyCode = args.keyCode;
    }
}

void ControlModel::Notify(Control* control) {
    for (const Observer& observer : m_observers) {
        observer(control);
    }
}

void ControlModel::SetValue(Control& control, int value) {
    // The option buttons of one container form a group: turning one on turns off the others.
    if (control.kind == Kind::OptionButton) {
        bool on = value != 0;
        // Turning an option off raises no Click and leaves the others as they are.
        if (!on) {
            if (control.value != 0) {
                control.value = 0;
                Notify(&control);
            }
            return;
        }
        // An option that is already on changes nothing and raises no Click, so choosing the chosen
        // option again runs no rule.
        if (control.value != 0) {
            return;
        }
        // The others are switched off and notified first and Click comes last, so the rule sees
        // the group with only this option chosen.
        for (const auto& other : m_controls) {
            if (other.get() != &control && other->kind == Kind::OptionButton &&
                other->container == control.container && other->value != 0) {
                other->value = 0;
                Notify(other.get());
            }
        }
        control.value = 1;
        Notify(&control);
        Raise(control, Event::Click);
        return;
    }
    // For the other kinds an unchanged value does nothing; only a check box raises Click after a
    // change.
    if (control.value == value) {
        return;
    }
    control.value = value;
    Notify(&control);
    if (control.kind == Kind::CheckBox) {
        Raise(control, Event::Click);
    }
}

void ControlModel::ReplaceText(Control& box, std::string text, int caret) {
    // Observers hear of the call even when the text is the same, because the caret may have moved;
    // Change is raised only for new text.
    bool changed = box.text != text;
    box.text = std::move(text);
    // A caret of 10 in 4 characters becomes 4.
    box.selStart = std::clamp(caret, 0, static_cast<int>(box.text.size()));
    box.selLength = 0;
    Notify(&box);
    if (changed) {
        Raise(box, Event::Change);
    }
}

void ControlModel::SetText(Control& box, std::string text) {
    if (box.text == text) {
        return;
    }
    // Places the caret at the end of the new text; the early return leaves text and caret
    // untouched when nothing differs.
    int caret = static_cast<int>(text.size());
    ReplaceText(box, std::move(text), caret);
}

void ControlModel::SetEnabled(Control& control, bool enabled) {
    if (control.enabled != enabled) {
        control.enabled = enabled;
        Notify(&control);
    }
}

void ControlModel::SetVisible(Control& control, bool visible) {
    if (control.visible != visible) {
        control.visible = visible;
        Notify(&control);
    }
}

void ControlModel::SetCaption(Control& control, std::string caption) {
    if (control.caption != caption) {
        control.caption = std::move(caption);
        Notify(&control);
    }
}

void ControlModel::SetUnshownNote(Control& control, std::string note) {
    if (control.unshownNote != note) {
        control.unshownNote = std::move(note);
        Notify(&control);
    }
}

void ControlModel::SetSelectedTab(Control& strip, int tab) {
    if (strip.selectedTab != tab) {
        strip.selectedTab = tab;
        Notify(&strip);
    }
}

void ControlModel::SetWindowCaption(std::string caption) {
    if (m_caption != caption) {
        m_caption = std::move(caption);
        Notify(nullptr);
    }
}

bool ControlModel::TakesInput(const Control& control) const {
    // A control takes input only when it and every container up to the top are both enabled and
    // visible.
    for (const Control* c = &control; c != nullptr; c = c->container) {
        if (!c->enabled || !c->visible) {
            return false;
        }
    }
    return true;
}

bool ControlModel::Click(Control& control) {
    if (!TakesInput(control)) {
        return false;
    }
    switch (control.kind) {
        case Kind::CheckBox:
            // A click toggles a check box, and SetValue then raises its Click.
            SetValue(control, control.value != 0 ? 0 : 1);
            return true;
        case Kind::OptionButton:
            // Clicking an option turns it on; clicking the chosen one again raises nothing, yet
            // still counts as taken.
            SetValue(control, 1);
            return true;
        case Kind::Menu:
            Raise(control, Event::Click);
            return true;
        // Text boxes, labels and the other kinds take no click and give false.
        default:
            return false;
    }
}

bool ControlModel::SelectTab(Control& strip, int tab) {
    // Tabs count from 1, so tab 0 or a tab past tabs.size() is refused.
    if (strip.kind != Kind::TabStrip || !TakesInput(strip) || tab < 1 ||
        tab > static_cast<int>(strip.tabs.size())) {
        return false;
    }
    SetSelectedTab(strip, tab);
    Raise(strip, Event::Click);
    return true;
}

bool ControlModel::Gated(const Control& box) const {
    // True means the box refuses typing: either it is not a text box or it cannot take input now.
    return box.kind != Kind::TextBox || !TakesInput(box);
}

void ControlModel::SetSelection(Control& box, int start, int length) {
    int size = static_cast<int>(box.text.size());
    box.selStart = std::clamp(start, 0, size);
    // The length is clamped to what lies after the start: start 3 and length 10 on 5 characters
    // gives 2.
    box.selLength = std::clamp(length, 0, size - box.selStart);
}

bool ControlModel::TypeCharacter(Control& box, char character) {
    if (Gated(box)) {
        return false;
    }
    // Passed through unsigned char, so bytes above 127 reach the rule as 128 to 255, not as
    // negative values.
    int key = static_cast<unsigned char>(character);
    Raise(box, Event::KeyPress, &key);
    // A KeyPress rule that sets the key to 0 swallows the character, but the call still reports
    // the input as taken.
    if (key == 0) {
        return true;
    }
    // Checked after the rule, so a rule that turns a key into backspace makes it erase.
    if (key == kBackspace) {
        return PressBackspace(box);
    }
    int size = static_cast<int>(box.text.size());
    // The selection will be replaced, so its length counts as free room: with maxLength 4 and text
    // "abcd", a character fits when 2 are selected and is dropped when none are, and both cases
    // return true.
    if (box.maxLength > 0 && size - box.selLength + 1 > box.maxLength) {
        return true;
    }
    std::string text = box.text;
    // The character replaces the selection, or is inserted at the caret when nothing is selected,
    // and the caret moves past it.
    text.replace(static_cast<size_t>(box.selStart), static_cast<size_t>(box.selLength), 1,
                 static_cast<char>(key));
    ReplaceText(box, std::move(text), box.selStart + 1);
    return true;
}

bool ControlModel::PressBackspace(Control& box) {
    if (Gated(box)) {
        return false;
    }
    std::string text = box.text;
    int start = box.selStart;
    // A selection is erased; otherwise the character before the caret goes. At the start of the
    // text nothing is erased, but ReplaceText still notifies observers.
    if (box.selLength > 0) {
        text.erase(static_cast<size_t>(start), static_cast<size_t>(box.selLength));
    } else if (start > 0) {
        text.erase(static_cast<size_t>(--start), 1);
    }
    ReplaceText(box, std::move(text), start);
    return true;
}

bool ControlModel::PressDelete(Control& box) {
    if (Gated(box)) {
        return false;
    }
    std::string text = box.text;
    size_t start = static_cast<size_t>(box.selStart);
    if (box.selLength > 0) {
        text.erase(start, static_cast<size_t>(box.selLength));
    } else if (start < text.size()) {
        text.erase(start, 1);
    }
    ReplaceText(box, std::move(text), box.selStart);
    return true;
}

bool ControlModel::Paste(Control& box, std::string_view pasted) {
    if (Gated(box)) {
        return false;
    }
    int size = static_cast<int>(box.text.size());
    size_t room = pasted.size();
    if (box.maxLength > 0) {
        // The room is what maxLength leaves once the selection is gone, never below 0: with
        // maxLength 4, "abc" and nothing selected, pasting "xyz" keeps only "x".
        room = static_cast<size_t>(std::max(0, box.maxLength - (size - box.selLength)));
    }
    std::string_view kept = pasted.substr(0, std::min(room, pasted.size()));
    std::string text = box.text;
    text.replace(static_cast<size_t>(box.selStart), static_cast<size_t>(box.selLength), kept);
    ReplaceText(box, std::move(text), box.selStart + static_cast<int>(kept.size()));
    return true;
}

void ControlModel::MoveFocus(Control* to) {
    if (to == m_focus) {
        return;
    }
    Control* from = m_focus;
    // m_focus is set before LostFocus is raised; if a LostFocus rule moves the focus elsewhere,
    // GotFocus is not raised for `to`.
    m_focus = to;
    if (from != nullptr) {
        Raise(*from, Event::LostFocus);
    }
    if (to != nullptr && m_focus == to) {
        Raise(*to, Event::GotFocus);
    }
}

std::vector<Control*> ControlModel::TabOrder() const {
    std::vector<Control*> order;
    for (const auto& control : m_controls) {
        // Only focusable kinds that take input now are included; the stable sort on tabIndex keeps
        // the order of adding among equal values, so controls left at -1 come first.
        if (IsFocusable(control->kind) && TakesInput(*control)) {
            order.push_back(control.get());
        }
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const Control* a, const Control* b) { return a->tabIndex < b->tabIndex; });
    return order;
}

bool ControlModel::RequestClose() {
    bool cancel = false;
    // With no unload handler the close goes ahead; the handler sets cancel to refuse it.
    if (m_unload) {
        m_unload(cancel);
    }
    return !cancel;
}

}  // namespace quorvane
