/*
 * Reads the editor's command line twice. AnswerFromCommandLine runs before any QApplication exists
 * and decides whether the program prints help, its version or an unknown-option refusal instead of
 * opening a window. FileFromCommandLine, through OpenFromCommandLine, picks the state to open
 * after Qt has started. Both passes stop treating arguments as options after "--". Qt's own
 * options are recognized by name from two tables, so they pass without a refusal and the values
 * they take are never read as files.
 */
#include "app/command_line.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

namespace quorvane {

namespace {

constexpr std::string_view kUsageLine = "Usage: quorvane-editor [OPTION]... [FILE]\n";

constexpr std::string_view kHelp =
    R"help(Opens an emulator save state of the game Quorvane in a window, to view and
change what it holds and save it back into the same file.

  FILE        the save state to open at start (without it the window starts
              empty)
  -h, --help  print this help and exit
  --version   print the version and exit
  --          end the options: a FILE that starts with "-" follows it

Qt's own options are passed to Qt, such as -platform NAME, -style NAME and
-geometry WxH+X+Y.

To read and change states from a terminal or a script, without a window, use
quorvane-state (see quorvane-state --help and man quorvane-state).
)help";

constexpr std::string_view kTryHelp = "Try 'quorvane-editor --help' for more information.\n";

// Qt's options that the next argument gives a value to, and those without one
// (QGuiApplication's, QApplication's and the X11 platform's). Qt reads each with one
// hyphen or two, and those of a value also as -NAME=VALUE where it says so.
constexpr std::array<std::string_view, 17> kQtOptionsWithValue = {"platform",
                                                                  "platformpluginpath",
                                                                  "platformtheme",
                                                                  "plugin",
                                                                  "qwindowgeometry",
                                                                  "qwindowicon",
                                                                  "qwindowtitle",
                                                                  "geometry",
                                                                  "title",
                                                                  "icon",
                                                                  "name",
                                                                  "session",
                                                                  "display",
                                                                  "visual",
                                                                  "style",
                                                                  "stylesheet",
                                                                  "qmljsdebugger"};
constexpr std::array<std::string_view, 6> kQtOptionsAlone = {
    "reverse", "widgetcount", "nograb", "dograb", "sync", "testability"};

// `argument` without its one hyphen or two, and without what "=" gives it.
std::string_view OptionName(std::string_view argument) {
    argument.remove_prefix(argument.starts_with("--") ? 2 : 1);
    return argument.substr(0, argument.find('='));
}

bool Contains(std::span<const std::string_view> names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

std::optional<ChosenFile> FileFromCommandLine(int argc, char** argv) {
    bool optionsEnded = false;
    // Only the first non-option argument is returned and any later ones are ignored; before "--",
    // a lone "-" counts as an option and is skipped.
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
            continue;
        }
        // Empty arguments are skipped both before and after "--". After "--", a leading hyphen is
        // part of the path.
        if (argument.empty() || (!optionsEnded && argument.front() == '-')) {
            continue;
        }
        // The path's bytes are kept as given; the title is for the caption.
        return ChosenFile{std::string(argument),
                          QFileInfo(QFile::decodeName(argv[i])).fileName().toStdString()};
    }
    return std::nullopt;
}

std::optional<AnswerWithoutWindow> AnswerFromCommandLine(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // Nothing after "--" is read as an option, so a file named "--help" there opens rather
        // than printing help.
        if (argument == "--") {
            break;
        }
        if (argument.empty() || argument.front() != '-') {
            continue;
        }
        if (argument == "--help" || argument == "-h") {
            return AnswerWithoutWindow{std::string(kUsageLine) + std::string(kHelp), false, 0};
        }
        if (argument == "--version") {
            return AnswerWithoutWindow{"quorvane-editor " QUORVANE_VERSION "\n", false, 0};
        }
        const std::string_view name = OptionName(argument);
        // "-style fusion" also skips "fusion" by advancing i, while "--style=fusion" carries its
        // value itself. When such an option comes last, the increment simply ends the loop.
        if (Contains(kQtOptionsWithValue, name)) {
            // The value is Qt's, even where it looks like a file or an option.
            if (argument.find('=') == std::string_view::npos) {
                ++i;
            }
            continue;
        }
        // Options from the list without a value refuse one: "-sync=1" is reported as unknown with
        // exit status 2, and so is any name found in neither table.
        if (!Contains(kQtOptionsAlone, name) || argument.find('=') != std::string_view::npos) {
            return AnswerWithoutWindow{"quorvane-editor: unknown option '" + std::string(argument) +
                                           "'\n" + std::string(kUsageLine) + std::string(kTryHelp),
                                       true, 2};
        }
    }
    return std::nullopt;
}

void OpenFromCommandLine(Editor& editor, QObject* context, int argc, char** argv) {
    if (std::optional<ChosenFile> file = FileFromCommandLine(argc, argv)) {
        // The zero timeout queues the open until the event loop runs. The lambda copies the
        // ChosenFile but holds the editor by reference, so the editor must outlive that first turn
        // of the loop, as main's stack does through exec. Tying the call to context drops it if
        // the window is gone first.
        QTimer::singleShot(0, context, [&editor, file = *file] { editor.OpenSaveState(file); });
    }
}

}  // namespace quorvane
