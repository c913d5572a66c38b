#include <QApplication>
#include <QMessageBox>

#include <iostream>
#include <new>
#include <optional>
#include <string>

#include "app/command_line.h"
#include "document/posix_file_system.h"
#include "document/system_calls.h"
#include "editor/editor.h"
#include "editor/messages.h"
#include "gui/main_window.h"
#include "gui/qt_gui_services.h"

namespace {

// Running out of memory fails what the user was doing, never the program: the
// editor's procedures report it themselves, and anything else that runs out is
// reported here, once the event that ran out has been dropped.
class EditorApplication : public QApplication {
  public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::bad_alloc&) {
            QMessageBox::critical(
                activeWindow(), QStringLiteral("Error while editing"),
                QString::fromUtf8(quorvane::kNoMemory.data(),
                                  static_cast<qsizetype>(quorvane::kNoMemory.size())));
            return false;
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Asked before Qt starts: the usage, the version and a refusal need no display.
    if (const auto answer = quorvane::AnswerFromCommandLine(argc, argv)) {
        std::ostream& out = answer->onStandardError ? std::cerr : std::cout;
        out << answer->text << std::flush;
        return out ? answer->exitStatus : 1;
    }
    quorvane::IgnoreFileSizeSignal();
    quorvane::ReturnLargeBlocksAtOnce();
    EditorApplication app(argc, argv);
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
