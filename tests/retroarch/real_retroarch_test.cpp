// The editor against RetroArch itself, running the homebrew test ROM in the
// bsnes-mercury core: what the editor reads, writes and leaves is checked with
// RetroArch's own READ_CORE_MEMORY and GET_STATUS, and with a state that RetroArch
// saves once the game runs again.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <thread>

#include "cli/state_command.h"
#include "document/containers/state_container.h"
#include "document/field_map.h"
#include "editor/editor.h"
#include "retroarch/retroarch_process.h"
#include "support/memory_file_system.h"
#include "support/scripted_gui.h"
#include "support/temp_folder.h"
#include "support/test_rom.h"

namespace quorvane::testing {
namespace {

using namespace std::chrono_literals;

// The byte the test ROM stores at a work RAM address.
uint8_t RomValueAt(uint32_t address) {
    for (const RomWrite& write : TestRomWrites()) {
        if (write.address == address) {
            return write.value;
        }
    }
    ADD_FAILURE() << "the test ROM writes nothing at " << address;
    return 0;
}

// The newest state file under `folder` once its size has settled, within `limit`.
std::optional<std::filesystem::path> SavedState(const std::string& folder,
                                                std::chrono::seconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    std::uintmax_t lastSize = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file() &&
                entry.path().filename().string().find(".state") != std::string::npos) {
                std::uintmax_t size = entry.file_size();
                if (size > 0 && size == lastSize) {
                    return entry.path();
                }
                lastSize = size;
            }
        }
        std::this_thread::sleep_for(200ms);
    }
    return std::nullopt;
}

// The game's work RAM once the ROM's code has stored `value` at `at`, or as it last
// was after ten seconds without.
Bytes WorkRamOnceItHolds(RetroArchProcess& retroarch, uint32_t at, uint8_t value) {
    Bytes ram;
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline && (ram.empty() || ram[at] != value)) {
        ram = retroarch.WorkRam();
    }
    return ram;
}

TEST(RealRetroArchTest, ReadEditSaveAndLetGoOfTheRunningGame) {
    ASSERT_FALSE(RetroArchProcess::CorePath().empty())
        << "RetroArch's bsnes-mercury core is missing: scripts/install-dependencies.sh tests";
    ASSERT_TRUE(std::filesystem::exists("/usr/bin/retroarch"))
        << "RetroArch is missing: scripts/install-dependencies.sh tests";
    TempFolder home;
    const std::string rom = home.File("testrom.sfc");
    WriteFile(rom, TestRom());
    RetroArchProcess retroarch(home, rom);
    ASSERT_TRUE(retroarch.WaitForStatus("GET_STATUS PLAYING ", 30s)) << retroarch.Log();

    // The missiles' low byte.
    const uint32_t missiles = 0x15D9 - kWorkRamOffset;
    const uint8_t stored = RomValueAt(missiles);
    const Bytes before = WorkRamOnceItHolds(retroarch, missiles, stored);
    ASSERT_EQ(before.size(), 0x20000u);
    ASSERT_EQ(before[missiles], stored) << "the ROM's values never reached the work RAM";

    ScriptedGui gui;
    gui.retroArchPort = retroarch.Port();
    MemoryFileSystem files;
    Editor editor(gui, files);
    ControlModel& model = editor.Model();

    // Read: the game pauses and the window shows what the ROM stored.
    ASSERT_TRUE(model.Click(model.Get("mnuOpenRetroArch")));
    ASSERT_TRUE(gui.messages.empty()) << gui.messages.front().text;
    EXPECT_EQ(model.WindowCaption(), "testrom in RetroArch-Quorvane Editor");
    EXPECT_TRUE(retroarch.Ask("GET_STATUS").value_or("").starts_with("GET_STATUS PAUSED "));
    for (const RomShown& shown : TestRomShown()) {
        const Control& control = model.Get(shown.control);
        if (shown.control.starts_with("txt")) {
            EXPECT_EQ(control.text, shown.text) << shown.control;
        } else {
            EXPECT_EQ(control.value, shown.value) << shown.control;
        }
    }

    // Edit and save: the one byte reaches the game's work RAM, nothing else changes,
    // and the game stays paused.
    Control& box = model.Get("txtMissiles");
    model.SetText(box, "77");
    gui.Answer(MessageResult::Yes);
    ASSERT_TRUE(model.Click(model.Get("mnuSave")));
    ASSERT_FALSE(gui.messages.empty());
    EXPECT_EQ(gui.messages.back().text, "The file has been saved successfully.");
    Bytes after = retroarch.WorkRam();
    ASSERT_EQ(after.size(), before.size());
    Bytes expected = before;
    expected[missiles] = 77;
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i], expected[i]) << "work RAM byte " << i;
    }
    EXPECT_TRUE(retroarch.Ask("GET_STATUS").value_or("").starts_with("GET_STATUS PAUSED "));

    // Exit: the game runs again.
    gui.Answer(MessageResult::No);
    ASSERT_TRUE(model.Click(model.Get("mnuExit")));
    EXPECT_TRUE(gui.ended);
    EXPECT_TRUE(retroarch.WaitForStatus("GET_STATUS PLAYING ", 5s));

    // A state that RetroArch saves of the running game holds the edit.
    retroarch.Tell("SAVE_STATE");
    std::optional<std::filesystem::path> saved = SavedState(retroarch.StatesFolder(), 15s);
    ASSERT_TRUE(saved) << retroarch.Log();
    Bytes state = ReadFile(saved->string());
    ASSERT_TRUE(StateContainer::Recognises(state)) << saved->string();
    StateContainer container;
    IoStatus unwrapped = container.Unwrap(state);
    ASSERT_TRUE(unwrapped.ok) << unwrapped.reason;
    std::span<const uint8_t> ram = std::as_const(container).WorkRam();
    EXPECT_EQ(ram[missiles], 77);
    EXPECT_TRUE(std::equal(ram.begin(), ram.end(), after.begin()));
}

