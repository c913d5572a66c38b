// The terminal's program, held to the window: the same edits through both make the
// same bytes, its names are the window's labels, and what it refuses changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/state_command.h"
#include "editor/editor.h"
#include "support/as_unprivileged.h"
#include "support/memory_file_system.h"
#include "support/open_through_menu.h"
#include "support/scripted_gui.h"
#include "support/state_containers.h"
#include "support/temp_folder.h"
#include "support/terminal_commands.h"
#include "support/user_input.h"

namespace quorvane {
namespace {

using testing::ClickAsUser;
using testing::ReadFile;
using testing::TypeAsUser;
using testing::WriteFile;

// Offsets in a ZSNES state, as the game keeps its fields.
constexpr uint32_t kEnergy = 0x15D5;
constexpr uint32_t kMissiles = 0x15D9;
constexpr uint32_t kMaxMissiles = 0x15DB;

using Outcome = testing::CommandOutcome;

// Fixture giving each test a fresh temporary folder, with the program's backups kept inside it so
// that tests can count them afterwards and nothing leaks between tests.
class StateCommand : public ::testing::Test {
  protected:
    // Runs the command with the fixture's backup folder and returns its exit status, standard
    // output and standard error. Every test goes through here, so backups always land under the
    // temporary folder.
    Outcome Command(const std::vector<std::string>& arguments) {
        return testing::RunCommand(arguments, backups);
    }

    // Writes the bytes under the temporary folder, replacing any file of that name. The loops rely
    // on this to put the untouched state back before each edit, since they reuse one name.
    std::string MakeFile(const std::string& name, const Bytes& bytes) {
        const std::string path = folder.File(name);
        WriteFile(path, bytes);
        return path;
    }

    // The backups in each folder of a file's own, oldest first.
    std::map<std::string, std::vector<std::string>> BackupsByFile() const {
        // Keyed by the path of each file's own backup folder. The per-file lists are what the
        // ten-backup test pairs with the contents it saw before each save.
        std::map<std::string, std::vector<std::string>> byFile;
        // Dry runs and refused commands never create the backup folder. Returning an empty map
        // here makes BackupCount give 0 instead of letting directory_iterator throw on a missing
        // path.
        if (!std::filesystem::exists(backups)) {
            return byFile;
        }
        // Each entry directly under the backup folder is taken as one file's own folder. A plain
        // file there would make the inner directory_iterator throw.
        for (const auto& own : std::filesystem::directory_iterator(backups)) {
            // operator[] creates the entry even when the folder holds no .bak file, so such a
            // folder still counts in the size of the map.
            std::vector<std::string>& kept = byFile[own.path().string()];
            for (const auto& entry : std::filesystem::directory_iterator(own.path())) {
                // Only .bak files count. Other files in the folder, such as "Original file.txt",
                // which names the file the backups belong to, are left out.
                if (entry.path().extension() == ".bak") {
                    kept.push_back(entry.path().string());
                }
            }
            // Sorting by path is what makes the list oldest first. This holds only while backup
            // names sort in the order the backups were made, and the ten-backup test depends on
            // it.
            std::sort(kept.begin(), kept.end());
        }
        return byFile;
    }
    // Backups summed over every file's folder. The refusal and dry-run tests use it to check that
    // no backup was made at all.
    size_t BackupCount() const {
        size_t count = 0;
        for (const auto& [own, kept] : BackupsByFile()) {
            count += kept.size();
        }
        return count;
    }

