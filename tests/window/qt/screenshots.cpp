// Renders the editor's window once for each tab, before and after opening a file
// would enable the editing controls, and each of its menus, into
// PNG files for a look at the layout: quorvane_screenshots [folder], /tmp by default.

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <string>

#include "support/scripted_gui.h"
#include "window/qt/main_window.h"
#include "window/window_tables.h"

namespace {

// What opening a file does to the window, with the widest numbers in the text boxes.
void ShowOpenFile(quorvane::ControlModel& model) {
    using quorvane::Kind;
    for (const auto& control : model.Controls()) {
        Kind kind = control->kind;
        if (kind == Kind::TextBox || kind == Kind::Menu || kind == Kind::Label ||
            kind == Kind::CheckBox || kind == Kind::OptionButton || kind == Kind::Frame) {
            model.SetEnabled(*control, true);
        }
        if (kind == Kind::TextBox) {
            model.SetText(*control, std::string(static_cast<size_t>(control->maxLength), '8'));
        }
    }
}

bool Save(QWidget& widget, const QString& path) {
    if (!widget.grab().save(path)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath());
    quorvane::ControlModel model;
    quorvane::BuildWindow(model);
    quorvane::testing::ScriptedGui gui;
    quorvane::MainWindow window(model, gui);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fputs("the window was never shown\n", stderr);
        return 1;
    }
    quorvane::Control& left = model.Get("tstMain");
    quorvane::Control& right = model.Get("tstGroup2");
    const int tabs = static_cast<int>(std::max(left.tabs.size(), right.tabs.size()));
    for (const char* state : {"closed", "open"}) {
        if (QString(state) == "open") {
            ShowOpenFile(model);
        }
        for (int tab = 1; tab <= tabs; ++tab) {
            model.SelectTab(left, std::min(tab, static_cast<int>(left.tabs.size())));
            model.SelectTab(right, std::min(tab, static_cast<int>(right.tabs.size())));
            QApplication::processEvents();
            if (!Save(window,
                      folder.filePath(QStringLiteral("quorvane-%1-%2.png").arg(state).arg(tab)))) {
                return 1;
            }
        }
    }
    for (QMenu* menu : window.menuBar()->findChildren<QMenu*>()) {
        menu->popup(window.mapToGlobal(QPoint()));
        QApplication::processEvents();
        const bool saved = Save(*menu, folder.filePath("quorvane-" + menu->objectName() + ".png"));
        menu->hide();
        if (!saved) {
            return 1;
        }
    }
    return 0;
}
