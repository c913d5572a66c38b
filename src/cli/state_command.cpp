#include "cli/state_command.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/backup_commands.h"
#include "cli/copy_command.h"
#include "cli/json_values.h"
#include "cli/json_writer.h"
#include "cli/state_changes.h"
#include "cli/state_session.h"
#include "cli/window_fields.h"
#include "document/visible_text.h"

namespace quorvane {

namespace {

constexpr std::string_view kProgram = "quorvane-state";

constexpr std::string_view kHelp =
    R"help(Usage: quorvane-state COMMAND ...
Reads and changes save states of Quorvane under the editor's own rules.

  show [--json] [--entry NAME] STATE
                           what STATE holds: every field, panel by panel, as
                           "Name: value" (--json: one JSON object of the same names)
  set [OPTION...] [--entry NAME] STATE NAME=VALUE...
  set [OPTION...] [--entry NAME] STATE... -- NAME=VALUE...
                           sets the fields in each STATE as the window does and
                           saves it as File > Save does; a state that fails is left
                           as it was
      --from FILE.json     also the values of a JSON object as show --json
                           writes it ("-": standard input); NAME=VALUE wins
      --dry-run            print each field that would change, as
                           "  Name: old -> new", and write nothing
      --without-backup     save a file even where no backup of it can be kept
      --save-over-changes  save over a file or game that another program changed
                           since it was read: only the fields set here change
  copy [OPTION...] FROM TO... [--only NAME...|--panel PANEL...]
                           gives each TO the values FROM shows: of every field,
                           of the fields named, or of the panels named; takes
                           set's options but --from
  backups [--entry NAME] FILE
                           FILE's backups, newest first: time, size, and the
                           fields that differ from the file now
  restore [OPTION...] FILE [BACKUP]
                           puts back the newest backup, or BACKUP (its name,
                           path or time as listed), after a backup of the file
                           as it is; takes --dry-run, --without-backup and
                           --save-over-changes
  diff [--entry NAME] A [--entry NAME] B
                           the fields whose values differ, as "Name: A | B"
  fields                   every field's name and what it takes
  --help                   this text

A STATE is a file, or --retroarch[=PORT] for the game that runs in RetroArch, reached
through its network commands on 127.0.0.1 (port 55355 unless PORT is given), as
File > Open from RetroArch reaches it: the game is paused while it is read or
written, each write first checks that RetroArch still runs the same game, and the
game runs again at the end unless it was paused before or was let run meanwhile.

Names are the window's labels, with the heading or the panel first where a label
stands more than once ("Beams Have/Charge"); letter case does not matter. Quote a
name with spaces: 'Max Missiles=80'. Check boxes take on or off, option groups the
caption of an option, number boxes digits.

A file that holds several states (the bsnes program's .bsz) needs --entry: NAME
is the state as the window's list names it ("Slot 1", "Undo", a name given in
bsnes's state manager) or its path in the file ("Quick/Slot 1.bst"). It names
the state in every FILE after it; without it such a file is refused with the
names of its states. Only that state is saved; the file's others stay as they were.

A value that the window shows as something the state's bytes do not hold (a box
whose byte holds neither its value nor 0, a flag byte with a bit that no box
shows, a code with no option, a number shown clamped or in a form its box does
not take) is shown as the window shows it, followed by the bytes:
"Moon Walk: off (unrecognised 0x5A)". With --json, the member "Unrecognised"
holds such fields and their bytes: {"Moon Walk": "0x5A"}.

Before a save first changes a file, the file is kept in a folder of its own in
$XDG_DATA_HOME/quorvane-editor/backups (~/.local/share/... by default), as the
window keeps it; if that fails, nothing is saved unless --without-backup is given.
A save that writes nothing, or fails, keeps no backup.
A file or game changed by another program between reading and writing is not
saved over unless --save-over-changes is given.

Exit status: 0 success (diff: the same values); 1 a state could not be read or
saved (diff: values differ); 2 a command, name or value the program does not take
(diff: also a state it could not read, as diff(1) answers trouble).
)help";

constexpr std::string_view kRetroArch = "--retroarch";

// A state named on the command line: a file, or the game that RetroArch runs.
struct StateSource {
    std::string path;
    std::optional<uint16_t> port;
    // The state to open in a file of several.
    std::string entry;