    // Must be declared before backups, because the initializer of backups calls folder.File and
    // members are built in declaration order.
    testing::TempFolder folder;
    // The folder that SavesNothingWithoutABackupUnlessAllowed blocks by writing a plain file named
    // "data" where this path's first folder would be.
    std::string backups = folder.File("data/quorvane-editor/backups");
};

// A check box set as a user sets it: a click where it shows the other value.
void CheckAsUser(ControlModel& model, std::string_view box, bool on) {
    // A click toggles the box, so it is clicked only when its value differs from the one wanted.
    // For example, a box at 0 with on true gets one click, while a box already at 1 gets none.
    if ((model.Get(box).value != 0) != on) {
        ClickAsUser(model, box);
    }
}

// Pairs a command-line edit with the window actions meant to produce the same saved bytes from the
// same state.
struct Edit {
    // Given after the path in order. The table shows that names match without regard to case or
    // full heading, that numbers may carry leading zeros, and that on, ON, yes, TRUE and 1 all
    // mean on. With "Hyper=1", "Maridia=1", "Maridia=No", the hand edit checks only Hyper, so the
    // last value given for a name wins and Maridia stays off, as it is in the zeroed original.
    std::vector<std::string> assignments;
    // Drives the window's control model the way a user would, by typing into boxes and clicking.
    std::function<void(ControlModel&)> byHand;
};

// clang-format off
const std::vector<Edit> kEdits = {
    {{"Missiles=99"}, [](ControlModel& m) { TypeAsUser(m, "txtMissiles", "99"); }},
    {{"max missiles=080"}, [](ControlModel& m) { TypeAsUser(m, "txtMaxMissiles", "080"); }},
    {{"Missiles=0099"}, [](ControlModel& m) { TypeAsUser(m, "txtMissiles", "99"); }},
    {{"Time Played > Secs=0000030"}, [](ControlModel& m) { TypeAsUser(m, "txtSeconds", "30"); }},
    {{"Energy=1499"}, [](ControlModel& m) { TypeAsUser(m, "txtEnergy", "1499"); }},
    {{"Max Reserve Tank=7"}, [](ControlModel& m) { TypeAsUser(m, "txtMaxReserveTank", "7"); }},
    {{"Timer > Mins=42"}, [](ControlModel& m) { TypeAsUser(m, "txtMinutesLeft", "42"); }},
    {{"Time Played > Secs=30"}, [](ControlModel& m) { TypeAsUser(m, "txtSeconds", "30"); }},
    {{"Down (Y)=200"}, [](ControlModel& m) { TypeAsUser(m, "txtMapY", "200"); }},
    {{"Beams Have > Charge=on"}, [](ControlModel& m) { CheckAsUser(m, "chkChargeHave", true); }},
    {{"Beams On > Ice=on"}, [](ControlModel& m) { CheckAsUser(m, "chkIceOn", true); }},
    {{"Accessories On > Bomb=ON"}, [](ControlModel& m) { CheckAsUser(m, "chkBombOn", true); }},
    {{"Weapons Have > X-Ray=on"}, [](ControlModel& m) { CheckAsUser(m, "chkHaveXRay", true); }},
    {{"Killed Kraid/Destroy Green Gem=on"}, [](ControlModel& m) { CheckAsUser(m, "chkKillKraid", true); }},
    {{"Maridia=on"}, [](ControlModel& m) { CheckAsUser(m, "chkSeeMaridia", true); }},
    {{"Weapon On=Super Missiles"}, [](ControlModel& m) { ClickAsUser(m, "optSuperMissilesOn"); }},
    {{"On Map Location=wrecked ship"}, [](ControlModel& m) { ClickAsUser(m, "optWreckedShipOnMap"); }},
    {{"Pictures > Grapple=X-Ray", "Grapple > Show On=on"},
     [](ControlModel& m) { ClickAsUser(m, "optGrapplePicXRay"); CheckAsUser(m, "chkGrappleShowOn", true); }},
    {{"Show=on"}, [](ControlModel& m) { CheckAsUser(m, "chkMissileShow", true); }},
    {{"Beams On > Wave=yes"}, [](ControlModel& m) { CheckAsUser(m, "chkWaveOn", true); }},
    {{"Moon Walk=TRUE"}, [](ControlModel& m) { CheckAsUser(m, "chkMoonWalk", true); }},
    {{"Hyper=1", "Maridia=1", "Maridia=No"}, [](ControlModel& m) { CheckAsUser(m, "chkHyperBeam", true); }},
    {{"Missiles=12", "Hours=3", "Moon Walk=on", "Beams On > Plasma=on"},
     [](ControlModel& m) {
         // One user action per assignment, in the order the command line gives them.
         TypeAsUser(m, "txtMissiles", "12");
         TypeAsUser(m, "txtHours", "3");
         CheckAsUser(m, "chkMoonWalk", true);
         CheckAsUser(m, "chkPlasmaOn", true);
     }},
};
// clang-format on

std::string Joined(const std::vector<std::string>& texts) {
    // Each text is prefixed with a space so the result can follow a file name in a trace. For
    // example, {"a", "b"} gives " a b", and an empty list gives "".
    std::string joined;
    for (const std::string& text : texts) {
        joined += " " + text;
    }
    return joined;
}

// The bytes File > Save writes after the edit, in the scripted window.
Bytes SavedByHand(const std::string& name, const Bytes& original, const Edit& edit) {
    // A fresh scripted window and in-memory file system on every call, so no state is shared
    // between calls and nothing is written to disk.
    testing::ScriptedGui gui;
    testing::MemoryFileSystem files;
    Editor editor(gui, files);
    // The state is placed in memory under the same name it is opened by, so the save writes back
    // to this entry, which is then returned.
    files.files[name] = original;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function that returns void
    // and this one returns Bytes.
    EXPECT_TRUE(testing::OpenThroughMenu(gui, editor.Model(), name));
    edit.byHand(editor.Model());
    // Queued before Save so that any question the save asks, such as whether to save without a
    // backup, is answered Yes and the save goes through.
    gui.Answer(MessageResult::Yes);
    EXPECT_TRUE(editor.Model().Click(editor.Model().Get("mnuSave")));
    // A critical message means the save did not happen. Lesser messages are allowed through.
    for (const auto& message : gui.messages) {
        EXPECT_NE(message.icon, MessageIcon::Critical) << message.text;
    }
    // The bytes as saved. If the save failed, the expectations above report it and this returns
    // the unsaved bytes.
    return files.files[name];
}

// A state of each format, every flag off and every number 0, so that each edit
// changes the file.
std::vector<std::pair<std::string, Bytes>> StatesOfEveryFormat() {
    // The slice starting at kRamInOriginal, kRamSize bytes long, is the RAM that each other format
    // wraps. This gives every format the same all-zero game state.
    const Bytes zsnes = testing::ZsnesStateWith({});
    const Bytes ram(zsnes.begin() + testing::kRamInOriginal,
                    zsnes.begin() + testing::kRamInOriginal + testing::kRamSize);
    // The full state comes first, then the eight chosen containers, making the nine states the
    // tests assert.
    std::vector<std::pair<std::string, Bytes>> states = {{"original.zst", zsnes}};
    // Keeps only the container cases named below. A name that matches no case is simply dropped,
    // and the size assertions in the tests catch that.
    for (const auto& c : testing::ContainerCases()) {
        for (std::string_view chosen :
             {"gzip.001", "rzip-rastate.state1", "rastate-bsnes-accuracy.state5",
              "mednafen-faust.mc0", "ares.bs1", "bsnes-program-slot.bst", "mesen.mss",
              "rzip-snes9x2005.state2"}) {
            // The case's name also becomes the file name the state is written under.
            if (c.name == chosen) {
                states.emplace_back(c.name, c.make(ram));
            }
        }
    }
    return states;
}

TEST_F(StateCommand, SetsEveryKindOfFieldAsTheWindowDoesInEveryFormat) {
    // Every edit is tried on every format, so one table of edits covers all nine kinds of state.
    const std::vector<std::pair<std::string, Bytes>> states = StatesOfEveryFormat();
    // ASSERT stops the test if a container case was renamed, rather than letting it pass over
    // fewer formats.
    ASSERT_EQ(states.size(), 9u);
    for (const auto& [name, original] : states) {
        for (const Edit& edit : kEdits) {
            // The format and the assignments are named in any failure, because one loop covers
            // every pair.
            SCOPED_TRACE(name + Joined(edit.assignments));
            // Written again each time, so every edit starts from the zeroed original and not from
            // the previous edit's result.
            const std::string path = MakeFile(name, original);
            // The form "set PATH NAME=VALUE...", with the edit's assignments appended after the
            // path.
            std::vector<std::string> arguments = {"set", path};
            arguments.insert(arguments.end(), edit.assignments.begin(), edit.assignments.end());
            const Outcome run = Command(arguments);
            EXPECT_EQ(run.status, kSucceeded) << run.err;
            EXPECT_EQ(run.err, "");
            // A successful set prints one "saved" line per file and nothing on standard error.
            EXPECT_EQ(run.out, path + ": saved\n");
            const Bytes saved = ReadFile(path);
            // Without this, an edit that changed nothing would also match the window's save and
            // prove nothing.
            EXPECT_TRUE(saved != original) << "the edit changes the file";
            // The window's File > Save on the same state and edit is the reference for every byte.
            EXPECT_TRUE(saved == SavedByHand(name, original, edit)) << "the same bytes";
        }
    }
}

// A state holding the window's edit gives a fresh one the same bytes as the edit,
// whether every field is copied or only the ones the edit names.
TEST_F(StateCommand, CopiesEveryKindOfFieldAsTheWindowEditsItInEveryFormat) {
    // The same nine states as the set test. Each one is edited by hand and then copied into a
    // fresh copy of itself.
    const std::vector<std::pair<std::string, Bytes>> states = StatesOfEveryFormat();
    ASSERT_EQ(states.size(), 9u);
    // A separate folder lets the source and the destination share a name, and so a format, while
    // being different files.
    std::filesystem::create_directory(folder.File("from"));
    for (const auto& [name, original] : states) {
        for (const Edit& edit : kEdits) {
            SCOPED_TRACE(name + Joined(edit.assignments));
            // The window's edit is saved first. The copy must then reproduce exactly these bytes.
            const Bytes edited = SavedByHand(name, original, edit);
            // Copying an unchanged state would prove nothing, so the test stops here if the hand
            // edit changed nothing.
            ASSERT_TRUE(edited != original);
            const std::string from = folder.File("from/" + name);
            WriteFile(from, edited);
            std::vector<std::string> only = {"--only"};
            for (const std::string& assignment : edit.assignments) {
                // Takes the name before '='. For example, "Time Played > Secs=0000030" gives "Time
                // Played > Secs", and "Maridia=1", "Maridia=No" give "Maridia" twice.
                only.push_back(assignment.substr(0, assignment.find('=')));
            }
            // Two runs: with no names, so every field is copied, and with --only and the edit's
            // names.
            for (const std::vector<std::string>& chosen :
                 std::vector<std::vector<std::string>>{{}, only}) {
                // A fresh copy of the original for each run, so the second run does not start from
                // the first run's result.
                const std::string to = MakeFile(name, original);
                std::vector<std::string> arguments = {"copy", from, to};
                arguments.insert(arguments.end(), chosen.begin(), chosen.end());
                const Outcome run = Command(arguments);
                EXPECT_EQ(run.status, kSucceeded) << run.err;
                // Pictures of no tiles that the window knows stay as they are.
                std::istringstream notes(run.err);
                // Every line on standard error must be a note about a skipped picture field. Any
                // other note fails.
                for (std::string note; std::getline(notes, note);) {
                    // In the zeroed states the icon tiles are all zero, which the window shows as
                    // no picture, so these fields cannot be copied.
                    EXPECT_TRUE(note.starts_with("quorvane-state: " + from + ": Pictures > ") ||
                                note.starts_with("quorvane-state: " + from + ": Super Missile ") ||
                                note.starts_with("quorvane-state: " + from + ": Power Bomb "))
                        << note;
                    // The note gives the displayed value and the raw tiles, then says why the
                    // value is not copied.
                    EXPECT_TRUE(
                        note.ends_with(" is not copied: its value no option chosen "
                                       "(unrecognised tiles 00 00 00 00) is none that the "
                                       "window takes"))
                        << note;
                }
                // Notes go to standard error, while standard output still reports the save.
                EXPECT_EQ(run.out, to + ": saved\n");
                // Whether every field is copied or only the named ones, the result equals the
                // window's edit, so the skipped picture fields make no difference here.
                EXPECT_TRUE(ReadFile(to) == edited) << "the same bytes" << Joined(chosen);
                // A copy must not write to its source.
                EXPECT_TRUE(ReadFile(from) == edited) << "the state copied from stays";
            }
        }
    }
}

// A rejected input (an assignment, or JSON text) and the exact message the program must give for
// it.
struct Refusal {
    // Holds the JSON file's text in the JSON refusal test and the NAME=VALUE argument in the other
    // refusal test.
    std::string assignment;
    std::string message;
};

// A JSON file's contents for set --from, plus any extra assignments, with the window actions
// expected to give the same bytes.
struct JsonEdit {
    // Numbers are JSON numbers, check boxes are true or false, and option groups take their
    // caption as a string.
    std::string json;
    // NAME=VALUE given besides, which win over the JSON's.
    std::vector<std::string> assignments;
    // Covers the JSON values and the extra assignments together, with the extra ones winning.
    std::function<void(ControlModel&)> byHand;
};

// clang-format off
const std::vector<JsonEdit> kJsonEdits = {
    {R"({"Missiles": 99})", {}, [](ControlModel& m) { TypeAsUser(m, "txtMissiles", "99"); }},
    {R"({"max missiles": 80, "Energy": 1499})", {},
     [](ControlModel& m) { TypeAsUser(m, "txtMaxMissiles", "80"); TypeAsUser(m, "txtEnergy", "1499"); }},
    // A hexadecimal box's number is the value its digits mean: 0x42.
    {R"({"Timer > Mins": 66})", {}, [](ControlModel& m) { TypeAsUser(m, "txtMinutesLeft", "42"); }},
    {R"({"Timer > Secs": 89})", {}, [](ControlModel& m) { TypeAsUser(m, "txtSecondsLeft", "59"); }},
    {R"({"Moon Walk": true, "Maridia": false})", {}, [](ControlModel& m) { CheckAsUser(m, "chkMoonWalk", true); }},
    {R"({"Weapon On": "Super Missiles"})", {}, [](ControlModel& m) { ClickAsUser(m, "optSuperMissilesOn"); }},
    {R"({"On Map Location": "wrecked ship"})", {}, [](ControlModel& m) { ClickAsUser(m, "optWreckedShipOnMap"); }},
    {R"({"File": "elsewhere.zst", "State": "a ZSNES save state", "Missiles": 12, "Hours": 3,
         "Moon Walk": true, "Unrecognised": {"Energy": "0x07D0"}})", {},
     [](ControlModel& m) {
         // The keys "File", "State" and "Unrecognised", as show --json writes them, are accepted
         // and have no effect. The Energy in "Unrecognised" is not applied, so only Missiles,
         // Hours and Moon Walk change here.
         TypeAsUser(m, "txtMissiles", "12");
         TypeAsUser(m, "txtHours", "3");
         CheckAsUser(m, "chkMoonWalk", true);
     }},
    {R"({"Missiles": 12, "Energy": 7})", {"missiles=99"},
     [](ControlModel& m) { TypeAsUser(m, "txtMissiles", "99"); TypeAsUser(m, "txtEnergy", "7"); }},
};
// clang-format on

