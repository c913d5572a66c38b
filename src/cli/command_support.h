#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "cli/standard_input.h"
#include "cli/state_session.h"

namespace quorvane {

inline constexpr std::string_view kProgram = "quorvane-state";

// What a command works with.
struct CommandContext {
    std::ostream& out;
    std::ostream& err;
    const std::string& backupFolder;
    StandardInput& input;
};

// The options that name states, taken by every command that reads one.
inline constexpr OptionRow kEntryOption{"--entry", OptionValue::Required,
                                        "--entry takes the name of a state"};
inline constexpr OptionRow kRetroArchOption{"--retroarch", OptionValue::OnlyAttached};
inline constexpr OptionRow kJsonOption{"--json"};

// "quorvane-state: ABOUT: PROBLEM" on `err`, ABOUT made visible; without ABOUT when empty.
void Report(std::ostream& err, std::string_view about, const std::string& problem);
// Reports a command line that the program does not take; kMisused.
int Misuse(std::ostream& err, const std::string& problem);
// Reports what went wrong in the session; whether anything did.
bool ReportProblems(std::ostream& err, std::string_view about, StateSession& session);
// Why a field name is refused, with the names closest to it.
std::string UnknownFieldProblem(std::string_view name);

// A state named on the command line: a file, standard input, or the game that
// RetroArch runs.
struct StateSource {
    std::string path;
    std::optional<uint16_t> port;
    // The state to open in a file of several.
    std::string entry;

    bool IsStandardInput() const { return !port && path == kStandardInput; }
    // How reports name it, as given.
    std::string Name() const;
};

// The states that `arguments` name, in order: each operand a file ("-" standard
// input), --retroarch the game, --entry NAME the state in every file after it (an
// --entry that no file follows names the state in the files before it that no
// --entry names). Other options are passed over. Nothing, with the problem
// reported, if one is wrong.
std::optional<std::vector<StateSource>> StatesOf(std::span<const Argument> arguments,
                                                 std::ostream& err);

// A line that names one state and then operands of another kind (names, NAME=VALUE):
// the arguments that name the state (its options included), and the operands after
// it.
struct FirstState {
    std::vector<Argument> state;
    std::vector<std::string> rest;
};
FirstState SplitFirstState(const CommandLine& line);

// Opens the state as File > Open or File > Open from RetroArch would.
bool OpenSource(StateSession& session, const StateSource& source);

}  // namespace quorvane
