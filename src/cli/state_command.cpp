#include "cli/state_command.h"

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/json_writer.h"
#include "cli/state_session.h"
#include "cli/window_fields.h"

namespace quorvane {

namespace {

constexpr std::string_view kProgram = "quorvane-state";

constexpr std::string_view kHelp =
    R"(Usage: quorvane-state COMMAND ...
Reads and changes save states of Quorvane under the editor's own rules.

  show [--json] [--entry NAME] FILE
                           what FILE holds: every field, panel by panel, as
                           "Name: value" (--json: one JSON object of the same names)
  set [--without-backup] [--entry NAME] FILE NAME=VALUE...
  set [--without-backup] [--entry NAME] FILE... -- NAME=VALUE...
                           sets the fields in each FILE as the window does and
                           saves it as File > Save does; a file that fails is left
                           as it was
  diff [--entry NAME] A [--entry NAME] B
                           the fields whose values differ, as "Name: A | B"
  fields                   every field's name and what it takes
  --help                   this text

Names are the window's labels, with the heading or the panel first where a label
stands more than once ("Beams Have/Charge"); letter case does not matter. Quote a
name with spaces: 'Max Missiles=80'. Check boxes take on or off, option groups the
caption of an option, number boxes digits.

A file that holds several states (the bsnes program's .bsz) needs --entry: NAME
is the state as the window's list names it ("Slot 1", "Undo", a name given in
bsnes's state manager) or its path in the file ("Quick/Slot 1.bst"). It names
the state in every FILE after it; without it such a file is refused with the
names of its states. Only that state is saved; the file's others stay as they were.

Before a save first overwrites a file, the file is kept in
$XDG_DATA_HOME/quorvane-editor/backups (~/.local/share/... by default), as the
window keeps it; if that fails, nothing is saved unless --without-backup is given.
A file changed by another program between reading and writing is not saved over.

Exit status: 0 success (diff: the same values); 1 a file could not be read or
saved (diff: values differ); 2 a command, name or value the program does not take.
)";

void Report(std::ostream& err, std::string_view about, const std::string& problem) {
    err << kProgram << ": ";
    if (!about.empty()) {
        err << about << ": ";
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

// Takes `--entry NAME` at `at` in `arguments`, moving past it; false where it is no
// --entry. A missing NAME is an empty one, which the caller refuses.
bool TakeEntry(std::span<const std::string> arguments, size_t& at, std::string& entry) {
    if (arguments[at] != kEntry) {
        return false;
    }
    entry = at + 1 < arguments.size() ? arguments[at + 1] : std::string();
    at += 2;
    return true;
}

constexpr std::string_view kEntryTakesName = "--entry takes the name of a state";

int Show(std::span<const std::string> arguments, std::ostream& out, std::ostream& err,
         const std::string& backupFolder) {
    bool json = false;
    std::string entry;
    std::vector<std::string> files;
    for (size_t at = 0; at < arguments.size();) {
        if (TakeEntry(arguments, at, entry)) {
            if (entry.empty()) {
                return Misuse(err, std::string(kEntryTakesName));
            }
        } else if (arguments[at] == "--json") {
            json = true;
            ++at;
        } else {
            files.push_back(arguments[at++]);
        }
    }
    if (files.size() != 1) {
        return Misuse(err, "show takes one file");
    }
    StateSession session(backupFolder, false);
    if (!session.Open(files[0], entry)) {
        ReportProblems(err, files[0], session);
        return kFailed;
    }
    // What the window says as it loads (a value it corrects) goes with the values.
    ReportProblems(err, files[0], session);
    if (json) {
        JsonObject object;
        object.Add("File", files[0]);
        object.Add("State", session.Kind());
        for (const WindowField& field : WindowFields()) {
            object.Add(field.name, session.Value(field));
        }
        out << object.Text() << '\n';
        return kSucceeded;
    }
    out << "File: " << files[0] << '\n' << "State: " << session.Kind() << '\n';
    std::string_view panel;
    for (const WindowField& field : WindowFields()) {
        if (field.panel != panel) {
            panel = field.panel;
            out << "\n[" << panel << "]\n";
        }
        out << field.name << ": " << session.Value(field) << '\n';
    }
    return kSucceeded;
}

struct Assignment {
    const WindowField* field;
    std::string value;
};

// Every assignment checked before any file is read: one that is wrong changes nothing.
std::optional<std::vector<Assignment>> CheckAssignments(std::span<const std::string> texts,
                                                        std::ostream& err) {
    std::vector<Assignment> assignments;
    bool wrong = false;
    for (const std::string& text : texts) {
        const size_t equals = text.find('=');
        if (equals == std::string::npos) {
            Report(err, {}, "\"" + text + "\" is no NAME=VALUE");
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
            Report(err, {}, "no field is named \"" + name + "\"; the closest are " + closest);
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

bool SetInFile(const std::string& file, const std::string& entry,
               const std::vector<Assignment>& assignments, std::ostream& out, std::ostream& err,
               const std::string& backupFolder, bool withoutBackup) {
    StateSession session(backupFolder, withoutBackup);
    if (!session.Open(file, entry)) {
        ReportProblems(err, file, session);
        return false;
    }
    for (const Assignment& assignment : assignments) {
        if (!session.Set(*assignment.field, assignment.value)) {
            ReportProblems(err, file, session);
            Report(err, file, "not saved");
            return false;
        }
    }
    if (!session.Save()) {
        ReportProblems(err, file, session);
        return false;
    }
    out << file << ": saved\n";
    return true;
}

int Set(std::span<const std::string> arguments, std::ostream& out, std::ostream& err,
        const std::string& backupFolder) {
    bool withoutBackup = false;
    std::string entry;
    size_t at = 0;
    while (at < arguments.size()) {
        if (TakeEntry(arguments, at, entry)) {
            if (entry.empty()) {
                return Misuse(err, std::string(kEntryTakesName));
            }
        } else if (arguments[at] == "--without-backup") {
            withoutBackup = true;
            ++at;
        } else {
            break;
        }
    }
    arguments = arguments.subspan(at);
    std::span<const std::string> files;
    std::span<const std::string> texts;
    size_t dashes = 0;
    while (dashes < arguments.size() && arguments[dashes] != "--") {
        ++dashes;
    }
    if (dashes < arguments.size()) {
        files = arguments.first(dashes);
        texts = arguments.subspan(dashes + 1);
    } else if (!arguments.empty()) {
        files = arguments.first(1);
        texts = arguments.subspan(1);
    }
    if (files.empty() || texts.empty()) {
        return Misuse(err, "set takes a file and NAME=VALUE, or files, -- and NAME=VALUE");
    }
    const std::optional<std::vector<Assignment>> assignments = CheckAssignments(texts, err);
    if (!assignments) {
        return kMisused;
    }
    int status = kSucceeded;
    for (const std::string& file : files) {
        if (!SetInFile(file, entry, *assignments, out, err, backupFolder, withoutBackup)) {
            status = kFailed;
        }
    }
    return status;
}

int Diff(std::span<const std::string> arguments, std::ostream& out, std::ostream& err,
         const std::string& backupFolder) {
    std::string entry;
    std::vector<std::pair<std::string, std::string>> files;
    for (size_t at = 0; at < arguments.size();) {
        if (TakeEntry(arguments, at, entry)) {
            if (entry.empty()) {
                return Misuse(err, std::string(kEntryTakesName));
            }
        } else {
            files.emplace_back(arguments[at++], entry);
        }
    }
    if (files.size() != 2) {
        return Misuse(err, "diff takes two files");
    }
    StateSession a(backupFolder, false);
    StateSession b(backupFolder, false);
    bool opened = true;
    for (auto [session, file] : {std::pair(&a, &files[0]), std::pair(&b, &files[1])}) {
        if (!session->Open(file->first, file->second)) {
            ReportProblems(err, file->first, *session);
            opened = false;
        }
    }
    if (!opened) {
        return kMisused;
    }
    int status = kSucceeded;
    for (const WindowField& field : WindowFields()) {
        const std::string first = a.Value(field);
        const std::string second = b.Value(field);
        if (first != second) {
            out << field.name << ": " << first << " | " << second << '\n';
            status = kFailed;
        }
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
    return Misuse(err, "no command is named \"" + command + "\"");
}

}  // namespace quorvane