TEST_F(StateCommand, SetsFromJsonAsTheWindowDoesInEveryFormat) {
    // The JSON edits, like the plain ones, are checked on all nine formats against the window.
    const std::vector<std::pair<std::string, Bytes>> states = StatesOfEveryFormat();
    ASSERT_EQ(states.size(), 9u);
    // One JSON file, rewritten for each edit.
    const std::string json = folder.File("values.json");
    for (const auto& [name, original] : states) {
        for (const JsonEdit& edit : kJsonEdits) {
            // The trace names the format and the JSON text, since one loop covers every pair.
            SCOPED_TRACE(name + " " + edit.json);
            const std::string path = MakeFile(name, original);
            // The JSON text is written byte for byte as it appears in the table.
            WriteFile(json, Bytes(edit.json.begin(), edit.json.end()));
            // --from goes before the path. Assignments, when the edit has any, follow the path.
            std::vector<std::string> arguments = {"set", "--from", json, path};
            // In the last edit the JSON gives Missiles 12 and Energy 7, and "missiles=99" is
            // added. The hand edit types 99 and 7, so the assignment wins for Missiles while
            // Energy comes from the JSON.
            arguments.insert(arguments.end(), edit.assignments.begin(), edit.assignments.end());
            const Outcome run = Command(arguments);
            EXPECT_EQ(run.status, kSucceeded) << run.err;
            EXPECT_EQ(run.err, "");
            EXPECT_EQ(run.out, path + ": saved\n");
            const Bytes saved = ReadFile(path);
            EXPECT_TRUE(saved != original) << "the edit changes the file";
            // The edit is wrapped with no assignments, because SavedByHand uses only byHand.
            EXPECT_TRUE(saved == SavedByHand(name, original, Edit{{}, edit.byHand}))
                << "the same bytes";
        }
    }
}

TEST_F(StateCommand, RefusesJsonItCannotTakeBeforeAnyFileIsTouched) {
    // clang-format off
    const std::vector<Refusal> refusals = {
        {R"({"Missiles": 99)", "this is no JSON text (as show --json writes)"},
        {"", "this is no JSON text (as show --json writes)"},
        {R"([{"Missiles": 99}])", "this is no JSON object of field names and values (as show --json writes for one state)"},
        {R"({"Misiles": 99})", "no field is named \"Misiles\" (see quorvane-state fields)"},
        {R"({"Missiles": "99"})", "Ammo > Missiles takes a whole number from 0 in JSON, not \"99\""},
        {R"({"Missiles": -1})", "Ammo > Missiles takes a whole number from 0 in JSON, not -1"},
        {R"({"Missiles": 9.5})", "Ammo > Missiles takes a whole number from 0 in JSON, not 9.5"},
        {R"({"Missiles": 1000})", "Ammo > Missiles takes a number from 0 to 999: 1000 is out of range."},
        {R"({"Moon Walk": "on"})", "Others > Moon Walk takes true or false in JSON, not \"on\""},
        {R"({"Moon Walk": 1})", "Others > Moon Walk takes true or false in JSON, not 1"},
        {R"({"Weapon On": null})", "Weapons > Weapon On takes the caption of an option, as a string in JSON, not null"},
        {R"({"Weapon On": "Laser"})", "Weapons > Weapon On takes one of None, Missiles, Super Missiles, Power Bombs, Grapple Beam, X-Ray, not \"Laser\"."},
        {R"({"Weapon On": "\u001B[2J"})", "Weapons > Weapon On takes one of None, Missiles, Super Missiles, Power Bombs, Grapple Beam, X-Ray, not \"\\x1B[2J\"."},
        {"{\"Weapon On\": \"\x1B[2J\"}", "this is no JSON text (as show --json writes)"},
        {R"({"Mis\nsiles": 1})", "no field is named \"Mis\\x0Asiles\" (see quorvane-state fields)"},
    };
    // clang-format on
    const Bytes original = testing::ZsnesStateWith({{kMissiles, 66}});
    // The file every refusal must leave as it is.
    const std::string path = MakeFile("kept.zst", original);
    const std::string json = folder.File("values.json");
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.assignment);
        // The file is rewritten for each refusal, so each JSON text is tried alone.
        WriteFile(json, Bytes(refusal.assignment.begin(), refusal.assignment.end()));
        // Each refusal is tried alone and with a valid assignment added. The valid one must not
        // get the file saved.
        for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
                 {"set", "--from", json, path}, {"set", "--from", json, path, "Energy=5"}}) {
            const Outcome run = Command(arguments);
            // kMisused marks bad input, as opposed to kFailed, which other tests give for files
            // that fail.
            EXPECT_EQ(run.status, kMisused);
            // JSON refusals name the JSON file and not the state, and exactly one line is written.
            EXPECT_EQ(run.err, "quorvane-state: " + json + ": " + refusal.message + "\n");
            EXPECT_EQ(run.out, "");
            // The state is checked after every run, with and without the extra assignment.
            EXPECT_TRUE(ReadFile(path) == original);
        }
    }
    // A missing JSON file is also bad input and is refused before any state is opened.
    const Outcome missing = Command({"set", "--from", folder.File("none.json"), path});
    EXPECT_EQ(missing.status, kMisused);
    // Only part of the message is checked, since the wording after the file name comes from the
    // system's error text.
    EXPECT_NE(missing.err.find("none.json: No such file or directory"), std::string::npos)
        << missing.err;
    EXPECT_TRUE(ReadFile(path) == original);
    // No refusal, including the missing file, made a backup, so every check happens before any
    // state is touched.
    EXPECT_EQ(BackupCount(), 0u);
}

TEST_F(StateCommand, CopiesTheFieldsOfThePanelsNamed) {
    const std::string from = MakeFile(
        "from.zst", testing::ZsnesStateWith({{kMissiles, 66}, {kMaxMissiles, 70}, {kEnergy, 7}}));
    // to has max missiles 70 and energy 3. from has missiles 66, max missiles 70 and energy 7.
    const Bytes original = testing::ZsnesStateWith({{kMaxMissiles, 70}, {kEnergy, 3}});
    const std::string to = MakeFile("to.zst", original);
    const std::string other = MakeFile("other.zst", original);
    // One source and two destinations. "aMMo" matches the Ammo panel without regard to case.
    const Outcome run = Command({"copy", from, to, other, "--panel", "aMMo"});
    EXPECT_EQ(run.status, kSucceeded) << run.err;
    // Files are saved and reported in the order given.
    EXPECT_EQ(run.out, to + ": saved\n" + other + ": saved\n");
    // Both destinations get the Ammo fields, missiles 66 and max missiles 70, while their energy
    // stays 3 because Energy is on the Life panel.
    for (const std::string& path : {to, other}) {
        EXPECT_TRUE(ReadFile(path) ==
                    testing::ZsnesStateWith({{kMissiles, 66}, {kMaxMissiles, 70}, {kEnergy, 3}}))
            << path;
    }
    // One backup for each file saved.
    EXPECT_EQ(BackupCount(), 2u);

    // A panel given as a part of its option stands anywhere, before the files too.
    const std::string third = MakeFile("third.zst", original);
    // With both Ammo and life named, energy 7 is copied as well.
    const Outcome before = Command({"copy", "--panel=Ammo", "--panel=life", from, third});
    EXPECT_EQ(before.status, kSucceeded) << before.err;
    EXPECT_TRUE(ReadFile(third) ==
                testing::ZsnesStateWith({{kMissiles, 66}, {kMaxMissiles, 70}, {kEnergy, 7}}));
}

