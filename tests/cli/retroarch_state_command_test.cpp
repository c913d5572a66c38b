// The terminal's program on the game that runs in RetroArch, against the tests' fake
// RetroArch: read and written as the window reads and writes it, paused only while
// it does, and refused for the window's reasons.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "cli/state_command.h"
#include "editor/editor.h"
#include "support/editor_fixture.h"
#include "support/fake_retroarch.h"
#include "support/scripted_gui.h"
#include "support/temp_folder.h"
#include "support/user_input.h"

namespace quorvane {
namespace {

// Work-RAM addresses of two fields, as the game keeps them (ZSNES offset 0x15D9 and
// 0x15DB, less the 0xC13 bytes before the work RAM there).
constexpr uint32_t kGameMissiles = 0x09C6;
constexpr uint32_t kGameMaxMissiles = 0x09C8;

using State = testing::FakeRetroArch::State;

// The exit status and both output streams of one RunStateCommand call.
struct GameOutcome {
    int status;
    std::string out;
    std::string err;
};

// A fake RetroArch whose game holds the patterned state's work RAM.
void Fill(testing::FakeRetroArch& fake) {
    const Bytes state = testing::PatternedSaveState(testing::kFullSize);
    // Throughout these tests, the fake's ram, state and answer hook are reached only under its
    // Lock.
    auto lock = fake.Lock();
    // Copies as many bytes as the fake's RAM holds, starting 0xC13 bytes into the patterned state.
    // A work-RAM address plus 0xC13 is therefore the state offset of the same field, which the
    // diff test relies on.
    std::copy_n(state.begin() + 0xC13, fake.ram.size(), fake.ram.begin());
}

// SetUp fills the fixture's fake before each test. Command runs the state program in-process and
// captures its streams. Option and Name give the --retroarch argument and the name that messages
// use for this fake's port.
class RetroArchStateCommand : public ::testing::Test {
  protected:
    void SetUp() override { Fill(fake); }

    GameOutcome Command(const std::vector<std::string>& arguments) {
        std::ostringstream out;
        std::ostringstream err;
        const int status = RunStateCommand(arguments, out, err, folder.File("backups"));
        return GameOutcome{status, out.str(), err.str()};
    }
    std::string Option() const { return "--retroarch=" + std::to_string(fake.Port()); }
    std::string Name() const { return "RetroArch on port " + std::to_string(fake.Port()); }

    // Returns a copy of the RAM taken under the lock.
    Bytes Ram() {
        auto lock = fake.Lock();
        return fake.ram;
    }
    // Counts the logged requests that start with prefix; for example, a pause and its release give
    // two PAUSE_TOGGLE.
    size_t Count(std::string_view prefix) {
        const std::vector<std::string> requests = fake.Requests();
        return static_cast<size_t>(
            std::count_if(requests.begin(), requests.end(),
                          [&](const std::string& request) { return request.starts_with(prefix); }));
    }

