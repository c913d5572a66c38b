/*
 * Names the control kinds and builds the qualified name of a control.
 */
#include "controls/control.h"

namespace quorvane {

// Each kind's name as it is written, such as "TextBox" for Kind::TextBox; a value outside the enum
// gives an empty string.
const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::TextBox:
            return "TextBox";
        case Kind::CheckBox:
            return "CheckBox";
        case Kind::OptionButton:
            return "OptionButton";
        case Kind::Label:
            return "Label";
        case Kind::Frame:
            return "Frame";
        case Kind::Menu:
            return "Menu";
        case Kind::PictureBox:
            return "PictureBox";
        case Kind::Image:
            return "Image";
        case Kind::Line:
            return "Line";
        case Kind::TabStrip:
            return "TabStrip";
        case Kind::CommonDialog:
            return "CommonDialog";
    }
    return "";
}

std::string Control::QualifiedName() const {
    // A control outside any array keeps its plain name; otherwise the index follows in
    // parentheses, so index 3 gives "picEditing(3)".
    if (index == kNoIndex) {
        return name;
    }
    std::string qualified = name;
    qualified.append("(").append(std::to_string(index)).append(")");
    return qualified;
}

}  // namespace quorvane