TEST_F(StateCommand, CopiesNoValueThatTheWindowWouldNotShowAsItIs) {
    // Moon Walk's byte holds neither its value nor 0.
    const std::string from =
        MakeFile("from.zst", testing::ZsnesStateWith({{0x15F7, 0x5A}, {kMissiles, 5}}));
    // The destination's Moon Walk byte is 0x01, which the window shows as on.
    const std::string to = MakeFile("to.zst", testing::ZsnesStateWith({{0x15F7, 0x01}}));
    // --only takes several names, here one field with an unrecognised value and one ordinary
    // field.
    const Outcome run = Command({"copy", from, to, "--only", "Moon Walk", "Missiles"});
    // A skipped field is a note and not a failure, so the copy still succeeds.
    EXPECT_EQ(run.status, kSucceeded) << run.err;
    // The note names the source, the field, its displayed value with the raw byte, and why the
    // value is not copied.
    EXPECT_EQ(run.err,
              "quorvane-state: " + from +
                  ": Others > Moon Walk is not copied: its value off (unrecognised 0x5A) is none "
                  "that the window takes\n");
    EXPECT_EQ(run.out, to + ": saved\n");
    // Missiles arrives while Moon Walk keeps the destination's 0x01.
    EXPECT_TRUE(ReadFile(to) == testing::ZsnesStateWith({{0x15F7, 0x01}, {kMissiles, 5}}));
}

TEST_F(StateCommand, RefusesUnknownPanelsAndNamesToCopyBeforeAnyFileIsTouched) {
    // The source must be valid, so that each refusal comes from the arguments alone.
    const std::string from = MakeFile("from.zst", testing::ZsnesStateWith({{kMissiles, 66}}));
    const Bytes original = testing::ZsnesStateWith({});
    const std::string to = MakeFile("to.zst", original);
    // clang-format off
    const std::vector<std::pair<std::vector<std::string>, std::string>> refusals = {
        {{"copy", from, to, "--panel", "Ammo", "Amo"}, "no panel is named \"Amo\"; the panels are \"Ammo\""},
        {{"copy", from, to, "--only", "Misiles"}, "no field is named \"Misiles\"; the closest is \"Ammo > Missiles\""},
        {{"copy", from, to, "--only", "Missiles", "--panel", "Ammo"}, "copy takes --only or --panel, not both (see quorvane-state --help)"},
        {{"copy", from, to, "--only"}, "copy takes a state to copy from and states to copy to, then --only NAME... or --panel PANEL... (see quorvane-state --help)"},
        {{"copy", from}, "copy takes a state to copy from and states to copy to, then --only NAME... or --panel PANEL... (see quorvane-state --help)"},
        {{"copy", "--fast", from, to}, "no option is named \"--fast\"\nUsage: quorvane-state copy [OPTION...] FROM TO... [--only NAME...|--panel PANEL...]\n"},
    };
    // clang-format on
    for (const auto& [arguments, message] : refusals) {
        // The whole command line is traced, since each case differs in its arguments.
        SCOPED_TRACE(Joined(arguments));
        const Outcome run = Command(arguments);
        EXPECT_EQ(run.status, kMisused);
        // Compared by prefix, because the message for an unknown option carries usage lines after
        // the first line.
        EXPECT_TRUE(run.err.starts_with("quorvane-state: " + message)) << run.err;
        EXPECT_EQ(run.out, "");
        // The destination is checked after every refused command.
        EXPECT_TRUE(ReadFile(to) == original);
    }
    // No refused command made a backup.
    EXPECT_EQ(BackupCount(), 0u);
}

TEST_F(StateCommand, ADryRunPrintsWhatWouldChangeAndWritesNothing) {
    // a has missiles 5 and Moon Walk's byte at 0x5A. b has missiles 66.
    const Bytes original = testing::ZsnesStateWith({{kMissiles, 5}, {0x15F7, 0x5A}});
    const std::string a = MakeFile("a.zst", original);
    const std::string b = MakeFile("b.zst", testing::ZsnesStateWith({{kMissiles, 66}}));
    const std::string json = folder.File("values.json");
    const std::string text = R"({"Energy": 7, "Moon Walk": true})";
    // The JSON asks for energy 7 and Moon Walk on for both files.
    WriteFile(json, Bytes(text.begin(), text.end()));

    // -- ends the file list so that Missiles=66 is read as an assignment. The JSON and the
    // assignment apply together.
    const Outcome set = Command({"set", "--dry-run", "--from", json, a, b, "--", "Missiles=66"});
    EXPECT_EQ(set.status, kSucceeded) << set.err;
    EXPECT_EQ(set.err, "");
    // Changes are listed in field order, Ammo then Life then Others, and not in the order they
    // were given. b omits Missiles because it already holds 66.
    EXPECT_EQ(set.out, a + ":\n  Ammo > Missiles: 5 -> 66\n  Life > Energy: 0 -> 7\n" +
                           "  Others > Moon Walk: off (unrecognised 0x5A) -> on\n" + b +
                           ":\n  Life > Energy: 0 -> 7\n  Others > Moon Walk: off -> on\n");

    // A set where no field would change prints a line saying so.
    const Outcome same = Command({"set", "--dry-run", b, "Missiles=66"});
    EXPECT_EQ(same.status, kSucceeded) << same.err;
    EXPECT_EQ(same.out, b + ": nothing would change\n");

    // A copy from b to a with no names. Only Missiles is listed, even though a's Moon Walk byte is
    // 0x5A and b's is 0, because both show as off.
    const Outcome copy = Command({"copy", "--dry-run", b, a});
    EXPECT_EQ(copy.status, kSucceeded) << copy.err;
    EXPECT_EQ(copy.out, a + ":\n  Ammo > Missiles: 5 -> 66\n");

    // After three dry runs neither file has changed.
    EXPECT_TRUE(ReadFile(a) == original);
    EXPECT_TRUE(ReadFile(b) == testing::ZsnesStateWith({{kMissiles, 66}}));
    EXPECT_EQ(BackupCount(), 0u);
    // The backup folder is not even created.
    EXPECT_FALSE(std::filesystem::exists(backups));
}

TEST_F(StateCommand, SavesSeveralFilesAndKeepsABackupOfEach) {
    // a is all zeros, and b starts with missiles 5.
    const std::string a = MakeFile("a.zst", testing::ZsnesStateWith({}));
    const std::string b = MakeFile("b.zst", testing::ZsnesStateWith({{kMissiles, 5}}));
    // -- separates the files from the assignments, and both assignments apply to each file.
    const Outcome run = Command({"set", a, b, "--", "Missiles=66", "Max Missiles=80"});
    EXPECT_EQ(run.status, kSucceeded) << run.err;
    EXPECT_EQ(run.out, a + ": saved\n" + b + ": saved\n");
    for (const std::string& path : {a, b}) {
        // Both files end with identical bytes, whatever they held before.
        const Bytes saved = ReadFile(path);
        EXPECT_TRUE(saved == testing::ZsnesStateWith({{kMissiles, 66}, {kMaxMissiles, 80}}))
            << path;
    }
    // One backup per saved file.
    EXPECT_EQ(BackupCount(), 2u);
}

TEST_F(StateCommand, SetsThatChangeNothingKeepTheOriginalsBackupAlone) {
    // Missiles 5, so only the first of the runs below changes the file.
    const Bytes original = testing::ZsnesStateWith({{kMissiles, 5}});
    const std::string path = MakeFile("kept.zst", original);
    // The first run changes 5 to 99. The ten after it find 99 already there and still succeed.
    for (int run = 0; run < 11; ++run) {
        const Outcome set = Command({"set", path, "Missiles=99"});
        EXPECT_EQ(set.status, kSucceeded) << set.err;
    }
    EXPECT_TRUE(ReadFile(path) == testing::ZsnesStateWith({{kMissiles, 99}}));
    const auto byFile = BackupsByFile();
    // Exactly one folder, because only one file was ever saved.
    ASSERT_EQ(byFile.size(), 1u);
    const std::vector<std::string>& kept = byFile.begin()->second;
    // Runs that change nothing add no backups.
    ASSERT_EQ(kept.size(), 1u) << "the only backup";
    // The single backup holds the bytes from before the first change.
    EXPECT_TRUE(ReadFile(kept.front()) == original) << "of the file before its first change";
}

