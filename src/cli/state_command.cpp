/*
 * Dispatches the command-line tool. RunStateCommand takes the first argument as a command and
 * finds its row in Commands(), which pairs each command with its usage, options and handler. Rows
 * with a `run` handler have their arguments parsed by ReadCommandLine against the row's options
 * plus --help and --version, and then run with a CommandContext that holds the streams, the backup
 * folder and standard input. Rows with `readsItsOwn` get only an unknown-option check here and
 * parse the rest themselves. Set checks every NAME=VALUE before it touches any state, merges in
 * values from a --from JSON file, then opens and changes each state in a session of its own.
 */
#include "cli/state_command.h"

#include <algorithm>

#include <optional>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/backup_commands.h"
#include "cli/command_line.h"
#include "cli/command_support.h"
#include "cli/copy_command.h"
#include "cli/json_values.h"
#include "cli/picture_command.h"
#include "cli/reading_commands.h"
#include "cli/state_changes.h"
#include "cli/state_session.h"
#include "cli/window_fields.h"
#include "document/visible_text.h"

namespace quorvane {

namespace {

// QUORVANE_VERSION must expand to a string literal, because the three pieces are joined into one
// at compile time.
constexpr std::string_view kVersion = "quorvane-state " QUORVANE_VERSION "\n";

// Printed unchanged for help given as the command (--help, -h or help) and for --help given to any
// command. Nothing ties this text to the usage lines in Commands(), so a change to a command's
// options needs both edited.
constexpr std::string_view kHelp =
    R"help(Usage: quorvane-state COMMAND ...
Reads and changes save states of Quorvane under the editor's own rules.

