/*
 * Builds the About box text by joining seven fixed lines with carriage returns, and binds the Help
 * menu entry to the help document and the About entry to an information box with one OK button,
 * titled kAboutTitle.
 */
#include "window/about_help.h"

#include <array>

namespace quorvane {

std::string AboutText() {
    constexpr std::array<std::string_view, 7> kLines = {
        "Quorvane Save State Editor was created by the Quorvane Editor developers.",
        "Please report any fault in the program on the project's issue tracker.",
        "The project's README tells where to find the latest version and its source.",
        "Under the MIT License anyone may use, copy, change, merge, publish, distribute, "
        "sublicense and sell it, free of charge, as long as the copyright notice and the licence "
        "go with all copies or substantial portions of it.",
        "",
        "It is provided \"as is\", without warranty of any kind.",
        "Copyright (c) 2026 the Quorvane Editor developers.",
    };
    std::string text;
    for (size_t i = 0; i < kLines.size(); ++i) {
        text += kLines[i];
        // The separator goes only between lines, so seven lines give six carriage returns and no
        // trailing one; the empty line shows as a blank line between two others.
        if (i + 1 < kLines.size()) {
            text += '\r';
        }
    }
    return text;
}

void AttachAboutAndHelp(ControlModel& model, GuiServices& gui) {
    // Both handlers hold `gui` by reference, so the GuiServices object must outlive the model's
    // handlers.
    model.Attach("mnuHelp", Event::Click, [&gui](EventArgs&) { gui.ShowHelp(); });
    model.Attach("mnuAbout", Event::Click, [&gui](EventArgs&) {
        gui.ShowMessage(AboutText(), std::string(kAboutTitle), MessageIcon::Information,
                        MessageButtons::Ok);
    });
}

}  // namespace quorvane