TEST_F(StateCommand, ASetThatFailsKeepsNoBackup) {
    const Bytes original = testing::ZsnesStateWith({{kMissiles, 5}});
    // The file the unprivileged run is expected to fail to save.
    const std::string path = MakeFile("read-only.zst", original);
    // A file that the user may read and not write, in folders the user may use.
    std::filesystem::permissions(folder.Path(), std::filesystem::perms::all);
    // Read bits only, so no one except a privileged process can write the file.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    // Run as an unprivileged user, because a privileged process on POSIX may write the file
    // despite its bits. The lambda reports whether the save failed in the expected way.
    const bool failed = testing::AsUnprivileged([&] {
        const Outcome set = Command({"set", path, "Missiles=99"});
        // kFailed, with the system's reason in the message, means the write itself was refused.
        return set.status == kFailed && set.err.find("Permission denied") != std::string::npos;
    });
    EXPECT_TRUE(failed) << "the save fails";
    // The failed save left the file as it was.
    EXPECT_TRUE(ReadFile(path) == original);
    // A backup made for a save that then failed is not kept.
    EXPECT_EQ(BackupCount(), 0u);
}

TEST_F(StateCommand, StatesOfOneNameInTwoFoldersKeepTenBackupsEachThatNameTheirFile) {
    // The two state files, in the order they were made.
    std::vector<std::string> paths;
    // For each file by canonical path, its contents before each run, in run order.
    std::map<std::string, std::vector<Bytes>> opened;
    // Two folders with spaces in their names, each holding a state called Game.state.
    for (const char* core : {"core one", "core two"}) {
        std::filesystem::create_directory(folder.File(core));
        // Patterned RAM, so the states do not depend on zeros.
        Bytes ram = testing::PatternedBytes(testing::kRamSize);
        // Byte 0x100 becomes 0 for the first file and 1 for the second, so the two files' bytes
        // differ.
        ram[0x100] = static_cast<uint8_t>(paths.size());
        // Both files have the same name, so their backups can only be kept apart by folder.
        paths.push_back(
            MakeFile(std::string(core) + "/Game.state",
                     testing::Rzip(testing::RastateAround(testing::FreezeFile(ram)), 0x20000)));
    }
    // Eleven runs per file. Each run sets a missiles value different from the last, so every run
    // saves and makes a backup.
    for (int run = 1; run <= 11; ++run) {
        for (const std::string& path : paths) {
            // Keyed by canonical path, because the note in each backup folder is compared against
            // these keys.
            opened[std::filesystem::canonical(path).string()].push_back(ReadFile(path));
            const Outcome set = Command({"set", path, "Missiles=" + std::to_string(run)});
            EXPECT_EQ(set.status, kSucceeded) << set.err;
        }
    }
    const auto byFile = BackupsByFile();
    // One folder per file, not one per name.
    ASSERT_EQ(byFile.size(), 2u) << "a folder of each file's own";
    std::set<std::string> noted;
    for (const auto& [own, kept] : byFile) {
        // The folder's name begins with the file's name and a dash.
        EXPECT_TRUE(std::filesystem::path(own).filename().string().starts_with("Game.state-"))
            << own;
        // The note names the file its folder backs up.
        const Bytes note = ReadFile(own + "/Original file.txt");
        // The note's last byte, a line end, is dropped unless the note is empty.
        const std::string file(note.begin(), note.end() - (note.empty() ? 0 : 1));
        noted.insert(file);
        // The note must name one of the two files exactly as opened.
        ASSERT_TRUE(opened.contains(file)) << file;
        // Eleven saves, capped at kKeptBackups.
        ASSERT_EQ(kept.size(), kKeptBackups) << own;
        for (size_t i = 0; i < kept.size(); ++i) {
            // Eleven runs give eleven contents from before each save. The i + 1 offset expects the
            // kept backups to be the latest ones, with the first, the untouched original, the one
            // let go.
            EXPECT_TRUE(ReadFile(kept[i]) == opened[file][i + 1]) << kept[i];
        }
    }
    // Two different names, so neither note names the other folder's file.
    EXPECT_EQ(noted.size(), 2u) << "each note names its own file";
}

TEST_F(StateCommand, ShowsEveryFieldUnderTheWindowsLabelsPanelByPanel) {
    // Energy is stored low byte first, so 0x23 then 0x01 gives 0x0123, which is 291.
    const std::string path =
        MakeFile("shown.zst",
                 testing::ZsnesStateWith({{kMissiles, 66}, {kEnergy, 0x23}, {kEnergy + 1, 0x01}}));
    // Human-readable output, not JSON.
    const Outcome run = Command({"show", path});
    // A state that reads well shows with status kSucceeded.
    EXPECT_EQ(run.status, kSucceeded);
    // Everything up to the Life panel must match exactly: the header lines, a blank line, then
    // [Ammo] with its six fields in order.
    EXPECT_EQ(
        run.out.substr(0, run.out.find("[Life]")),
        "File: " + path +
            "\nState: a ZSNES save state\nPicture: none\n\n[Ammo]\nAmmo > Missiles: 66\nAmmo > Max "
            "Missiles: 0\n"
            "Ammo > Super Missiles: 0\n"
            "Ammo > Max Super Missiles: 0\nAmmo > Power Bombs: 0\nAmmo > Max Power Bombs: 0\n\n");
    // Energy shows as a decimal number.
    EXPECT_NE(run.out.find("\n[Life]\nLife > Energy: 291\n"), std::string::npos);
    // A check box shows as on or off.
    EXPECT_NE(run.out.find("\n[Cannon]\nBeams Have > Charge: off\n"), std::string::npos);
    // An option group shows the caption of its option.
    EXPECT_NE(run.out.find("\nWeapons > Weapon On: None\n"), std::string::npos);
}

// The program's list of fields, each by one rule: the heading it stands under (or
// its panel's tab where the panel has no heading) and its label, the label beside a
// box, a check box's caption, an option group's heading.
constexpr std::string_view kFields = R"(Ammo > Missiles: a number from 0 to 999
Ammo > Max Missiles: a number from 0 to 999
Ammo > Super Missiles: a number from 0 to 99
Ammo > Max Super Missiles: a number from 0 to 99
Ammo > Power Bombs: a number from 0 to 99
Ammo > Max Power Bombs: a number from 0 to 99
Life > Energy: a number from 0 to 1499
Life > Max Energy: a number from 0 to 1499
Life > Reserve Tank: a number from 0 to 400
Life > Max Reserve Tank: a number from 0 to 400
Weapons Have > Grapple: on or off
Weapons Have > X-Ray: on or off
Weapons > Weapon On: one of None, Missiles, Super Missiles, Power Bombs, Grapple Beam, X-Ray
Timer > Mins: a number from 0 to 99, its digits read as hexadecimal
Timer > Secs: a number from 0 to 99, its digits read as hexadecimal
Timer > Milli Secs: a number from 0 to 99, its digits read as hexadecimal
Time Played > Hours: a number from 0 to 99
Time Played > Mins: a number from 0 to 59
Time Played > Secs: a number from 0 to 59
Time Played > Milli Secs: a number from 0 to 59
See Whole Maps in Blue > Crateria: on or off
See Whole Maps in Blue > Brinstar: on or off
See Whole Maps in Blue > Norfair: on or off
See Whole Maps in Blue > Wrecked Ship: on or off
See Whole Maps in Blue > Maridia: on or off
See Current Map in Yellow > See Current Map in Yellow: on or off
Maps Cont. > On Map Location: one of Crateria, Brinstar, Norfair, Wrecked Ship, Maridia, Tourain
On Map Location > Right (X): a number from 0 to 255
On Map Location > Down (Y): a number from 0 to 255
Others > Reserve Tank On: on or off
Others > Weapon Off When Through Doors: on or off
Others > Moon Walk: on or off
Beams Have > Charge: on or off
Beams Have > Ice: on or off
Beams Have > Wave: on or off
Beams Have > Spazer: on or off
Beams Have > Plasma: on or off
Beams On > Charge: on or off
Beams On > Ice: on or off
Beams On > Wave: on or off
Beams On > Spazer: on or off
Beams On > Plasma: on or off
Hyper Beam > Hyper: on or off
Accessories Have > Varia Suit: on or off
Accessories Have > Gravity Suit: on or off
Accessories Have > Morphing Ball: on or off
Accessories Have > Bomb: on or off
Accessories Have > Spring Ball: on or off
Accessories Have > Screw Attack: on or off
Accessories Have > High-Jump Boots: on or off
Accessories Have > Space Jump: on or off
Accessories Have > Speed Booster: on or off
Accessories On > Varia Suit: on or off
Accessories On > Gravity Suit: on or off
Accessories On > Morphing Ball: on or off
Accessories On > Bomb: on or off
Accessories On > Spring Ball: on or off
Accessories On > Screw Attack: on or off
Accessories On > High-Jump Boots: on or off
Accessories On > Space Jump: on or off
Accessories On > Speed Booster: on or off
Crateria > Killed Chozo Statue 1: on or off
Brinstar > Killed Spore Boss: on or off
Brinstar > Killed Kraid/Destroy Green Gem: on or off
Norfair > Killed Crocmire: on or off
Norfair > Killed Chozo Statue 2: on or off
Norfair > Killed Ridley/Destroy Red Gem: on or off
Mardia > Killed Botwoon: on or off
Mardia > Killed Draygon/Destroy Blue Gem: on or off
Wrecked Ship > Killed Phantoom/Destroy Yellow Gem: on or off
Tourain > Killed Mother Brain: on or off
Missiles > Show: on or off
Missiles > Show On: on or off
Pictures > Super Missile: one of None, Super Missile, Power Bomb, Grapple, X-Ray
Super Missile > Show On: on or off
Pictures > Power Bomb: one of None, Super Missile, Power Bomb, Grapple, X-Ray
Power Bomb > Show On: on or off
Pictures > Grapple: one of None, Super Missile, Power Bomb, Grapple, X-Ray
Grapple > Show On: on or off
Pictures > X-Ray: one of None, Super Missile, Power Bomb, Grapple, X-Ray
X-Ray > Show On: on or off
)";