// quorvane-state on the running game: set writes the one byte, and the game, paused
// while it does, runs again after.
TEST(RealRetroArchTest, TheTerminalProgramSetsTheRunningGameAndLetsItRunAgain) {
    ASSERT_FALSE(RetroArchProcess::CorePath().empty())
        << "RetroArch's bsnes-mercury core is missing: scripts/install-dependencies.sh tests";
    TempFolder home;
    const std::string rom = home.File("testrom.sfc");
    WriteFile(rom, TestRom());
    RetroArchProcess retroarch(home, rom);
    ASSERT_TRUE(retroarch.WaitForStatus("GET_STATUS PLAYING ", 30s)) << retroarch.Log();
    const uint32_t missiles = 0x15D9 - kWorkRamOffset;
    const uint8_t stored = RomValueAt(missiles);
    const Bytes before = WorkRamOnceItHolds(retroarch, missiles, stored);
    ASSERT_EQ(before.size(), 0x20000u);
    ASSERT_EQ(before[missiles], stored) << "the ROM's values never reached the work RAM";

    const std::string option = "--retroarch=" + std::to_string(retroarch.Port());
    auto run = [&](const std::vector<std::string>& arguments, std::string& out) {
        std::ostringstream shown;
        std::ostringstream err;
        const int status = RunStateCommand(arguments, shown, err, home.File("backups"));
        EXPECT_EQ(err.str(), "");
        out = shown.str();
        return status;
    };
    std::string out;
    ASSERT_EQ(run({"set", option, "Missiles=77"}, out), kSucceeded);
    EXPECT_EQ(out, "RetroArch on port " + std::to_string(retroarch.Port()) + ": saved\n");
    EXPECT_TRUE(retroarch.WaitForStatus("GET_STATUS PLAYING ", 5s));
    const Bytes after = retroarch.WorkRam();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[missiles], 77);
    EXPECT_EQ(after[missiles + 1], before[missiles + 1]);

    ASSERT_EQ(run({"show", option}, out), kSucceeded);
    EXPECT_NE(out.find("\nAmmo > Missiles: 77\n"), std::string::npos) << out;
    EXPECT_TRUE(retroarch.WaitForStatus("GET_STATUS PLAYING ", 5s));
}

TEST(RealRetroArchTest, ARetroArchWithNoGameIsNamedAndChangesNothing) {
    ASSERT_TRUE(std::filesystem::exists("/usr/bin/retroarch"))
        << "RetroArch is missing: scripts/install-dependencies.sh tests";
    TempFolder home;
    RetroArchProcess retroarch(home, "");
    ASSERT_TRUE(retroarch.WaitForStatus("GET_STATUS CONTENTLESS", 30s)) << retroarch.Log();

    ScriptedGui gui;
    gui.retroArchPort = retroarch.Port();
    MemoryFileSystem files;
    Editor editor(gui, files);
    ASSERT_TRUE(editor.Model().Click(editor.Model().Get("mnuOpenRetroArch")));
    ASSERT_EQ(gui.messages.size(), 1u);
    EXPECT_EQ(gui.messages[0].text,
              "RetroArch runs no game.\rLoad the game in RetroArch, then try again.");
    EXPECT_EQ(editor.Model().WindowCaption(), "Quorvane Save State Editor");
    EXPECT_FALSE(editor.File().IsLoaded());
    EXPECT_TRUE(retroarch.Ask("GET_STATUS").value_or("").starts_with("GET_STATUS CONTENTLESS"));
}

}  // namespace
}  // namespace quorvane::testing
