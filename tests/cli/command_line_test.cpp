// Every command reads its options alike: "--opt=value" and "--opt value", options
// anywhere before "--", an unknown one refused with the command's usage.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/command_support.h"
#include "cli/state_command.h"
#include "support/state_containers.h"
#include "support/temp_folder.h"
#include "support/terminal_commands.h"

namespace quorvane::command_line_tests {
namespace {

using testing::ReadFile;
using testing::WriteFile;

// Offsets into the state that ZsnesStateWith builds. The rows expect the value at kMissiles to
// show as "Ammo > Missiles", and the one at kMaxMissiles to be what get returns for "Max
// Missiles".
constexpr uint32_t kMissiles = 0x15D9;
constexpr uint32_t kMaxMissiles = 0x15DB;

// What a row's output is held to.
enum class Match { Whole, Start, Version };

// One command line and what it must produce: the exit status, the standard output with how
// strictly it is matched, and a text that standard error must contain.
struct OptionCase {
    // "@A" and "@B" stand for the paths of two states, here and in the texts.
    std::vector<std::string> arguments;
    // One of kSucceeded, kFailed or kMisused. The diff rows whose states differ expect kFailed.
    int status;
    std::string out;
    // Whole compares all of standard output. Start compares only its first out.size() characters.
    // Version ignores out and needs one line: the program name, then three dot-separated numbers.
    Match match = Match::Whole;
    // A text that standard error holds; empty where it holds nothing.
    std::string err = {};
};

// Builds the refusal for an unknown option: the message naming the option, then the command's
// usage line, each ending in a newline. The test only checks that standard error contains it.
std::string Usage(const std::string& command, const std::string& option) {
    return "quorvane-state: no option is named \"" + option + "\"\nUsage: quorvane-state " +
           command + "\n";
}

// The opening of show --json for state A, with the file written as @A so WithPaths can put the
// real path in. Match::Start lets the remaining fields vary.
const std::string kShowJson =
    "{\n  \"File\": \"@A\",\n  \"State\": \"a ZSNES save state\",\n  \"Picture\": {\n    "
    "\"found\": "
    "\"none\"\n  },\n  \"Ammo > Missiles\": 66,\n";
const std::string kShown =
    "File: @A\nState: a ZSNES save state\nPicture: none\n\n[Ammo]\nAmmo > Missiles: 66\n";

// clang-format off
const std::vector<OptionCase> kOptionCases = {
    {{"show", "--json", "@A"}, kSucceeded, kShowJson, Match::Start},
    {{"show", "@A", "--json"}, kSucceeded, kShowJson, Match::Start},
    {{"show", "@A"}, kSucceeded, kShown, Match::Start},
    {{"show", "--jsn", "@A"}, kMisused, "", Match::Whole,
     Usage("show [--json] [--entry NAME] STATE...", "--jsn")},
    {{"show", "--json=on", "@A"}, kMisused, "", Match::Whole,
     "quorvane-state: --json takes no value (see quorvane-state --help)\n"},
    {{"show", "@A", "--", "--json"}, kFailed, kShown, Match::Start,
     "quorvane-state: --json: The file couldn't be opened."},
    {{"show", "@A", "--help"}, kSucceeded, "Usage: quorvane-state COMMAND", Match::Start},
    {{"show", "--version", "@A"}, kSucceeded, "", Match::Version},
    {{"get", "@A", "Missiles", "Max Missiles"}, kSucceeded, "66\n80\n"},
    {{"get", "--", "@A", "max missiles"}, kSucceeded, "80\n"},
    {{"get", "@A", "--jsn", "Missiles"}, kMisused, "", Match::Whole,
     Usage("get [--entry NAME] STATE NAME...", "--jsn")},
    {{"get", "@A", "Missiles", "--version"}, kSucceeded, "", Match::Version},
    {{"get", "@A"}, kMisused, "", Match::Whole,
     "quorvane-state: get takes a state and the names of fields (see quorvane-state --help)\n"},
    {{"set", "@A", "Missiles=5", "--without-backup"}, kSucceeded, "@A: saved\n"},
    {{"set", "--save-over-changes", "@A", "@B", "--", "Missiles=5"}, kSucceeded,
     "@A: saved\n@B: saved\n"},
    {{"set", "@A", "--without-backup=yes", "Missiles=5"}, kMisused, "", Match::Whole,
     "quorvane-state: --without-backup takes no value (see quorvane-state --help)\n"},
    {{"set", "@A", "--dry", "Missiles=5"}, kMisused, "", Match::Whole,
     Usage("set [OPTION...] STATE [STATE... --] NAME=VALUE...", "--dry")},
    {{"set", "-", "Missiles=5"}, kMisused, "", Match::Whole,
     "quorvane-state: set saves into files: \"-\" (standard input) is none (see "
     "quorvane-state --help)\n"},
    {{"diff", "@A", "@B"}, kFailed, "--- @A\n+++ @B\nAmmo > Missiles: 66 | 99\n"},
    {{"diff", "@A", "--json", "@B"}, kFailed, "{\n  \"Ammo > Missiles\": [\n    66,\n    99\n  ]\n}\n"},
    {{"diff", "--json=1", "@A", "@B"}, kMisused, "", Match::Whole,
     "quorvane-state: --json takes no value (see quorvane-state --help)\n"},
    {{"diff", "@A", "@B", "--jsn"}, kMisused, "", Match::Whole,
     Usage("diff [--json] [--entry NAME] A [--entry NAME] B", "--jsn")},
    {{"diff", "@A", "--entry"}, kMisused, "", Match::Whole,
     "quorvane-state: --entry takes the name of a state (see quorvane-state --help)\n"},
    {{"fields", "--json"}, kSucceeded,
     "{\n  \"Ammo > Missiles\": {\n    \"form\": \"number\",\n    \"largest\": 999,\n"
     "    \"hexadecimal\": false\n  },\n", Match::Start},
    {{"fields", "--jsn"}, kMisused, "", Match::Whole, Usage("fields [--json]", "--jsn")},
    {{"fields", "--version"}, kSucceeded, "", Match::Version},
    {{"fields", "x"}, kMisused, "", Match::Whole,
     "quorvane-state: fields takes nothing more (see quorvane-state --help)\n"},
    {{"--version"}, kSucceeded, "", Match::Version},
    {{"--jsn"}, kMisused, "", Match::Whole,
     "quorvane-state: no command is named \"--jsn\" (see quorvane-state --help)\n"},
};
// clang-format on

std::string WithPaths(std::string text, const std::string& a, const std::string& b) {
    // Replaces every "@A", then every "@B"; the 2 in replace is the token's length. Each search
    // resumes after the inserted path, so a path that happens to contain a token is not rescanned
    // and the loop always ends.
    for (const auto& [token, path] : {std::pair{"@A", a}, std::pair{"@B", b}}) {
        for (size_t at = 0; (at = text.find(token, at)) != std::string::npos; at += path.size()) {
            text.replace(at, 2, path);
        }
    }
    return text;
}

// Each row gets a fresh folder: A holds 66 missiles and B 99, both with 80 max missiles. That
// fixes outputs such as the diff's "66 | 99" and get's "66\n80\n".
TEST(CommandLine, EveryCommandReadsItsOptionsAlike) {
    const std::regex version(R"(quorvane-state [0-9]+\.[0-9]+\.[0-9]+\n)");
    for (const OptionCase& c : kOptionCases) {
        testing::TempFolder folder;
        // Kept so a refused line can be shown to have left A's bytes unchanged.
        const Bytes original = testing::ZsnesStateWith({{kMissiles, 66}, {kMaxMissiles, 80}});
        const std::string a = folder.File("a.zst");
        const std::string b = folder.File("b.zst");
        WriteFile(a, original);
        WriteFile(b, testing::ZsnesStateWith({{kMissiles, 99}, {kMaxMissiles, 80}}));
        std::vector<std::string> arguments;
        std::string shown;
        // The trace label uses the arguments as written, with @A and @B, so a failing row reads
        // the same on every run despite the temporary paths.
        for (const std::string& argument : c.arguments) {
            arguments.push_back(WithPaths(argument, a, b));
            shown += " " + argument;
        }
        SCOPED_TRACE(shown);
        std::ostringstream out;
        std::ostringstream err;
        // The backup folder given is inside the row's own temporary folder.
        const int status = RunStateCommand(arguments, out, err, folder.File("backups"));
        EXPECT_EQ(status, c.status) << err.str();
        const std::string expected = WithPaths(c.out, a, b);
        switch (c.match) {
            case Match::Whole:
                EXPECT_EQ(out.str(), expected);
                break;
            case Match::Start:
                // substr stops at the output's end, so a shorter output fails the comparison
                // instead of throwing.
                EXPECT_EQ(out.str().substr(0, expected.size()), expected);
                break;
            case Match::Version:
                EXPECT_TRUE(std::regex_match(out.str(), version)) << out.str();
                break;
        }
        if (c.err.empty()) {
            EXPECT_EQ(err.str(), "");
        } else {
            // Standard error is matched by containment, so a row needs to name only the part that
            // matters, such as the file and its reason.
            EXPECT_NE(err.str().find(WithPaths(c.err, a, b)), std::string::npos) << err.str();
        }
        // Only misused lines are checked for leaving A unchanged; set rows that succeed rewrite
        // it.
        if (status == kMisused) {
            EXPECT_TRUE(ReadFile(a) == original) << "a refused line changes nothing";
        }
    }
}

// Without an equals sign, --retroarch takes no port: it gives a source on 55355, and the next
// argument, "55400", becomes a file path. With "=55400" the port is used, and --entry names the
// state inside the file that follows.
TEST(CommandLine, APortFollowsTheRetroArchOptionOnlyAfterAnEqualsSign) {
    const std::vector<OptionRow> options = {kRetroArchOption, kEntryOption};
    const std::vector<std::string> apart = {"--retroarch", "55400"};
    const CommandLine line = ReadCommandLine(apart, options);
    ASSERT_EQ(line.problem, "");
    std::ostringstream err;
    // StatesOf turns the arguments that ReadCommandLine leaves into state sources, reporting to
    // err when it gives no value.
    const auto sources = StatesOf(line.arguments, err);
    ASSERT_TRUE(sources.has_value()) << err.str();
    ASSERT_EQ(sources->size(), 2u);
    EXPECT_EQ(sources->at(0).port, std::optional<uint16_t>(55355));
    EXPECT_FALSE(sources->at(1).port.has_value());
    EXPECT_EQ(sources->at(1).path, "55400") << "a file";

    const std::vector<std::string> joined = {"--retroarch=55400", "--entry=Slot 1", "x.bsz"};
    const CommandLine attached = ReadCommandLine(joined, options);
    // err is reused; its text is printed only when StatesOf gives no value.
    const auto named = StatesOf(attached.arguments, err);
    ASSERT_TRUE(named.has_value()) << err.str();
    ASSERT_EQ(named->size(), 2u);
    EXPECT_EQ(named->at(0).port, std::optional<uint16_t>(55400));
    EXPECT_EQ(named->at(1).path, "x.bsz");
    EXPECT_EQ(named->at(1).entry, "Slot 1");
}

// The help and each command's refusal must keep every line within 80 characters. The help must
// also have no trailing spaces and list each command as two spaces, its name, a space and "[".
TEST(CommandLine, TheHelpFitsEightyColumnsAndNamesEveryCommand) {
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunStateCommand({{"--help"}}, out, err, "unused"), kSucceeded);
    std::istringstream help(out.str());
    for (std::string line; std::getline(help, line);) {
        EXPECT_LE(line.size(), 80u) << line;
        EXPECT_FALSE(line.ends_with(' ')) << line;
    }
    for (const std::string command : {"show", "get", "set", "diff", "fields"}) {
        EXPECT_NE(out.str().find("\n  " + command + " ["), std::string::npos) << command;
        std::ostringstream refused;
        RunStateCommand({{command, "--no-such-option"}}, out, refused, "unused");
        std::istringstream lines(refused.str());
        for (std::string line; std::getline(lines, line);) {
            EXPECT_LE(line.size(), 80u) << line;
        }
    }
}

}  // namespace
}  // namespace quorvane::command_line_tests