    // How reports name it.
    std::string Name() const { return port ? "RetroArch on port " + std::to_string(*port) : path; }
};

void Report(std::ostream& err, std::string_view about, const std::string& problem) {
    err << kProgram << ": ";
    if (!about.empty()) {
        err << VisibleText(about) << ": ";
    }
    err << problem << '\n';
}

int Misuse(std::ostream& err, const std::string& problem) {
    Report(err, {}, problem + " (see quorvane-state --help)");
    return kMisused;
}

bool ReportProblems(std::ostream& err, std::string_view file, StateSession& session) {
    const std::vector<std::string> problems = session.Problems();
    for (const std::string& problem : problems) {
        Report(err, file, problem);
    }
    return !problems.empty();
}

constexpr std::string_view kEntry = "--entry";
constexpr std::string_view kEntryTakesName = "--entry takes the name of a state";

// "--retroarch" or "--retroarch=PORT" names the running game, anything else a file;
// a port that is no number from 1 to 65535 is a problem.
std::optional<StateSource> ParseSource(const std::string& argument, std::string& problem) {
    if (!argument.starts_with(kRetroArch)) {
        return StateSource{argument, std::nullopt};
    }
    std::string_view rest = std::string_view(argument).substr(kRetroArch.size());
    if (rest.empty()) {
        return StateSource{{}, kDefaultRetroArchPort};
    }
    const std::string_view port = rest.substr(1);
    const bool digits =
        rest.front() == '=' && !port.empty() && port.size() <= 5 &&
        std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (digits) {
        const int number = std::stoi(std::string(port));
        if (number >= 1 && number <= 65535) {
            return StateSource{{}, static_cast<uint16_t>(number)};
        }
    }
    problem = rest.front() == '='
                  ? "--retroarch takes a port from 1 to 65535, not \"" + std::string(port) + "\""
                  : "no option is named \"" + argument + "\"";
    return std::nullopt;
}

// Each argument as a state, `--entry NAME` naming the state in every file after it
// (from `entry` on); nothing, with the problem reported, if one is wrong.
std::optional<std::vector<StateSource>> ParseSources(std::span<const std::string> arguments,
                                                     std::ostream& err, std::string entry = {}) {
    std::vector<StateSource> sources;
    for (size_t at = 0; at < arguments.size(); ++at) {
        std::string problem;
        if (arguments[at] == kEntry) {
            entry = at + 1 < arguments.size() ? arguments[++at] : std::string();
            if (entry.empty()) {
                Misuse(err, std::string(kEntryTakesName));
                return std::nullopt;
            }
            continue;
        }
        std::optional<StateSource> source = ParseSource(arguments[at], problem);
        if (!source) {
            Misuse(err, problem);
            return std::nullopt;
        }
        if (!source->port) {
            source->entry = entry;
        }
        sources.push_back(std::move(*source));
    }
    return sources;
}

bool OpenSource(StateSession& session, const StateSource& source) {
    return source.port ? session.OpenFromRetroArch(*source.port)
                       : session.Open(source.path, source.entry);
}

int Show(std::span<const std::string> arguments, std::ostream& out, std::ostream& err,
         const std::string& backupFolder) {
    bool json = false;
    std::vector<std::string> named;
    for (size_t at = 0; at < arguments.size();) {
        if (arguments[at] == "--json") {
            json = true;
            ++at;
        } else {
            named.push_back(arguments[at++]);
        }
    }
    const std::optional<std::vector<StateSource>> sources = ParseSources(named, err);
    if (!sources) {
        return kMisused;
    }
    if (sources->size() != 1) {
        return Misuse(err, "show takes one state");
    }
    const StateSource& source = sources->front();
    StateSession session(backupFolder, {});
    if (!OpenSource(session, source)) {
        ReportProblems(err, source.Name(), session);
        return kFailed;
    }
    // A running game is let go as soon as it is read.
    session.Close();
    // What the window says as it loads (a value it corrects) goes with the values.
    ReportProblems(err, source.Name(), session);
    const std::string_view what = session.IsLive() ? "Game" : "File";
    const std::string name = VisibleText(session.IsLive() ? session.Title() : source.path);
    if (json) {
        JsonObject object;
        object.Add(what, name);
        object.Add("State", session.Kind());
        JsonObject unrecognised;
        for (const WindowField& field : WindowFields()) {
            object.Add(field.name, session.Value(field));
            if (std::optional<std::string> raw = session.Unrecognised(field)) {
                unrecognised.Add(field.name, *raw);
            }
        }
        object.Add("Unrecognised", unrecognised);
        out << object.Text() << '\n';
        return kSucceeded;
    }
    out << what << ": " << name << '\n' << "State: " << session.Kind() << '\n';
    std::string_view panel;
    for (const WindowField& field : WindowFields()) {
        if (field.panel != panel) {
            panel = field.panel;
            out << "\n[" << panel << "]\n";
        }
        out << field.name << ": " << session.Shown(field) << '\n';
    }
    return kSucceeded;
}

// Every assignment checked before any file is read: one that is wrong changes nothing.
std::optional<std::vector<Assignment>> CheckAssignments(std::span<const std::string> texts,
                                                        std::ostream& err) {
    std::vector<Assignment> assignments;
    bool wrong = false;
    for (const std::string& text : texts) {
        const size_t equals = text.find('=');
        if (equals == std::string::npos) {
            Report(err, {}, "\"" + VisibleText(text) + "\" is no NAME=VALUE");
            wrong = true;
            continue;
        }
        const std::string name = text.substr(0, equals);
        const WindowField* field = FindField(name);
        if (field == nullptr) {
            std::string closest;
            for (const std::string& candidate : ClosestNames(name, 3)) {
                closest += (closest.empty() ? "" : ", ") + ("\"" + candidate + "\"");
            }
            Report(err, {},
                   "no field is named \"" + VisibleText(name) + "\"; the closest are " + closest);
            wrong = true;
            continue;
        }
        std::string value = text.substr(equals + 1);
        if (std::optional<std::string> problem = CheckValue(*field, value)) {
            Report(err, {}, *problem);
            wrong = true;
            continue;
        }
        assignments.push_back(Assignment{field, std::move(value)});
    }
    if (wrong) {
        return std::nullopt;
    }
    return assignments;
}

bool SetInState(const StateSource& source, const std::vector<Assignment>& assignments,
                std::ostream& out, std::ostream& err, const std::string& backupFolder,
                TerminalAnswers answers, bool dryRun) {
    const std::string name = source.Name();
    StateSession session(backupFolder, answers);
    if (!OpenSource(session, source)) {
        ReportProblems(err, name, session);
        return false;
    }
    return ChangeState(session, name, assignments, dryRun, out, err);
}

int Set(std::span<const std::string> arguments, std::ostream& out, std::ostream& err,
        const std::string& backupFolder) {
    TerminalAnswers answers;
    std::string entry;
    bool dryRun = false;
    std::string from;
    for (;;) {
        if (!arguments.empty() && arguments.front() == "--dry-run") {
            dryRun = true;
        } else if (!arguments.empty() && arguments.front() == "--from") {
            if (arguments.size() < 2 || arguments[1].empty()) {
                return Misuse(err, "--from takes a file of JSON");
            }
            from = arguments[1];
            arguments = arguments.subspan(1);
        } else if (!arguments.empty() && arguments.front() == "--without-backup") {
            answers.saveWithoutBackup = true;
        } else if (!arguments.empty() && arguments.front() == "--save-over-changes") {
            answers.saveOverChanges = true;
        } else if (!arguments.empty() && arguments.front() == kEntry) {
            if (arguments.size() < 2 || arguments[1].empty()) {
                return Misuse(err, std::string(kEntryTakesName));
            }
            entry = arguments[1];
            arguments = arguments.subspan(1);
        } else {
            break;
        }
        arguments = arguments.subspan(1);
    }
    std::span<const std::string> named;
    std::span<const std::string> texts;
    size_t dashes = 0;
    while (dashes < arguments.size() && arguments[dashes] != "--") {
        ++dashes;
    }
    if (dashes < arguments.size()) {
        named = arguments.first(dashes);
        texts = arguments.subspan(dashes + 1);
    } else if (!arguments.empty()) {
        named = arguments.first(1);
        texts = arguments.subspan(1);
    }
    if (named.empty() || (texts.empty() && from.empty())) {
        return Misuse(err, "set takes a state and NAME=VALUE, or states, -- and NAME=VALUE");
    }
    const std::optional<std::vector<StateSource>> sources = ParseSources(named, err, entry);
    if (!sources) {
        return kMisused;
    }
    std::optional<std::vector<Assignment>> assignments = CheckAssignments(texts, err);
    if (!assignments) {
        return kMisused;
    }
    if (!from.empty()) {
        std::optional<std::vector<Assignment>> read = ReadJsonAssignments(from, err);
        if (!read) {
            return kMisused;
        }
        std::erase_if(*read, [&](const Assignment& json) {
            return std::any_of(assignments->begin(), assignments->end(),
                               [&](const Assignment& given) { return given.field == json.field; });
        });
        assignments->insert(assignments->begin(), read->begin(), read->end());
    }
    int status = kSucceeded;
    for (const StateSource& source : *sources) {
        if (!SetInState(source, *assignments, out, err, backupFolder, answers, dryRun)) {
            status = kFailed;
        }
    }
    return status;
}

int Diff(std::span<const std::string> arguments, std::ostream& out, std::ostream& err,
         const std::string& backupFolder) {
    const std::optional<std::vector<StateSource>> sources = ParseSources(arguments, err);
    if (!sources) {
        return kMisused;
    }
    if (sources->size() != 2) {
        return Misuse(err, "diff takes two states");
    }
    // Each side is read, and a running game let go, before the other is opened.
    std::vector<std::vector<std::string>> shown;
    bool opened = true;
    for (const StateSource& source : *sources) {
        StateSession session(backupFolder, {});
        if (!OpenSource(session, source)) {
            ReportProblems(err, source.Name(), session);
            opened = false;
            continue;
        }
        session.Close();
        std::vector<std::string>& values = shown.emplace_back();
        for (const WindowField& field : WindowFields()) {
            values.push_back(session.Shown(field));
        }
    }
    if (!opened) {
        return kMisused;
    }
    int status = kSucceeded;
    size_t i = 0;
    for (const WindowField& field : WindowFields()) {
        if (shown[0][i] != shown[1][i]) {
            out << field.name << ": " << shown[0][i] << " | " << shown[1][i] << '\n';
            status = kFailed;
        }
        ++i;
    }
    return status;
}

int Fields(std::span<const std::string> arguments, std::ostream& out, std::ostream& err) {
    if (!arguments.empty()) {
        return Misuse(err, "fields takes nothing more");
    }
    for (const WindowField& field : WindowFields()) {
        out << field.name << ": " << WhatItTakes(field) << '\n';
    }
    return kSucceeded;
}

}  // namespace

int RunStateCommand(std::span<const std::string> arguments, std::ostream& out, std::ostream& err,
                    const std::string& backupFolder) {
    if (arguments.empty()) {
        return Misuse(err, "no command given");
    }
    const std::string& command = arguments.front();
    const std::span<const std::string> rest = arguments.subspan(1);
    if (command == "--help" || command == "-h" || command == "help") {
        out << kHelp;
        return kSucceeded;
    }
    if (command == "show") {
        return Show(rest, out, err, backupFolder);
    }
    if (command == "set") {
        return Set(rest, out, err, backupFolder);
    }
    if (command == "diff") {
        return Diff(rest, out, err, backupFolder);
    }
    if (command == "fields") {
        return Fields(rest, out, err);
    }
    if (command == "copy") {
        return Copy(rest, out, err, backupFolder);
    }
    if (command == "backups") {
        return Backups(rest, out, err, backupFolder);
    }
    if (command == "restore") {
        return Restore(rest, out, err, backupFolder);
    }
    return Misuse(err, "no command is named \"" + command + "\"");
}

}  // namespace quorvane
