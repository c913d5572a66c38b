// The commands that read: get prints values alone, show several states one after
// another, diff and fields as JSON that reads back, and a state piped in as "-".
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/state_command.h"
#include "support/temp_folder.h"
#include "support/terminal_commands.h"

namespace quorvane::reading_commands_tests {
namespace {

using testing::WriteFile;
using Json = nlohmann::ordered_json;

// Offsets in a ZSNES state, as the game keeps its fields.
constexpr uint32_t kEnergy = 0x15D5;
constexpr uint32_t kMissiles = 0x15D9;
constexpr uint32_t kMoonWalk = 0x15F7;

using Outcome = testing::CommandOutcome;

// Each test gets a new temporary folder with two states: A with 66 missiles and 0x5A at kMoonWalk,
// B with 99 missiles and energy 7. Members are set up in declaration order, so folder exists
// before MakeFile writes a.zst and b.zst into it. missing names a file that is never written.
class ReadingCommands : public ::testing::Test {
  protected:
    // input becomes standard input, which the commands read for the path "-"; backups go inside
    // the folder.
    Outcome Command(const std::vector<std::string>& arguments, const Bytes& input = {}) {
        return testing::RunCommand(arguments, folder.File("backups"), input);
    }

    std::string MakeFile(const std::string& name, const Bytes& bytes) {
        const std::string path = folder.File(name);
        WriteFile(path, bytes);
        return path;
    }

    testing::TempFolder folder;
    const Bytes a = testing::ZsnesStateWith({{kMissiles, 66}, {kMoonWalk, 0x5A}});
    const Bytes b = testing::ZsnesStateWith({{kMissiles, 99}, {kEnergy, 7}});
    const std::string pathA = MakeFile("a.zst", a);
    const std::string pathB = MakeFile("b.zst", b);
    const std::string missing = folder.File("missing.zst");
};

// Values print one per line in the order asked, repeats included, with names matched regardless of
// case. A field left unset in A prints 0, and 0x5A at Moon Walk prints as off, followed by the
// unrecognised byte.
TEST_F(ReadingCommands, GetPrintsTheValuesAloneInTheOrderAsked) {
    const Outcome run =
        Command({"get", pathA, "Moon Walk", "Missiles", "max missiles", "Missiles"});
    EXPECT_EQ(run.status, kSucceeded) << run.err;
    EXPECT_EQ(run.out, "off (unrecognised 0x5A)\n66\n0\n66\n");
    EXPECT_EQ(run.err, "");

    // One unknown name refuses the whole command: nothing is printed, not even the known Missiles,
    // and the error suggests the closest full name.
    const Outcome unknown = Command({"get", pathA, "Missiles", "Misiles"});
    EXPECT_EQ(unknown.status, kMisused);
    EXPECT_EQ(unknown.out, "");
    EXPECT_EQ(unknown.err,
              "quorvane-state: no field is named \"Misiles\"; the closest is "
              "\"Ammo > Missiles\"\n");

    // A state that can't be opened makes get fail rather than count as misused.
    const Outcome unread = Command({"get", missing, "Missiles"});
    EXPECT_EQ(unread.status, kFailed);
    EXPECT_EQ(unread.out, "");
    EXPECT_NE(unread.err.find(missing + ": The file couldn't be opened."), std::string::npos)
        << unread.err;
}

// Several states print one after another, separated by a blank line, each exactly as it shows
// alone. A state that fails is reported on standard error, the others still print, and the status
// becomes kFailed. With --json the states form an array that skips the failing one.
TEST_F(ReadingCommands, ShowsEachStateUnderItsFileLineAndGoesOnAfterOneThatFails) {
    const std::string shownA = Command({"show", pathA}).out;
    const std::string shownB = Command({"show", pathB}).out;
    ASSERT_TRUE(shownA.starts_with("File: " + pathA + "\nState: a ZSNES save state\n"));
    ASSERT_TRUE(shownB.starts_with("File: " + pathB + "\n"));

    const Outcome both = Command({"show", pathA, pathB});
    EXPECT_EQ(both.status, kSucceeded) << both.err;
    EXPECT_EQ(both.out, shownA + "\n" + shownB);

    const Outcome failing = Command({"show", pathA, missing, pathB});
    EXPECT_EQ(failing.status, kFailed);
    EXPECT_EQ(failing.out, shownA + "\n" + shownB);
    EXPECT_NE(failing.err.find(missing + ": The file couldn't be opened."), std::string::npos)
        << failing.err;

    const Outcome json = Command({"show", "--json", pathA, missing, pathB});
    EXPECT_EQ(json.status, kFailed);
    const Json states = Json::parse(json.out);
    ASSERT_TRUE(states.is_array());
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0]["File"], pathA);
    EXPECT_EQ(states[0]["Ammo > Missiles"], 66);
    EXPECT_EQ(states[0]["Others > Moon Walk"], false);
    EXPECT_EQ(states[0]["Unrecognised"]["Others > Moon Walk"], "0x5A");
    EXPECT_EQ(states[1]["File"], pathB);
    EXPECT_EQ(states[1]["Ammo > Missiles"], 99);
    EXPECT_EQ(states[1]["Life > Energy"], 7);
    EXPECT_EQ(states[0], Json::parse(Command({"show", "--json", pathA}).out))
        << "each as show --json shows it alone";
}

