#include <QApplication>

#include "document/posix_file_system.h"
#include "editor/editor.h"
#include "window/qt/command_line.h"
#include "window/qt/main_window.h"
#include "window/qt/qt_gui_services.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Ties the window to its menu entry, where the platform asks.
    QGuiApplication::setDesktopFileName(QStringLiteral("net.quorvane_editor.SaveStateEditor"));
    quorvane::PosixFileSystem files;
    quorvane::QtGuiServices gui;
    quorvane::Editor editor(gui, files);
    quorvane::MainWindow window(editor.Model(), gui);
    window.OpenDroppedFilesWith(
        [&editor](const quorvane::ChosenFile& file) { editor.OpenSaveState(file); });
    window.show();
    // A state named on the command line, by the file manager for one.
    quorvane::OpenFromCommandLine(editor, &window, argc, argv);
    return QApplication::exec();
}
