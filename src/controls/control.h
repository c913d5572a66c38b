#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quorvane {

enum class Kind {
    TextBox,
    CheckBox,
    OptionButton,
    Label,
    Frame,
    Menu,
    PictureBox,
    Image,
    Line,
    TabStrip,
    CommonDialog,
};

const char* KindName(Kind kind);

// Index of a control that is not a member of a control array.
inline constexpr int kNoIndex = -1;

// One named control of the window. Every kind uses the fields that its properties
// need and leaves the others at their defaults; the model owns all state so that a
// GUI layer only draws it.
struct Control {
    std::string name;
    int index = kNoIndex;
    // The control's place in its model, from 0 in the order controls were added.
    size_t id = 0;
    Kind kind = Kind::Label;
    // The window, a panel or a frame; for a menu entry, its parent menu. Null for
    // controls of the window itself and for the menu titles.
    Control* container = nullptr;

    // Position relative to the container and size, in twips.
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    // Lines have two end points instead, in twips.
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int tabIndex = -1;

    std::string caption;
    std::string text;
    std::string toolTipText;
    // What the file holds behind a box or option group that the control cannot show,
    // and what a save does with it, for a mark on it, its tool tip and its
    // description to a screen reader; empty where it shows the file's value.
    std::string unshownNote;
    int maxLength = 0;  // 0: no limit
    int selStart = 0;   // caret of a text box
    int selLength = 0;  // selected characters from the caret on
    int value = 0;      // check box: 0 or 1; option button: 0 (false) or 1 (true)
    bool enabled = true;
    bool visible = true;

    std::string fontName;  // empty: the GUI's standard dialog font
    double fontSize = 0;
    bool autoSize = false;
    bool wordWrap = false;

    std::string shortcut;           // menu entries: "Ctrl+O", "F5"
    std::string picture;            // images: the name of the picture resource
    std::vector<std::string> tabs;  // tab strips: captions of tabs 1..n
    int selectedTab = 1;

    // "picEditing(3)" for array members, the plain name otherwise.
    std::string QualifiedName() const;
};

}  // namespace quorvane
