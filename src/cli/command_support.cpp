/*
 * Shares what the commands have in common: reporting in the program's format, the message for an
 * unknown field name, turning read arguments into the states they name, and opening a state.
 * StatesOf works on the arguments ReadCommandLine gives, in their order, which --entry depends on.
 */
#include "cli/command_support.h"

#include <algorithm>

#include "cli/state_command.h"
#include "cli/window_fields.h"
#include "document/visible_text.h"

namespace quorvane {

namespace {

// "--retroarch" names the game on the default port, "--retroarch=PORT" on PORT; a
// port that is no number from 1 to 65535 is a problem.
std::optional<uint16_t> PortOf(const Argument& option, std::string& problem) {
    // A bare --retroarch has no value and names the default port.
    if (!option.valued) {
        return kDefaultRetroArchPort;
    }
    const std::string& port = option.value;
    // At most five digits keeps std::stoi within range. "99999" passes this check but fails the
    // range check; "0", "+80" and "" are all refused.
    const bool digits =
        !port.empty() && port.size() <= 5 &&
        std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (digits) {
        const int number = std::stoi(port);
        if (number >= 1 && number <= 65535) {
            return static_cast<uint16_t>(number);
        }
    }
    problem = "--retroarch takes a port from 1 to 65535, not \"" + port + "\"";
    return std::nullopt;
}

}  // namespace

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

// Every problem the session holds is reported, not only the first.
bool ReportProblems(std::ostream& err, std::string_view about, StateSession& session) {
    const std::vector<std::string> problems = session.Problems();
    for (const std::string& problem : problems) {
        Report(err, about, problem);
    }
    return !problems.empty();
}

std::string UnknownFieldProblem(std::string_view name) {
    const std::vector<std::string> suggested = SuggestedNames(name);
    std::string closest;
    for (const std::string& candidate : suggested) {
        // With suggestions a and b this gives "; the closest are \"a\", \"b\""; with one, "; the
        // closest is"; with none, nothing is added.
        closest += (closest.empty() ? "" : ", ") + ("\"" + candidate + "\"");
    }
    return "no field is named \"" + VisibleText(name) + "\"" +
           (suggested.empty()       ? ""
            : suggested.size() == 1 ? "; the closest is " + closest
                                    : "; the closest are " + closest);
}

std::string StateSource::Name() const {
    return port ? "RetroArch on port " + std::to_string(*port) : path;
}

std::optional<std::vector<StateSource>> StatesOf(std::span<const Argument> arguments,
                                                 std::ostream& err) {
    std::vector<StateSource> sources;
    std::string entry;
    // The --entry given last, and whether a file came after it.
    bool entryFollowed = true;
    for (const Argument& argument : arguments) {
        if (argument.Is(kEntryOption.name)) {
            entry = argument.value;
            entryFollowed = false;
        } else if (argument.Is(kRetroArchOption.name)) {
            std::string problem;
            const std::optional<uint16_t> port = PortOf(argument, problem);
            if (!port) {
                Misuse(err, problem);
                return std::nullopt;
            }
            // A RetroArch source takes no entry, and the --entry in force stays for the files
            // after it.
            sources.push_back(StateSource{{}, port, {}});
        } else if (argument.option.empty()) {
            sources.push_back(StateSource{argument.value, std::nullopt, entry});
            entryFollowed = true;
        }
    }
    // A trailing --entry goes to every earlier file source that has none. If there is no such file
    // it is misuse, even when RetroArch sources were named.
    if (!entryFollowed) {
        bool named = false;
        for (StateSource& source : sources) {
            if (!source.port && source.entry.empty()) {
                source.entry = entry;
                named = true;
            }
        }
        if (!named) {
            Misuse(err, "--entry \"" + VisibleText(entry) + "\" names the state in no file");
            return std::nullopt;
        }
    }
    return sources;
}

// Everything up to and including the first operand or --retroarch, plus every option anywhere,
// goes to `state`; only operands after that go to `rest`. For "--entry A f.state x=1 --json y=2",
// `state` holds --entry, f.state and --json, and `rest` holds x=1 and y=2.
FirstState SplitFirstState(const CommandLine& line) {
    FirstState split;
    bool found = false;
    for (const Argument& argument : line.arguments) {
        const bool names = argument.option.empty() || argument.Is(kRetroArchOption.name);
        if (found && argument.option.empty()) {
            split.rest.push_back(argument.value);
        } else {
            split.state.push_back(argument);
            found = found || names;
        }
    }
    return split;
}

bool OpenSource(StateSession& session, const StateSource& source) {
    return source.port ? session.OpenFromRetroArch(*source.port)
                       : session.Open(source.path, source.entry);
}

}  // namespace quorvane