    testing::TempFolder folder;
    testing::FakeRetroArch fake;
};

// show pauses the running game to read it, toggles the pause back and writes nothing. Its output
// starts with a Game line where a file's has File.
TEST_F(RetroArchStateCommand, ShowsTheRunningGameAndLetsItRunAgain) {
    {
        auto lock = fake.Lock();
        fake.ram[kGameMissiles] = 66;
        // Missiles takes two bytes, low byte first: 66 then 0 reads as 66.
        fake.ram[kGameMissiles + 1] = 0;
    }
    const GameOutcome run = Command({"show", Option()});
    EXPECT_EQ(run.status, kSucceeded) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(
        run.out.starts_with("Game: testrom in RetroArch\nState: a game running in "
                            "RetroArch\nPicture: none\n\n[Ammo]\nAmmo > Missiles: 66\n"))
        << run.out;
    EXPECT_EQ(Count("PAUSE_TOGGLE"), 2u) << "paused to be read, then let run";
    EXPECT_EQ(fake.CurrentState(), State::Playing);
    EXPECT_EQ(Count("WRITE_CORE_MEMORY"), 0u);

    const GameOutcome json = Command({"show", "--json", Option()});
    EXPECT_EQ(json.status, kSucceeded);
    EXPECT_TRUE(json.out.starts_with(
        "{\n  \"Game\": \"testrom in RetroArch\",\n  \"State\": \"a game running in RetroArch\",\n"
        "  \"Picture\": {\n    \"found\": \"none\"\n  },\n  \"Ammo > Missiles\": 66,\n"))
        << json.out;
}

// The bytes that the window's File > Save writes into the game after the edit, and
// the game's state after File > Exit.
Bytes SavedByTheWindow(const std::function<void(ControlModel&)>& edit) {
    // Uses its own fake, opens it in the editor through the RetroArch menu item and applies edit.
    // It queues Yes before Save and No before Exit, then checks that the game plays again.
    testing::FakeRetroArch game;
    Fill(game);
    testing::ScriptedGui gui;
    gui.retroArchPort = game.Port();
    testing::MemoryFileSystem files;
    Editor editor(gui, files);
    ControlModel& model = editor.Model();
    EXPECT_TRUE(model.Click(model.Get("mnuOpenRetroArch")));
    edit(model);
    gui.Answer(MessageResult::Yes);
    EXPECT_TRUE(model.Click(model.Get("mnuSave")));
    gui.Answer(MessageResult::No);
    EXPECT_TRUE(model.Click(model.Get("mnuExit")));
    EXPECT_EQ(gui.messages.at(gui.messages.size() - 2).text,
              "The file has been saved successfully.");
    EXPECT_EQ(game.CurrentState(), State::Playing);
    auto lock = game.Lock();
    // The RAM after Exit, copied under the lock.
    return game.ram;
}

// set with three fields must leave the RAM equal, byte for byte, to what the window writes for the
// same edits.
TEST_F(RetroArchStateCommand, SetWritesWhatTheWindowWritesAndLetsTheGameRunAgain) {
    const Bytes before = Ram();
    const GameOutcome run =
        Command({"set", Option(), "Missiles=77", "Max Missiles=300", "Beams Have > Charge=on"});
    EXPECT_EQ(run.status, kSucceeded) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, Name() + ": saved\n");
    EXPECT_EQ(fake.CurrentState(), State::Playing);

