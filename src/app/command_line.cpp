#include "app/command_line.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <string_view>

namespace quorvane {

std::optional<ChosenFile> FileFromCommandLine(int argc, char** argv) {
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument.empty() || (!optionsEnded && argument.front() == '-')) {
            continue;
        }
        // The path's bytes are kept as given; the title is for the caption.
        return ChosenFile{std::string(argument),
                          QFileInfo(QFile::decodeName(argv[i])).fileName().toStdString()};
    }
    return std::nullopt;
}

std::optional<std::string> VersionFromCommandLine(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--") {
            break;
        }
        if (argument == "--version") {
            return std::string("quorvane-editor " QUORVANE_VERSION "\n");
        }
    }
    return std::nullopt;
}

void OpenFromCommandLine(Editor& editor, QObject* context, int argc, char** argv) {
    if (std::optional<ChosenFile> file = FileFromCommandLine(argc, argv)) {
        QTimer::singleShot(0, context, [&editor, file = *file] { editor.OpenSaveState(file); });
    }
}

}  // namespace quorvane