// The fields command prints the list exactly, so the list also fixes the order used by show
// --json.
TEST_F(StateCommand, ListsEveryFieldWithWhatItTakes) {
    // Takes no further arguments. "fields x" is refused in the wrong-command-line test.
    const Outcome run = Command({"fields"});
    EXPECT_EQ(run.status, kSucceeded);
    // Names and what each takes are compared in full, so any change of label or range shows up
    // here.
    EXPECT_EQ(run.out, kFields);
}

TEST_F(StateCommand, ShowsTheSameAsOneTypedJsonObject) {
    // A name with a quote, a backslash, a tab, a stray 0xFF byte and a UTF-8 é, which tests how
    // the File key is written.
    const std::string path =
        MakeFile("a \"quoted\" \\ name\t\xFF caf\xC3\xA9.zst",
                 testing::ZsnesStateWith(
                     {{kMissiles, 66}, {kEnergy, 0x23}, {kEnergy + 1, 1}, {0x155A, 0x1A}}));
    // JSON output. It must parse even though the name holds a byte that is not UTF-8.
    const Outcome run = Command({"show", "--json", path});
    EXPECT_EQ(run.status, kSucceeded);
    // nlohmann throws on text that is not JSON, so a stray raw byte in the output would fail the
    // test here.
    const nlohmann::ordered_json object = nlohmann::ordered_json::parse(run.out);
    ASSERT_TRUE(object.is_object());
    std::vector<std::string> names;
    // Field names are taken from the list before ": ", in the order fields prints them.
    std::istringstream fields{std::string(kFields)};
    for (std::string line; std::getline(fields, line);) {
        names.push_back(line.substr(0, line.find(": ")));
    }
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) {
        keys.push_back(key);
    }
    // Four keys besides the fields: File, State, Picture and Unrecognised.
    ASSERT_EQ(keys.size(), names.size() + 4);
    EXPECT_EQ(keys.front(), "File");
    // The expected string written out: the backslash is doubled, the tab becomes \x09 and the 0xFF
    // becomes \xFF, while é stays as it is.
    EXPECT_EQ(object["File"], folder.File("a \"quoted\" \\\\ name\\x09\\xFF caf\xC3\xA9.zst"))
        << "the name as shown: its backslash, its tab and its stray byte written out";
    EXPECT_EQ(keys[1], "State");
    EXPECT_EQ(object["State"], "a ZSNES save state");
    EXPECT_EQ(keys[2], "Picture");
    // Picture is an object, with "found" set to "none" for this state.
    EXPECT_EQ(object["Picture"], nlohmann::ordered_json::parse(R"({"found": "none"})"));
    // The keys between Picture and Unrecognised follow the field list one for one.
    for (size_t i = 3; i < keys.size() - 1; ++i) {
        EXPECT_EQ(keys[i], names[i - 3]);
    }
    // Zeros are no picture of the status bar's.
    EXPECT_EQ(keys.back(), "Unrecognised");
    // 0x155A holds 0x1A, which is not a pair of decimal digits, so Timer > Mins is marked. The
    // zeroed icon tiles mark all four picture fields.
    EXPECT_EQ(object["Unrecognised"], nlohmann::ordered_json::parse(R"({
        "Timer > Mins": "0x1A",
        "Pictures > Super Missile": "tiles 00 00 00 00", "Pictures > Power Bomb": "tiles 00 00 00 00",
        "Pictures > Grapple": "tiles 00 00 00 00", "Pictures > X-Ray": "tiles 00 00 00 00"})"));
    EXPECT_EQ(object["Ammo > Missiles"], 66);
    EXPECT_EQ(object["Life > Energy"], 291);
    // 0x1A is 26, so the number is kept while the raw byte is also marked.
    EXPECT_EQ(object["Timer > Mins"], 26) << "the box shows 1A";
    EXPECT_EQ(object["Beams Have > Charge"], false);
    EXPECT_EQ(object["Weapons > Weapon On"], "None");
    // A group with no option chosen gives null.
    EXPECT_TRUE(object["Pictures > Super Missile"].is_null()) << "no option chosen";
}

// A ZSNES state of zeros whose status-bar icons show no picture, as the game draws
// them: tile 0F with attributes 2C in each of their four entries.
Bytes StateWithBlankIcons(std::map<uint32_t, uint8_t> bytes) {
    // The offsets to give bytes, merged with the icon bytes before the state is built.
    std::map<uint32_t, uint8_t> all;
    // Eight runs, two per icon, each holding two entries two bytes apart. That gives sixteen
    // entries, four per icon.
    for (uint32_t run : {0xD237u, 0xD277u, 0xD23Du, 0xD27Du, 0xD243u, 0xD283u, 0xD249u, 0xD289u}) {
        // Each entry is a tile byte followed by its attribute byte.
        for (uint32_t entry : {run, run + 2}) {
            all[entry] = 0x0F;
            all[entry + 1] = 0x2C;
        }
    }
    // Applied after the blank icons, so a case can replace an icon's tiles.
    for (const auto& [offset, value] : bytes) {
        all[offset] = value;
    }
    // All other bytes stay zero.
    return testing::ZsnesStateWith(all);
}

struct Marked {
    // Offsets and the values written there over the blank-icon state.
    std::map<uint32_t, uint8_t> bytes;
    // The exact line show must print for the first marked field.
    std::string line;
    // The member of "Unrecognised" in --json; empty where the value is recognised.
    std::string raw;
    // Fields after the first that the same byte leaves unrecognised, in the
    // program's order.
    std::vector<std::string> alsoMarked = {};
};