  show [--json] [--entry NAME] STATE...
                           what each STATE holds: every field, panel by panel,
                           as "Name: value", under its "File:", "State:" and
                           "Picture:" lines, a blank line between states
                           (--json: a JSON object, or an array of one object
                           per state)
  get [--entry NAME] STATE NAME...
                           the values of the fields named, alone, one a line,
                           in the order asked
  set [OPTION...] [--entry NAME] STATE NAME=VALUE...
  set [OPTION...] [--entry NAME] STATE... -- NAME=VALUE...
                           sets the fields in each STATE as the window does
                           and saves it as File > Save does; a state that
                           fails is left as it was
      --from FILE.json     also the values of a JSON object as show --json
                           writes it ("-": standard input); NAME=VALUE wins
      --dry-run            print each field that would change, as
                           "  Name: old -> new", and write nothing
      --without-backup     save a file even where no backup of it can be kept
      --save-over-changes  save over a file or game that another program
                           changed since it was read: only the fields set here
                           change
  diff [--json] [--entry NAME] A [--entry NAME] B
                           the fields whose values differ, under "--- A" and
                           "+++ B" lines that name the states, as
                           "Name: A | B" (--json: an object of each such
                           field's name and its two values)
  copy [OPTION...] FROM TO... [--only NAME...|--panel PANEL...]
                           gives each TO the values FROM shows: of every
                           field, of the fields named, or of the panels named;
                           takes set's options but --from; --only=NAME and
                           --panel=PANEL may also stand before the files
  backups [--entry NAME] FILE
                           FILE's backups, newest first: time, size, and the
                           fields that differ from the file now
  restore [OPTION...] FILE [BACKUP]
                           puts back the newest backup, or BACKUP (its name,
                           path or time as listed), after a backup of the file
                           as it is; takes --dry-run, --without-backup and
                           --save-over-changes
  picture [--entry NAME] STATE OUT.png
                           writes the picture the emulator kept with STATE
                           (show's "Picture:" line) as a PNG file, all or
                           nothing, never over STATE itself
  fields [--json]          every field's name and what it takes
  --help                   this text
  --version                the program's name and version

Options stand anywhere before "--", after which nothing is an option. An option
that takes a value takes it as "--entry NAME" or as "--entry=NAME".

A STATE is a file; "-" reads it from standard input (show, get and diff). Or it
is --retroarch[=PORT], the game that runs in RetroArch, reached through its
network commands on 127.0.0.1 (port 55355 unless PORT is given), as File > Open
from RetroArch reaches it: the game is paused while it is read or written, each
write first checks that RetroArch still runs the same game, and the game runs
again at the end unless it was paused before or was let run meanwhile. The port
is given only as --retroarch=PORT: in "--retroarch 55400", 55400 is a file.

A field's name is the heading it stands under (or its panel's tab) and its
label, joined by " > ": "Beams Have > Charge", "Time Played > Hours". A label
alone is enough where no other field has it: 'Max Missiles=80'. Letter case does
not matter; quote a name with spaces. Check boxes take on or off (or yes or no,
true or false, 1 or 0), option groups the caption of an option, number boxes
digits.

A file that holds several states (the bsnes program's .bsz) needs --entry: NAME
is the state as the window's list names it ("Slot 1", "Undo", a name given in
bsnes's state manager) or its path in the file ("Quick/Slot 1.bst"). It names
the state in every FILE after it (given after every FILE, in each FILE before it
that no other --entry names); without it such a file is refused with the names
of its states. Only that state is saved; the file's others stay as they were.

A value that the window shows as something the state's bytes do not hold (a box
whose byte holds neither its value nor 0, a flag byte with a bit that no box
shows, a code with no option, a number shown clamped or in a form its box does
not take) is shown as the window shows it, followed by the bytes:
"Others > Moon Walk: off (unrecognised 0x5A)".

With --json, a number box is the number it means (a box whose digits are read as
hexadecimal is that number: "1A" is 26), a check box true or false, an option
group its option's caption (null where none is chosen), and the member
"Unrecognised" holds the unrecognised fields and their bytes:
{"Others > Moon Walk": "0x5A"}.

Before a save first changes a file, the file is kept in a folder of its own in
$XDG_DATA_HOME/quorvane-editor/backups (~/.local/share/... by default), as the
window keeps it; if that fails, nothing is saved unless --without-backup is
given. A save that writes nothing, or fails, keeps no backup. A file or game
changed by another program between reading and writing is not saved over
unless --save-over-changes is given.

Exit status: 0 success (diff: the same values); 1 a state could not be read or
saved (diff: values differ); 2 a command, option, name or value the program
does not take (diff: also a state it could not read, as diff(1) answers
trouble).
)help";

// Options that Set and the self-reading commands share. Each is matched by its name alone; only
// --from, --only and --panel take a value, which ReadCommandLine then requires.
constexpr OptionRow kWithoutBackup{"--without-backup"};
constexpr OptionRow kSaveOverChanges{"--save-over-changes"};
constexpr OptionRow kDryRun{"--dry-run"};
constexpr OptionRow kFrom{"--from", OptionValue::Required, "--from takes a file of JSON"};
constexpr OptionRow kOnly{"--only", OptionValue::Required};
constexpr OptionRow kPanel{"--panel", OptionValue::Required};
constexpr OptionRow kHelpOption{"--help"};
constexpr OptionRow kVersionOption{"--version"};

// Every assignment checked before any file is read: one that is wrong changes nothing.
std::optional<std::vector<Assignment>> CheckAssignments(std::span<const std::string> texts,
                                                        std::ostream& err) {
    std::vector<Assignment> assignments;
    // A wrong text does not stop the loop. Each one is reported, so one run names every problem,
    // and only then is the whole set refused.
    bool wrong = false;
    for (const std::string& text : texts) {
        // Only the first '=' splits, so a value may itself hold '=': "Name=a=b" gives the name
        // "Name" and the value "a=b".
        const size_t equals = text.find('=');
        if (equals == std::string::npos) {
            // Built piece by piece: GCC 12 warns of an overlap in "\"" + text at -O3.
            std::string problem = "\"";
            problem.append(VisibleText(text)).append("\" is no NAME=VALUE");
            Report(err, {}, problem);
            wrong = true;
            continue;
        }
        const std::string name = text.substr(0, equals);
        // A name the lookup cannot match is refused here, before any state is opened.
        const WindowField* field = FindField(name);
        if (field == nullptr) {
            Report(err, {}, UnknownFieldProblem(name));
            wrong = true;
            continue;
        }
        std::string value = text.substr(equals + 1);
        // CheckValue sees the value as typed; a refused value adds no assignment, and the text is
        // reported in its place.
        if (std::optional<std::string> problem = CheckValue(*field, value)) {
            Report(err, {}, *problem);
            wrong = true;
            continue;
        }
        assignments.push_back(Assignment{field, std::move(value)});
    }
    // No texts at all gives an empty vector, not nothing. Set decides separately whether that is
    // enough.
    if (wrong) {
        return std::nullopt;
    }
    return assignments;
}

// Each state gets a fresh session, so a failure in one state leaves the next untouched. A state
// that cannot be opened is reported under its own name and counts as failed. ChangeState closes
// the session, and the destructor's Close then does nothing a second time.
bool SetInState(const StateSource& source, const std::vector<Assignment>& assignments,
                CommandContext& context, TerminalAnswers answers, bool dryRun) {
    const std::string name = source.Name();
    StateSession session(context.backupFolder, answers);
    if (!OpenSource(session, source)) {
        ReportProblems(context.err, name, session);
        return false;
    }
    return ChangeState(session, name, assignments, dryRun, context.out, context.err);
}

// Returns kMisused for anything wrong in the command line, the states or the values, all found
// before any state is opened. Otherwise it returns kFailed if any one state failed, and only after
// every state was tried.
int Set(const CommandLine& line, CommandContext& context) {
    TerminalAnswers answers;
    answers.saveWithoutBackup = line.Has(kWithoutBackup.name);
    answers.saveOverChanges = line.Has(kSaveOverChanges.name);
    std::vector<Argument> named;
    std::vector<std::string> texts;
    // With "--", every argument before it is a state and every one after it a NAME=VALUE. Without
    // it, SplitFirstState takes the leading argument as the one state and the rest as texts.
    if (line.dashes) {
        for (const Argument& argument : line.arguments) {
            if (argument.afterDashes) {
                texts.push_back(argument.value);
            } else {
                named.push_back(argument);
            }
        }
    } else {
        FirstState split = SplitFirstState(line);
        named = std::move(split.state);
        texts = std::move(split.rest);
    }
    // A state argument that cannot be turned into a source refuses the whole command; StatesOf has
    // already reported why.
    const std::optional<std::vector<StateSource>> sources = StatesOf(named, context.err);
    if (!sources) {
        return kMisused;
    }
    std::string from;
    // Where --from is given more than once, the last one wins.
    for (const Argument& argument : line.arguments) {
        if (argument.Is(kFrom.name)) {
            from = argument.value;
        }
    }
    // A set with only --from and no NAME=VALUE is allowed; with neither, there is nothing to set.
    if (sources->empty() || (texts.empty() && from.empty())) {
        return Misuse(context.err,
                      "set takes a state and NAME=VALUE, or states, -- and NAME=VALUE");
    }
    // A "-" anywhere refuses the whole command before anything is read or written.
    for (const StateSource& source : *sources) {
        if (source.IsStandardInput()) {
            return Misuse(context.err, "set saves into files: \"-\" (standard input) is none");
        }
    }
    std::optional<std::vector<Assignment>> assignments = CheckAssignments(texts, context.err);
    if (!assignments) {
        return kMisused;
    }
    // The JSON's values first; a NAME=VALUE given beside it wins.
    if (!from.empty()) {
        std::optional<std::vector<Assignment>> read = ReadJsonAssignments(from, context.err);
        if (!read) {
            return kMisused;
        }
        // A JSON member for a field that is also given on the command line is dropped, and the
        // rest go in front. With A=1 and B=2 in the file and B=3 given, the list becomes A=1 then
        // B=3.
        std::erase_if(*read, [&](const Assignment& json) {
            return std::any_of(assignments->begin(), assignments->end(),
                               [&](const Assignment& given) { return given.field == json.field; });
        });
        assignments->insert(assignments->begin(), read->begin(), read->end());
    }
    // The dry run is passed to each state, so every state still gets opened and compared but none
    // is written.
    const bool dryRun = line.Has(kDryRun.name);
    int status = kSucceeded;
    // The loop does not stop at a failure: each later state is still changed, and the status only
    // records that one failed.
    for (const StateSource& source : *sources) {
        if (!SetInState(source, *assignments, context, answers, dryRun)) {
            status = kFailed;
        }
    }
    return status;
}

// A command: its name, its usage in one line, the options it takes besides
// --help and --version, and what runs it.
struct CommandRow {
    // The exact word the first argument must equal.
    std::string_view name;
    // Printed after "Usage:" when an unknown option is refused.
    std::string_view usage;
    // The options the command accepts; for self-reading rows they serve only the unknown-option
    // check in RunStateCommand.
    std::vector<OptionRow> options;
    // Runs a command whose arguments ReadCommandLine has parsed. It is null where readsItsOwn is
    // set, because RunStateCommand then never calls it.
    int (*run)(const CommandLine& line, CommandContext& context);
    // A command that reads its own arguments, which the row's options then only list.
    int (*readsItsOwn)(std::span<const std::string> arguments, std::ostream& out, std::ostream& err,
                       const std::string& backupFolder) = nullptr;
};

// Built once, on the first call, as a function-local static. RunStateCommand searches it in order
// and matches the command name exactly.
const std::vector<CommandRow>& Commands() {
    static const std::vector<CommandRow> rows = {
        {"show",
         "show [--json] [--entry NAME] STATE...",
         {kJsonOption, kEntryOption, kRetroArchOption},
         Show},
        {"get", "get [--entry NAME] STATE NAME...", {kEntryOption, kRetroArchOption}, Get},
        {"set",
         "set [OPTION...] STATE [STATE... --] NAME=VALUE...",
         {kWithoutBackup, kSaveOverChanges, kDryRun, kFrom, kEntryOption, kRetroArchOption},
         Set},
        {"copy",
         "copy [OPTION...] FROM TO... [--only NAME...|--panel PANEL...]",
         {kOnly, kPanel, kDryRun, kWithoutBackup, kSaveOverChanges, kEntryOption},
         nullptr,
         Copy},
        {"backups", "backups [--entry NAME] FILE", {kEntryOption}, nullptr, Backups},
        {"restore",
         "restore [OPTION...] FILE [BACKUP]",
         {kDryRun, kWithoutBackup, kSaveOverChanges, kEntryOption},
         nullptr,
         Restore},
        {"diff",
         "diff [--json] [--entry NAME] A [--entry NAME] B",
         {kJsonOption, kEntryOption, kRetroArchOption},
         Diff},
        {"fields", "fields [--json]", {kJsonOption}, Fields},
        {"picture", "picture [--entry NAME] STATE OUT.png", {kEntryOption}, WritePicture},
    };
    return rows;
}

}  // namespace

int RunStateCommand(std::span<const std::string> arguments, std::istream& in, std::ostream& out,
                    std::ostream& err, const std::string& backupFolder) {
    // An empty argument list is a misuse, not a request for help.
    if (arguments.empty()) {
        return Misuse(err, "no command given");
    }
    const std::string& command = arguments.front();
    // "-h" and "help" are taken only as the command itself; inside a command, only --help counts.
    if (command == kHelpOption.name || command == "-h" || command == "help") {
        out << kHelp;
        return kSucceeded;
    }
    if (command == kVersionOption.name) {
        out << kVersion;
        return kSucceeded;
    }
    for (const CommandRow& row : Commands()) {
        if (row.name != command) {
            continue;
        }
        // These commands parse their own arguments, so this branch only refuses unknown options
        // and answers --help and --version before handing over the rest.
        if (row.readsItsOwn != nullptr) {
            const std::span<const std::string> rest = arguments.subspan(1);
            // Its own reading takes these options; any other is refused here, with the
            // usage, as every command refuses one.
            for (const std::string& argument : rest) {
                // Arguments after "--" are not options and are not checked.
                if (argument == "--") {
                    break;
                }
                // npos is larger than any size, so min gives the whole argument where there is no
                // '='. "--only=Hours" gives "--only"; "--dry-run" stays whole.
                const std::string_view name = std::string_view(argument).substr(
                    0, std::min(argument.find('='), argument.size()));
                const bool known =
                    name == kHelpOption.name || name == kVersionOption.name ||
                    std::any_of(row.options.begin(), row.options.end(),
                                [&](const OptionRow& option) { return option.name == name; });
                // Only arguments that start with "--" are checked, so a lone "-" or a file name
                // passes through to the command.
                if (argument.starts_with("--") && !known) {
                    Report(err, {}, "no option is named \"" + VisibleText(name) + "\"");
                    err << "Usage: " << kProgram << ' ' << row.usage << '\n';
                    return kMisused;
                }
            }
            // An unknown option was already refused above, so "copy --bogus --help" is a misuse
            // rather than help.
            if (std::find(rest.begin(), rest.end(), kHelpOption.name) != rest.end()) {
                out << kHelp;
                return kSucceeded;
            }
            if (std::find(rest.begin(), rest.end(), kVersionOption.name) != rest.end()) {
                out << kVersion;
                return kSucceeded;
            }
            return row.readsItsOwn(rest, out, err, backupFolder);
        }
        // The row's options are copied, so --help and --version are added without changing the
        // shared table.
        std::vector<OptionRow> options = row.options;
        options.push_back(kHelpOption);
        options.push_back(kVersionOption);
        const CommandLine line = ReadCommandLine(arguments.subspan(1), options);
        // An unknown option also gets the command's usage line; other problems, such as a missing
        // value, get only the problem.
        if (line.unknownOption) {
            Report(err, {}, line.problem);
            err << "Usage: " << kProgram << ' ' << row.usage << '\n';
            return kMisused;
        }
        if (!line.problem.empty()) {
            return Misuse(err, line.problem);
        }
        if (line.Has(kHelpOption.name)) {
            out << kHelp;
            return kSucceeded;
        }
        if (line.Has(kVersionOption.name)) {
            out << kVersion;
            return kSucceeded;
        }
        // Only commands with a `run` handler get standard input; the self-reading ones are never
        // given `in`.
        StandardInput input(in);
        CommandContext context{out, err, backupFolder, input};
        return row.run(line, context);
    }
    // Reached only when no row's name equals the command.
    return Misuse(err, "no command is named \"" + VisibleText(command) + "\"");
}

int RunStateCommand(std::span<const std::string> arguments, std::ostream& out, std::ostream& err,
                    const std::string& backupFolder) {
    // An empty stream, so a state named "-" reads no bytes.
    std::istringstream nothing;
    return RunStateCommand(arguments, nothing, out, err, backupFolder);
}

}  // namespace quorvane