// Each differing field maps to its two typed values, A's then B's. Moon Walk is listed although
// both sides read as false, and the Unrecognised object holds A's raw byte and null for B.
// Identical states give an empty object and kSucceeded.
TEST_F(ReadingCommands, DiffAsJsonGivesEachDifferingFieldBothTypedValues) {
    const Outcome differ = Command({"diff", "--json", pathA, pathB});
    EXPECT_EQ(differ.status, kFailed);
    EXPECT_EQ(Json::parse(differ.out), Json::parse(R"({
        "Ammo > Missiles": [66, 99],
        "Life > Energy": [0, 7],
        "Others > Moon Walk": [false, false],
        "Unrecognised": {"Others > Moon Walk": ["0x5A", null]}})"));
    const Outcome same = Command({"diff", "--json", pathB, pathB});
    EXPECT_EQ(same.status, kSucceeded);
    EXPECT_EQ(Json::parse(same.out), Json::object());
}

// The JSON keys must come in the same order as the names in the plain listing, each taken from its
// line up to ": ". ordered_json keeps the parsed key order, so the comparison covers order too.
TEST_F(ReadingCommands, FieldsAsJsonGiveEachNameWithItsForm) {
    const Outcome run = Command({"fields", "--json"});
    EXPECT_EQ(run.status, kSucceeded);
    const Json fields = Json::parse(run.out);
    ASSERT_TRUE(fields.is_object());
    std::istringstream listed(Command({"fields"}).out);
    std::vector<std::string> names;
    for (std::string line; std::getline(listed, line);) {
        names.push_back(line.substr(0, line.find(": ")));
    }
    std::vector<std::string> keys;
    for (const auto& [key, form] : fields.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, names);
    EXPECT_EQ(fields["Ammo > Missiles"],
              Json::parse(R"({"form": "number", "largest": 999, "hexadecimal": false})"));
    EXPECT_EQ(fields["Life > Energy"],
              Json::parse(R"({"form": "number", "largest": 1499, "hexadecimal": false})"));
    // Its digits up to 99, read as hexadecimal.
    EXPECT_EQ(fields["Timer > Mins"],
              Json::parse(R"({"form": "number", "largest": 153, "hexadecimal": true})"));
    EXPECT_EQ(fields["Others > Moon Walk"], Json::parse(R"({"form": "box"})"));
    EXPECT_EQ(fields["Weapons > Weapon On"], Json::parse(R"({"form": "options", "options": ["None",
        "Missiles", "Super Missiles", "Power Bombs", "Grapple Beam", "X-Ray"]})"));
}

// A piped state behaves as a file does. The File line and the diff header say "-" instead of a
// path, and diff of "-" with "-" finds no differences.
TEST_F(ReadingCommands, AStateOnStandardInputIsReadAsAFileIs) {
    const Outcome shown = Command({"show", "-"}, a);
    EXPECT_EQ(shown.status, kSucceeded) << shown.err;
    const std::string fromFile = Command({"show", pathA}).out;
    // Everything after the first line must match the output for the file.
    EXPECT_EQ(shown.out, "File: -" + fromFile.substr(fromFile.find('\n')));

    const Outcome got = Command({"get", "-", "Missiles", "Moon Walk"}, a);
    EXPECT_EQ(got.status, kSucceeded) << got.err;
    EXPECT_EQ(got.out, "66\noff (unrecognised 0x5A)\n");

    const Outcome differ = Command({"diff", pathB, "-"}, a);
    EXPECT_EQ(differ.status, kFailed) << differ.err;
    EXPECT_EQ(differ.out, "--- " + pathB +
                              "\n+++ -\nAmmo > Missiles: 99 | 66\nLife > Energy: 7 | 0\nOthers > "
                              "Moon Walk: off | off "
                              "(unrecognised 0x5A)\n");
    const Outcome itself = Command({"diff", "-", "-"}, a);
    EXPECT_EQ(itself.status, kSucceeded) << itself.err;
    EXPECT_EQ(itself.out, "");

    const Outcome json = Command({"show", "--json", "-"}, b);
    EXPECT_EQ(json.status, kSucceeded) << json.err;
    EXPECT_EQ(Json::parse(json.out)["File"], "-");
    EXPECT_EQ(Json::parse(json.out)["Life > Energy"], 7);

    // With nothing piped in, "-" fails as a file that couldn't be opened.
    const Outcome empty = Command({"show", "-"});
    EXPECT_EQ(empty.status, kFailed);
    EXPECT_EQ(empty.out, "");
    EXPECT_TRUE(empty.err.starts_with("quorvane-state: -: The file couldn't be opened."))
        << empty.err;

    // set refuses "-" as a misuse and prints nothing.
    const Outcome set = Command({"set", "-", "Missiles=5"}, a);
    EXPECT_EQ(set.status, kMisused);
    EXPECT_EQ(set.out, "");
}

}  // namespace
}  // namespace quorvane::reading_commands_tests