// Each case writes a few bytes and checks the line show prints, then --json's Unrecognised object.
// For example, energy bytes D0 07 give 0x07D0, which is 2000, shown as 1499 and marked, while DB
// 05, which is 1499, is not marked. Missiles bytes FB FF show as -5.
TEST_F(StateCommand, MarksValuesThatNoBoxStandsFor) {
    // clang-format off
    const std::vector<Marked> cases = {
        {{{0x15F7, 0x5A}}, "Others > Moon Walk: off (unrecognised 0x5A)", "0x5A"},
        {{{0x15BB, 0x11}}, "Beams Have > Wave: off (unrecognised 0x11)", "0x11",
         {"Beams Have > Ice", "Beams Have > Spazer", "Beams Have > Plasma"}},
        {{{0x15BB, 0x03}}, "Beams Have > Wave: on", ""},
        {{{0x15B9, 0x10}}, "Beams On > Wave: off (unrecognised 0x10)", "0x10",
         {"Beams On > Ice", "Beams On > Spazer", "Beams On > Plasma"}},
        {{{0x15B8, 0x04}}, "Accessories Have > Bomb: off (unrecognised 0x04)", "0x04",
         {"Accessories Have > Space Jump", "Accessories Have > High-Jump Boots", "Accessories Have > Speed Booster"}},
        {{{0x15B6, 0xC0}}, "Weapons Have > X-Ray: on", ""},
        // Grapple and X-Ray stand for their bits of the equipped byte alone.
        {{{0x15B8, 0xC0}, {0x15B6, 0x40}}, "Weapons Have > X-Ray: off", ""},
        {{{0x15B8, 0xC0}, {0x15B6, 0x04}}, "Weapons Have > X-Ray: on (unrecognised 0x04)", "0x04",
         {"Weapons Have > Grapple", "Accessories On > High-Jump Boots", "Accessories On > Space Jump",
          "Accessories On > Bomb", "Accessories On > Speed Booster"}},
        {{{0xE43C, 0x05}}, "Brinstar > Killed Spore Boss: off (unrecognised 0x05)", "0x05",
         {"Brinstar > Killed Kraid/Destroy Green Gem"}},
        {{{0x15F7, 0x01}}, "Others > Moon Walk: on", ""},
        {{{0xE51D, 0x01}}, "See Whole Maps in Blue > Norfair: off (unrecognised 0x01)", "0x01"},
        {{{0xE51D, 0xFF}}, "See Whole Maps in Blue > Norfair: on", ""},
        {{{0x15D3, 0x02}}, "Others > Reserve Tank On: off (unrecognised 0x02)", "0x02"},
        {{{0x168A, 0x01}}, "Hyper Beam > Hyper: off (unrecognised 0x01)", "0x01"},
        {{{0x168A, 60}}, "Hyper Beam > Hyper: on", ""},
        {{{0x15BC, 0x11}}, "Beams Have > Charge: off (unrecognised 0x11)", "0x11"},
        {{{0x15BA, 16}}, "Beams On > Charge: on", ""},
        {{{0xE440, 0x01}}, "Tourain > Killed Mother Brain: off (unrecognised 0x01)", "0x01"},
        {{{0xE43E, 0x01}}, "Wrecked Ship > Killed Phantoom/Destroy Yellow Gem: on", ""},
        {{{0x15E5, 0x09}}, "Weapons > Weapon On: None (unrecognised 0x09)", "0x09"},
        {{{0x15E5, 0x05}}, "Weapons > Weapon On: X-Ray", ""},
        {{{0x13B2, 0x06}}, "Maps Cont. > On Map Location: no option chosen (unrecognised 0x06)", "0x06"},
        {{{0x13B2, 0x05}}, "Maps Cont. > On Map Location: Tourain", ""},
        {{{0x15D5, 0xD0}, {0x15D6, 0x07}}, "Life > Energy: 1499 (unrecognised 0x07D0)", "0x07D0"},
        {{{0x15D5, 0xDB}, {0x15D6, 0x05}}, "Life > Energy: 1499", ""},
        {{{0x15D9, 0xFB}, {0x15DA, 0xFF}}, "Ammo > Missiles: -5 (unrecognised 0xFFFB)", "0xFFFB"},
        {{{0x15F1, 60}}, "Time Played > Mins: 59 (unrecognised 0x3C)", "0x3C"},
        {{{0x155A, 0x5A}}, "Timer > Mins: 5A (unrecognised 0x5A)", "0x5A"},
        {{{0x155A, 0x42}}, "Timer > Mins: 42", ""},
        {{{0xD237, 0x11}, {0xD239, 0x22}, {0xD277, 0x33}, {0xD279, 0x44}},
         "Pictures > Super Missile: no option chosen (unrecognised tiles 11 22 33 44)", "tiles 11 22 33 44"},
        {{{0xD249, 0x3A}, {0xD24B, 0x3A}, {0xD289, 0x3B}, {0xD28B, 0x3B}}, "Pictures > X-Ray: X-Ray", ""},
    };
    // clang-format on
    for (const Marked& marked : cases) {
        // The expected line names the case in any failure.
        SCOPED_TRACE(marked.line);
        // One file name, rewritten for each case.
        const std::string path = MakeFile("marked.zst", StateWithBlankIcons(marked.bytes));
        const Outcome shown = Command({"show", path});
        EXPECT_EQ(shown.status, kSucceeded) << shown.err;
        // Matched with a line end on both sides, so the whole line must agree.
        EXPECT_NE(shown.out.find("\n" + marked.line + "\n"), std::string::npos) << shown.out;
        // "unrecognised" appears exactly when the case expects a raw value. Blank icons keep the
        // pictures from being marked.
        EXPECT_EQ(shown.out.find("unrecognised") == std::string::npos, marked.raw.empty())
            << "only the one field is marked";

        // The same file as JSON, for the Unrecognised object.
        const Outcome json = Command({"show", "--json", path});
        const auto object = nlohmann::ordered_json::parse(json.out);
        // Unrecognised is present even when it is empty.
        ASSERT_TRUE(object.contains("Unrecognised"));
        std::vector<std::pair<std::string, std::string>> expected;
        // The first field's name is the line's text before ": ".
        if (!marked.raw.empty()) {
            expected.emplace_back(marked.line.substr(0, marked.line.find(": ")), marked.raw);
        }
        // Fields sharing the marked byte carry the same raw value.
        for (const std::string& name : marked.alsoMarked) {
            expected.emplace_back(name, marked.raw);
            // Each such field has its own line in the human output.
            const size_t line = shown.out.find("\n" + name + ": ");
            ASSERT_NE(line, std::string::npos) << name;
            // The line runs from the character after the line end up to the next line end.
            const std::string text =
                shown.out.substr(line + 1, shown.out.find('\n', line + 1) - line - 1);
            // The human line ends with the same raw value as the JSON.
            EXPECT_TRUE(text.ends_with(" (unrecognised " + marked.raw + ")")) << text;
        }
        std::vector<std::pair<std::string, std::string>> unrecognised;
        // Raw values are strings such as "0x5A" or "tiles 11 22 33 44".
        for (const auto& [name, bytes] : object["Unrecognised"].items()) {
            unrecognised.emplace_back(name, bytes.get<std::string>());
        }
        // Both lists are sorted, so the order inside Unrecognised is not checked.
        std::sort(unrecognised.begin(), unrecognised.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(unrecognised, expected);
    }

    // Two states that the window shows alike differ in their bytes.
    const std::string plain = MakeFile("plain.zst", StateWithBlankIcons({}));
    const std::string odd = MakeFile("odd.zst", StateWithBlankIcons({{0x15F7, 0x5A}}));
    // diff compares fields as shown, raw values included.
    const Outcome differ = Command({"diff", plain, odd});
    // kFailed when the states differ, kSucceeded when they do not.
    EXPECT_EQ(differ.status, kFailed);
    // Header lines with the two paths, then the field with both values, left then right, separated
    // by " | ".
    EXPECT_EQ(differ.out, "--- " + plain + "\n+++ " + odd +
                              "\nOthers > Moon Walk: off | off (unrecognised 0x5A)\n");
}

TEST_F(StateCommand, DiffNamesTheFieldsThatDifferWithBothValues) {
    // Missiles 66, with everything else zero.
    const std::string a = MakeFile("a.zst", testing::ZsnesStateWith({{kMissiles, 66}}));
    // Missiles 99 and energy 7.
    const std::string b =
        MakeFile("b.zst", testing::ZsnesStateWith({{kMissiles, 99}, {kEnergy, 7}}));
    // Only fields that differ are listed, in field order.
    const Outcome differ = Command({"diff", a, b});
    EXPECT_EQ(differ.status, kFailed);
    EXPECT_EQ(differ.out,
              "--- " + a + "\n+++ " + b + "\nAmmo > Missiles: 66 | 99\nLife > Energy: 0 | 7\n");
    // A file compared with itself.
    const Outcome same = Command({"diff", a, a});
    // No difference gives kSucceeded and no output.
    EXPECT_EQ(same.status, kSucceeded);
    EXPECT_EQ(same.out, "");
    // A state that cannot be read is trouble, not a difference.
    const std::string unreadable = MakeFile("c.zst", Bytes(100, 0x5A));
    const Outcome trouble = Command({"diff", a, unreadable});
    // kMisused, not kFailed, so the status keeps "cannot read" apart from "differ".
    EXPECT_EQ(trouble.status, kMisused);
    EXPECT_EQ(trouble.out, "");
    EXPECT_NE(trouble.err.find("c.zst: The file couldn't be opened."), std::string::npos)
        << trouble.err;
}

TEST_F(StateCommand, RefusesWhatTheWindowWouldNotTakeAndChangesNoFile) {
    // clang-format off
    const std::vector<Refusal> refusals = {
        {"Misiles=5", "no field is named \"Misiles\"; the closest is \"Ammo > Missiles\""},
        {"Beams/Charge=on", "no field is named \"Beams/Charge\"; the closest are \"Beams Have > Charge\", \"Beams On > Charge\""},
        {"Energy=1500", "Life > Energy takes a number from 0 to 1499: 1500 is out of range."},
        {"Missiles=1000", "Ammo > Missiles takes a number from 0 to 999: 1000 is out of range."},
        {"Time Played > Mins=60", "Time Played > Mins takes a number from 0 to 59: 60 is out of range."},
        {"Missiles=00001000", "Ammo > Missiles takes a number from 0 to 999: 00001000 is out of range."},
        {"Missiles=ten", "Ammo > Missiles takes a number from 0 to 999, not \"ten\"."},
        {"Missiles=\x1B[2J", "Ammo > Missiles takes a number from 0 to 999, not \"\\x1B[2J\"."},
        {"Mis\nsiles=5", "no field is named \"Mis\\x0Asiles\"; the closest is \"Ammo > Missiles\""},
        {"Missiles=-1", "Ammo > Missiles takes a number from 0 to 999, not \"-1\"."},
        {"Missiles=", "Ammo > Missiles takes a number from 0 to 999, not \"\"."},
        {"Beams On > Charge=maybe", "Beams On > Charge takes on or off, not \"maybe\"."},
        {"Beams On > Charge=y", "Beams On > Charge takes on or off, not \"y\"."},
        {"Weapon On=Laser", "Weapons > Weapon On takes one of None, Missiles, Super Missiles, Power Bombs, Grapple Beam, X-Ray, not \"Laser\"."},
        {"Missiles", "\"Missiles\" is no NAME=VALUE"},
    };
    // clang-format on
    const Bytes original = testing::ZsnesStateWith({{kMissiles, 66}});
    // The file every refusal must leave as it is.
    const std::string path = MakeFile("kept.zst", original);
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.assignment);
        // A valid "Energy=5" comes first, so a later bad assignment must stop the save entirely.
        const Outcome run = Command({"set", path, "Energy=5", refusal.assignment});
        EXPECT_EQ(run.status, kMisused);
        // No path in the message: assignments are checked once, before any file is read. Note that
        // "-1" is refused as not a number, while "00001000" is out of range and shown as typed.
        EXPECT_EQ(run.err, "quorvane-state: " + refusal.message + "\n");
        EXPECT_EQ(run.out, "");
        // Missiles stays 66 and Energy was not set.
        EXPECT_TRUE(ReadFile(path) == original);
    }
    // No refusal made a backup.
    EXPECT_EQ(BackupCount(), 0u);
}

