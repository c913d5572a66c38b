// Where the emulators of a home keep their states, as their configuration files and
// defaults tell, on a home tree of the test's own.
#include "editor/state_folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace quorvane {
namespace {

using testing::TempFolder;

// Runs StateFolders against a temporary home tree. An environment map stands in for the process's
// variables, and configuration files are read from the real file system.
class StateFoldersTest : public ::testing::Test {
  protected:
    // Writes `text` at `path` under the home, making its folders.
    void Write(const std::string& path, const std::string& text) {
        // The path is relative to the home. An existing file is overwritten, so a test can rewrite
        // one configuration between checks.
        const std::filesystem::path file = home.Path() / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    std::vector<FolderPlace> Found() {
        return StateFolders(
            [this](const std::string& name) -> std::optional<std::string> {
                const auto found = environment.find(name);
                return found == environment.end() ? std::nullopt
                                                  : std::optional<std::string>(found->second);
            },
            [](const std::string& path) -> std::optional<std::string> {
                // A file that cannot be opened reads as nullopt; otherwise its whole content is
                // returned byte for byte.
                std::ifstream in(path, std::ios::binary);
                if (!in) {
                    return std::nullopt;
                }
                return std::string(std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>());
            });
    }

    // The folder of the place labelled `label`, or "none".
    std::string FolderOf(const std::string& label) {
        // Each call runs StateFolders afresh, so changes made since to environment or files take
        // effect; the first place with the label wins.
        for (const FolderPlace& place : Found()) {
            if (place.label == label) {
                return place.folder;
            }
        }
        return "none";
    }

    TempFolder home;
    // Declared after home, so home is built before its path is read here.
    const std::string h = home.Path().string();
    // HOME is set by default; tests erase or add variables to change what StateFolders sees.
    std::map<std::string, std::string> environment{{"HOME", h}};
};

TEST_F(StateFoldersTest, RetroArchsStatesFolderIsTheOneItsConfigurationNames) {
    struct Case {
        const char* config;
        std::string states;
    };
    // A quoted or bare ~ becomes the home, and a trailing slash is dropped. The value "default",
    // an empty value, another key and an empty file all give the states folder beside the
    // configuration. A value starting with ":/" gives no place.
    const Case cases[] = {
        {"savestate_directory = \"/games/ra states\"\n", "/games/ra states"},
        {"video_driver = \"gl\"\nsavestate_directory = \"~/ra/states/\"\n", h + "/ra/states"},
        {"savestate_directory=~\n", h},
        {"savestate_directory = \"default\"\n", h + "/.config/retroarch/states"},
        {"savestate_directory = \"\"\n", h + "/.config/retroarch/states"},
        {"savefile_directory = \"/games/saves\"\n", h + "/.config/retroarch/states"},
        {"", h + "/.config/retroarch/states"},
        {"savestate_directory = \":/states\"\n", "none"},
    };
    for (const Case& c : cases) {
        // The same file is rewritten for each case.
        Write(".config/retroarch/retroarch.cfg", c.config);
        EXPECT_EQ(FolderOf("RetroArch"), c.states) << c.config;
    }
}

TEST_F(StateFoldersTest, RetroArchWithoutItsConfigurationIsNotOfferedAndTheFlatpaksIsItsOwn) {
    // With no retroarch.cfg, neither RetroArch place is offered.
    EXPECT_EQ(FolderOf("RetroArch"), "none");
    EXPECT_EQ(FolderOf("RetroArch (Flatpak)"), "none");

    Write(".var/app/org.libretro.RetroArch/config/retroarch/retroarch.cfg", "");
    EXPECT_EQ(FolderOf("RetroArch (Flatpak)"),
              h + "/.var/app/org.libretro.RetroArch/config/retroarch/states");

    // The desktop's configuration folder moves RetroArch's, not the Flatpak's.
    environment["XDG_CONFIG_HOME"] = h + "/elsewhere";
    Write("elsewhere/retroarch/retroarch.cfg", "savestate_directory = \"~/xdg\"\n");
    // XDG_CONFIG_HOME makes elsewhere/retroarch the configuration read, so its ~/xdg is taken,
    // while the Flatpak keeps its own folder.
    EXPECT_EQ(FolderOf("RetroArch"), h + "/xdg");
    EXPECT_EQ(FolderOf("RetroArch (Flatpak)"),
              h + "/.var/app/org.libretro.RetroArch/config/retroarch/states");
}

TEST_F(StateFoldersTest, MesenMednafenAndSnes9xKeepTheirsWhereTheyAlwaysDo) {
    // Mesen 2 and Mednafen are offered with no configuration file; Snes9x is not.
    EXPECT_EQ(FolderOf("Mesen 2"), h + "/.config/Mesen2/SaveStates");
    EXPECT_EQ(FolderOf("Mednafen"), h + "/.mednafen/mcs");
    EXPECT_EQ(FolderOf("Snes9x"), "none");

    Write(".config/snes9x/snes9x.conf",
          "# Config file output by snes9x\n\n[Files]\n"
          "       LastDirectory = /games/roms\n"
          "  SaveStateDirectory = /games/s9x ##1  # where states go\n");
    // ## stands for one #, a lone # starts a comment, and surrounding spaces are trimmed, so the
    // value reads /games/s9x #1.
    EXPECT_EQ(FolderOf("Snes9x"), "/games/s9x #1");
    Write(".config/snes9x/snes9x.conf",
          "[Files]\nLastDirectory = /games/roms\nSaveStateDirectory =\n");
    // An empty SaveStateDirectory falls back to LastDirectory.
    EXPECT_EQ(FolderOf("Snes9x"), "/games/roms");

    environment["MEDNAFEN_HOME"] = "/games/mednafen/";
    environment["XDG_CONFIG_HOME"] = "/xdg";
    // MEDNAFEN_HOME's trailing slash is not doubled, and XDG_CONFIG_HOME moves the Mesen 2 folder.
    EXPECT_EQ(FolderOf("Mednafen"), "/games/mednafen/mcs");
    EXPECT_EQ(FolderOf("Mesen 2"), "/xdg/Mesen2/SaveStates");
}

TEST_F(StateFoldersTest, TheBsnesProgramsRecentGamesKeepTheirStatesBesideThemOrInTheirFolders) {
    // %s takes the States setting. Recent 1 is a game file in /games/roms, and recent 2 is a game
    // folder with a second game after |. Recent 3 is empty, and recent 4 is another file in
    // /games/roms.
    const std::string settings =
        "Path\n"
        "  Games: /games/roms/\n"
        "  States: %s\n"
        "  Recent\n"
        "    SuperFamicom: /games/roms/\n"
        "Game\n"
        "  Recent\n"
        "    1: Auto;/games/roms/First Game.sfc\n"
        "    2: Auto;/games/folders/Second Game.sfc/|Auto;/games/gb/Other.gb\n"
        "    3: \n"
        "    4: Auto;/games/roms/Fourth.smc\n";
    // Only the first %s is replaced; the template holds one.
    auto with = [&](const std::string& states) {
        std::string text = settings;
        text.replace(text.find("%s"), 2, states);
        return text;
    };
    Write(".config/bsnes/settings.bml", with(""));
    std::vector<FolderPlace> bsnes;
    for (const FolderPlace& place : Found()) {
        if (place.label.starts_with("bsnes")) {
            bsnes.push_back(place);
        }
    }
    // With States empty, a game file's states sit in its own folder and a game folder's in its
    // bsnes/states. Fourth shares First Game's folder and is not offered again. The game after |
    // and the empty entry give nothing.
    EXPECT_EQ(bsnes, (std::vector<FolderPlace>{
                         {"bsnes: First Game", "/games/roms"},
                         {"bsnes: Second Game", "/games/folders/Second Game.sfc/bsnes/states"},
                     }))
        << "a folder offered once, under its first game's name";

    // Settings in the data folder come first; a states folder of its own takes the
    // game files' states, not a game folder's.
    Write(".local/share/bsnes/settings.bml", with("/games/states/"));
    // The trailing slash of /games/states/ is dropped.
    EXPECT_EQ(FolderOf("bsnes: First Game"), "/games/states");
    EXPECT_EQ(FolderOf("bsnes: Second Game"), "/games/folders/Second Game.sfc/bsnes/states");
}

TEST_F(StateFoldersTest, WithoutAHomeOnlyWhatTheVariablesNameIsOffered) {
    // Without HOME every home-based place goes, including the Mesen 2 and Mednafen defaults.
    environment.erase("HOME");
    EXPECT_TRUE(Found().empty());
    environment["MEDNAFEN_HOME"] = "/games/mednafen";
    // MEDNAFEN_HOME alone is enough for Mednafen, and no other place appears.
    EXPECT_EQ(Found(), (std::vector<FolderPlace>{{"Mednafen", "/games/mednafen/mcs"}}));
}

}  // namespace
}  // namespace quorvane