    // 77 = 0x4D; 300 = 0x012C; Charge is 16 in the high byte of the collected beams
    // (ZSNES offset 0x15BC).
    Bytes expected = before;
    expected[kGameMissiles] = 0x4D;
    expected[kGameMissiles + 1] = 0x00;
    expected[kGameMaxMissiles] = 0x2C;
    expected[kGameMaxMissiles + 1] = 0x01;
    expected[0x15BC - 0xC13] = 16;
    // Comparing the Differences first makes a failure list the differing bytes rather than report
    // a bare mismatch.
    EXPECT_EQ(testing::Differences(before, Ram()), testing::Differences(before, expected));
    EXPECT_TRUE(Ram() == expected);
    EXPECT_TRUE(Ram() == SavedByTheWindow([](ControlModel& model) {
                    testing::TypeAsUser(model, "txtMissiles", "77");
                    testing::TypeAsUser(model, "txtMaxMissiles", "300");
                    testing::ClickAsUser(model, "chkChargeHave");
                }));
}

// A game that was already paused is toggled by neither command and stays paused, while set still
// writes.
TEST_F(RetroArchStateCommand, AGamePausedBeforeStaysPaused) {
    {
        auto lock = fake.Lock();
        fake.state = State::Paused;
    }
    EXPECT_EQ(Command({"set", Option(), "Missiles=5"}).status, kSucceeded);
    EXPECT_EQ(Command({"show", Option()}).status, kSucceeded);
    EXPECT_EQ(Count("PAUSE_TOGGLE"), 0u);
    EXPECT_EQ(fake.CurrentState(), State::Paused);
    EXPECT_EQ(Ram()[kGameMissiles], 5);
}

TEST_F(RetroArchStateCommand, AGameChangedSinceItWasReadIsSavedOverOnlyWhenAllowed) {
    // The change lands with the last answer to the open's reads, so that the save's
    // reads find it: the open reads the fields in one run of requests.
    ASSERT_EQ(Command({"show", Option()}).status, kSucceeded);
    const std::vector<std::string> shown = fake.Requests();
    auto isRead = [](const std::string& request) {
        return request.starts_with("READ_CORE_MEMORY");
    };
    // openReads is the length of the first unbroken run of READ_CORE_MEMORY requests from a plain
    // show, which the hook below takes as the number of reads an open makes.
    const auto first = std::find_if(shown.begin(), shown.end(), isRead);
    const auto openReads =
        static_cast<size_t>(std::find_if_not(first, shown.end(), isRead) - first);
    ASSERT_GT(openReads, 0u);
    for (bool allowed : {false, true}) {
        SCOPED_TRACE(allowed ? "allowed" : "refused");
        // Each round refills the RAM, sets the game playing and clears the request log, so the
        // counts cover this round only.
        Fill(fake);
        {
            auto lock = fake.Lock();
            fake.state = State::Playing;
            fake.requests.clear();
            // The hook gets each answer already built, so the open's last read still returns the
            // old bytes, and only reads after it see Max Missiles at 99.
            fake.answer = [this, openReads, reads = size_t{0}](const std::string& request,
                                                               const std::string& answer) mutable {
                if (request.starts_with("READ_CORE_MEMORY") && ++reads == openReads) {
                    fake.ram[kGameMaxMissiles] = 99;
                    fake.ram[kGameMaxMissiles + 1] = 0;
                }
                return std::vector<std::string>{answer};
            };
        }
        std::vector<std::string> arguments = {"set", Option(), "Missiles=77"};
        if (allowed) {
            // --save-over-changes goes right after the command name.
            arguments.insert(arguments.begin() + 1, "--save-over-changes");
        }
        const GameOutcome run = Command(arguments);
        // A paused game whose bytes changed may have run: its pause is no longer the
        // editor's to give back, and it stays paused, as the window leaves it.
        EXPECT_EQ(fake.CurrentState(), State::Paused);
        // A single toggle: the pause before reading, with no release.
        EXPECT_EQ(Count("PAUSE_TOGGLE"), 1u);
        // Max Missiles stays 99 in both rounds; the allowed save changes Missiles without putting
        // the old Max Missiles back.
        EXPECT_EQ(Ram()[kGameMaxMissiles], 99);
        if (allowed) {
            EXPECT_EQ(run.status, kSucceeded) << run.err;
            EXPECT_EQ(Ram()[kGameMissiles], 0x4D);
        } else {
            EXPECT_EQ(run.status, kFailed);
            EXPECT_EQ(run.err, "quorvane-state: " + Name() +
                                   ": testrom in RetroArch has been changed by another program "
                                   "since it was opened. Save your changes over it anyway? No: "
                                   "nothing was saved.\n");
            EXPECT_EQ(Count("WRITE_CORE_MEMORY"), 0u);
        }
        auto lock = fake.Lock();
        // Removed under the lock, so the fixture's fake answers plainly from here on.
        fake.answer = nullptr;
    }
}

// One way RetroArch can refuse: a label for the trace, a setup applied to a fresh fake, and the
// expected reason given that fake's port.
struct Refused {
    const char* why;
    void (*arrange)(testing::FakeRetroArch&);
    std::string (*reason)(uint16_t port);
};

TEST_F(RetroArchStateCommand, RefusesAsTheWindowDoesAndChangesNothing) {
    const Refused cases[] = {
        {"no RetroArch on the port", [](testing::FakeRetroArch& f) { f.Stop(); },
         [](uint16_t port) {
             return "RetroArch did not answer on port " + std::to_string(port) +
                    ". Turn on Settings \u203A Network \u203A Network Commands in RetroArch and "
                    "load the game.";
         }},
        {"no game",
         [](testing::FakeRetroArch& f) {
             auto lock = f.Lock();
             f.state = State::Contentless;
         },
         [](uint16_t) {
             return std::string(
                 "RetroArch runs no game. Load the game in RetroArch, then try again.");
         }},
        {"a core that shows no memory",
         [](testing::FakeRetroArch& f) {
             auto lock = f.Lock();
             f.answer = [](const std::string& request, const std::string& answer) {
                 // For each READ_CORE_MEMORY request, keeps the answer up to and including its
                 // second space and replaces the rest with "-1 no memory map defined".
                 return std::vector<std::string>{
                     request.starts_with("READ_CORE_MEMORY")
                         ? answer.substr(0, answer.find(' ', answer.find(' ') + 1) + 1) +
                               "-1 no memory map defined\n"
                         : answer};
             };
         },
         [](uint16_t) {
             return std::string(
                 "The core that runs the game in RetroArch lets no program read or change the "
                 "game's memory (RetroArch answered: no memory map defined). Save a state in "
                 "RetroArch instead, then open that file with File \u203A Open.");
         }},
    };
    // Each case uses its own fake, since the setup stops it or changes its answers; the fixture's
    // fake is left alone.
    for (const Refused& refused : cases) {
        SCOPED_TRACE(refused.why);
        testing::FakeRetroArch game;
        Fill(game);
        const Bytes before = [&] {
            auto lock = game.Lock();
            return game.ram;
        }();
        refused.arrange(game);
        const std::string option = "--retroarch=" + std::to_string(game.Port());
        const std::string prefix =
            "quorvane-state: RetroArch on port " + std::to_string(game.Port()) + ": ";
        // show and set must both fail with the same reason and print nothing on standard output.
        for (const std::string command : {"show", "set"}) {
            std::vector<std::string> arguments = {command, option};
            if (command == "set") {
                arguments.push_back("Missiles=9");
            }
            const GameOutcome run = Command(arguments);
            EXPECT_EQ(run.status, kFailed) << command;
            EXPECT_EQ(run.out, "") << command;
            EXPECT_EQ(run.err, prefix + refused.reason(game.Port()) + "\n") << command;
        }
        auto lock = game.Lock();
        // No case may change the RAM or leave the game paused.
        EXPECT_TRUE(game.ram == before);
        EXPECT_NE(game.state, State::Paused);
    }
}

// The file is the full patterned state the fake's RAM was filled from, so the first diff prints
// nothing. After Missiles is set to 66, diff fails with one line, whose left side is the file's
// byte at 0x15D9.
TEST_F(RetroArchStateCommand, DiffComparesAFileWithTheRunningGame) {
    Bytes state = testing::PatternedSaveState(testing::kFullSize);
    const std::string path = folder.File("slot.zst");
    testing::WriteFile(path, state);
    EXPECT_EQ(Command({"diff", path, Option()}).out, "");
    {
        auto lock = fake.Lock();
        fake.ram[kGameMissiles] = 66;
        fake.ram[kGameMissiles + 1] = 0;
    }
    const GameOutcome differ = Command({"diff", path, Option()});
    EXPECT_EQ(differ.status, kFailed);
    EXPECT_EQ(differ.out, "--- " + path + "\n+++ testrom in RetroArch\nAmmo > Missiles: " +
                              std::to_string(state[0x15D9]) + " | 66\n");
    EXPECT_EQ(fake.CurrentState(), State::Playing);
}

// An empty, zero, over-65535, non-numeric or negative port is a misuse, and the message quotes the
// text after "--retroarch=", which is 12 characters. A misspelt --retroarchy is refused too, and
// no GET_STATUS request reaches the fixture's fake.
TEST_F(RetroArchStateCommand, TakesOnlyAPortFrom1To65535) {
    for (const std::string wrong : {"--retroarch=", "--retroarch=0", "--retroarch=65536",
                                    "--retroarch=port", "--retroarch=-1"}) {
        const GameOutcome run = Command({"show", wrong});
        EXPECT_EQ(run.status, kMisused) << wrong;
        EXPECT_EQ(run.err, "quorvane-state: --retroarch takes a port from 1 to 65535, not \"" +
                               wrong.substr(12) + "\" (see quorvane-state --help)\n");
    }
    EXPECT_EQ(Command({"set", "--retroarchy", "Missiles=1"}).status, kMisused);
    EXPECT_EQ(Count("GET_STATUS"), 0u);
}

}  // namespace
}  // namespace quorvane