TEST_F(StateCommand, ReportsEachFileThatFailsAndSavesTheOthers) {
    // A good state among the bad ones, to show it still gets saved.
    const std::string good = MakeFile("good.zst", testing::ZsnesStateWith({}));
    // Bytes the program takes as gzip, as its message below shows, but which do not decompress.
    const Bytes damaged = {0x1F, 0x8B, 0x08, 0x00, 'n', 'o', 't', ' ', 'g', 'z', 'i', 'p'};
    // The damaged file, which must come through the run unchanged.
    const std::string bad = MakeFile("damaged.000", damaged);
    // A path that does not exist.
    const std::string missing = folder.File("missing.zst");
    // The good file sits between the two bad ones, so one failure does not stop the files after
    // it.
    const Outcome run = Command({"set", bad, good, missing, "--", "Missiles=7"});
    // One failed file makes the whole run kFailed.
    EXPECT_EQ(run.status, kFailed);
    // Only the good file is reported on standard output.
    EXPECT_EQ(run.out, good + ": saved\n");
    // Each failure gets its own line, naming the file and the reason.
    EXPECT_NE(run.err.find("quorvane-state: " + bad +
                           ": The file couldn't be opened. This gzip-compressed file is damaged or "
                           "incomplete.\n"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("quorvane-state: " + missing + ": The file couldn't be opened."),
              std::string::npos)
        << run.err;
    // The damaged file is left as it was.
    EXPECT_TRUE(ReadFile(bad) == damaged);
    // A missing file is not created.
    EXPECT_FALSE(std::filesystem::exists(missing));
    // The good file has the new value.
    EXPECT_TRUE(ReadFile(good) == testing::ZsnesStateWith({{kMissiles, 7}}));

    // show fails on the damaged file, printing nothing to standard output.
    const Outcome shown = Command({"show", bad});
    EXPECT_EQ(shown.status, kFailed);
    EXPECT_EQ(shown.out, "");
}

// A text of a bare Snes9x 2005 state's size under a name RetroArch gives states is
// no state: nothing is written into it. A state that holds the core's layout is
// shown with what told it.
TEST_F(StateCommand, WritesNothingIntoAFileThatOnlyHasAStatesSizeAndSaysWhatToldAState) {
    // Built to exactly the named size.
    Bytes text;
    while (text.size() < 562192) {
        // Repeats the 12-character line, choosing each character by size modulo 12.
        text.push_back(static_cast<uint8_t>("Missiles=99\n"[text.size() % 12]));
    }
    // A .state name, as states get under that naming.
    const std::string notes = MakeFile("notes.state", text);
    // The set is refused because the file is not taken as a state.
    const Outcome run = Command({"set", notes, "--", "Missiles=99"});
    EXPECT_EQ(run.status, kFailed);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("quorvane-state: " + notes + ": The file couldn't be opened."),
              std::string::npos)
        << run.err;
    // Nothing was written into the text.
    EXPECT_TRUE(ReadFile(notes) == text);

    // A state laid out as the core writes it, under a numbered .state name.
    const std::string state = MakeFile(
        "quest.state1", testing::Snes9x2005ArmState(testing::PatternedBytes(testing::kRamSize)));
    const Outcome shown = Command({"show", state});
    EXPECT_EQ(shown.status, 0) << shown.err;
    // The State line says what made the file count as a state: its size, its name and its layout.
    EXPECT_NE(shown.out.find("State: a Snes9x 2005 core state, recognised by its size, its name "
                             "and its layout\n"),
              std::string::npos)
        << shown.out;
}

TEST_F(StateCommand, LeavesAFileAsItWasWhereTheWindowTakesNoInput) {
    const Bytes original = testing::ZsnesStateWith({});
    // All zeros, so Pictures > Super Missile holds no option.
    const std::string path = MakeFile("rules.zst", original);
    // "Super Missile=None" sets the picture to None. The next assignment then asks for a box the
    // window takes no input in.
    const Outcome run =
        Command({"set", path, "Missiles=9", "Super Missile=None", "Super Missile > Show On=on"});
    // Refused per file, with the path in the message and status kFailed. Missiles=9 is not applied
    // either.
    EXPECT_EQ(run.status, kFailed);
    EXPECT_EQ(run.err, "quorvane-state: " + path +
                           ": Super Missile > Show On cannot be changed now: the window takes no "
                           "input there.\nquorvane-state: " +
                           path + ": not saved\n");
    // The file is unchanged.
    EXPECT_TRUE(ReadFile(path) == original);
}

TEST_F(StateCommand, SavesNothingWithoutABackupUnlessAllowed) {
    // A plain file named "data" takes the place of the backup folder's first folder, so the folder
    // cannot be made.
    WriteFile(folder.File("data"), Bytes{'x'});
    const Bytes original = testing::ZsnesStateWith({});
    const std::string path = MakeFile("unkept.zst", original);
    // With no backup possible, the save is refused by default.
    const Outcome refused = Command({"set", path, "Missiles=9"});
    EXPECT_EQ(refused.status, kFailed);
    // The message ends with the question and the answer "No", and nothing is saved.
    EXPECT_EQ(refused.err, "quorvane-state: " + path +
                               ": unkept.zst could not be backed up before it is saved over. There "
                               "is no folder for backups. Save your changes without a backup? No: "
                               "nothing was saved.\n");
    // The refused save left the file alone.
    EXPECT_TRUE(ReadFile(path) == original);

    // --without-backup allows the save to go ahead.
    const Outcome allowed = Command({"set", "--without-backup", path, "Missiles=9"});
    EXPECT_EQ(allowed.status, kSucceeded) << allowed.err;
    // The file is saved even though no backup could be made.
    EXPECT_TRUE(ReadFile(path) == testing::ZsnesStateWith({{kMissiles, 9}}));
}

TEST_F(StateCommand, NamesWhatItTakesOnAWrongCommandLine) {
    // No command, a misspelt command, and commands with too few or too many arguments.
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{},
                                               {"shw", "a.zst"},
                                               {"show"},
                                               {"set", "a.zst"},
                                               {"diff", "a.zst"},
                                               {"fields", "x"}}) {
        const Outcome run = Command(arguments);
        // Each is kMisused.
        EXPECT_EQ(run.status, kMisused) << Joined(arguments);
        // Each message ends by pointing to --help.
        EXPECT_TRUE(run.err.ends_with("(see quorvane-state --help)\n")) << run.err;
    }
    // --help alone succeeds.
    const Outcome help = Command({"--help"});
    EXPECT_EQ(help.status, kSucceeded);
    // The usage text goes to standard output.
    EXPECT_TRUE(help.out.starts_with("Usage: quorvane-state COMMAND ...\n"));
}

}  // namespace
}  // namespace quorvane
