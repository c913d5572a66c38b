/*
 * Runs show and picture through RunCommand to check how a state's picture is found and reported.
 * show's Picture line must give the size and say whether the picture is inside the state, in a PNG
 * beside it named after the state, absent, or missing because the state was saved before the first
 * frame; --json gives the same facts as an object. picture must write the found picture as a PNG,
 * and must fail with status 1 and write nothing when there is none.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "document/pictures/png_file.h"
#include "support/temp_folder.h"
#include "support/terminal_commands.h"

namespace quorvane {
namespace {

using testing::ReadFile;
using testing::RunCommand;
using testing::TempFolder;
using testing::WriteFile;

const std::string kFixtures = QUORVANE_EMULATOR_FIXTURES;

// Returns the line that starts with "Picture: " after a newline, without its newline, or empty if
// there is none. When it is the last line with no newline, the inner find gives npos and substr
// takes the rest.
std::string PictureLineOf(const std::string& out) {
    const size_t at = out.find("\nPicture: ");
    return at == std::string::npos ? std::string()
                                   : out.substr(at + 1, out.find('\n', at + 1) - at - 1);
}

TEST(PictureCommandTest, ShowSaysWhereThePictureIs) {
    TempFolder folder;
    WriteFile(folder.File("game.state1"), testing::ZsnesStateWith({}));
    WriteFile(folder.File("plain.zst"), testing::ZsnesStateWith({}));
    // A 320×240 picture with every pixel zero, named after game.state1 plus ".png", for show to
    // find beside the state.
    WriteFile(folder.File("game.state1.png"),
              EncodePng(Picture{320, 240, std::vector<uint32_t>(320 * 240)}));
    Bytes noFrame = ReadFile(kFixtures + "/bsnes-program-slot1.bst");
    // Zeroes bytes 8 to 11 of a fixture; the case below expects show to report such a state as
    // saved before the first picture.
    noFrame[8] = noFrame[9] = noFrame[10] = noFrame[11] = 0;
    WriteFile(folder.File("early.bst"), noFrame);
    struct Case {
        std::vector<std::string> arguments;
        std::string line;
    };
    const std::vector<Case> cases = {
        {{"show", kFixtures + "/bsnes-program-slot1.bst"}, "Picture: 256×240, in the file"},
        {{"show", "--entry", "Slot 2", kFixtures + "/bsnes-program.bsz"},
         "Picture: 256×240, in the file"},
        {{"show", kFixtures + "/mesen2.mss"}, "Picture: 256×224, in the file"},
        {{"show", folder.File("game.state1")},
         "Picture: 320×240, beside the file (game.state1.png)"},
        {{"show", folder.File("plain.zst")}, "Picture: none"},
        {{"show", folder.File("early.bst")},
         "Picture: missing (bsnes saved this state before the game showed its first picture, so "
         "it keeps none.)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        const testing::CommandOutcome outcome = RunCommand(c.arguments, folder.File("backups"));
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(PictureLineOf(outcome.out), c.line);
    }
    const testing::CommandOutcome json =
        RunCommand({"show", "--json", folder.File("game.state1")}, folder.File("backups"));
    const nlohmann::json picture = nlohmann::json::parse(json.out)["Picture"];
    EXPECT_EQ(picture, nlohmann::json::parse(R"({"found": "beside the file", "width": 320,
        "height": 240, "file": ")" + folder.File("game.state1.png") +
                                             "\"}"));
}

TEST(PictureCommandTest, WritesThePictureAsPngOrSaysWhyNot) {
    TempFolder folder;
    const std::string out = folder.File("slot2.png");
    const testing::CommandOutcome written = RunCommand(
        {"picture", "--entry", "Slot 2", kFixtures + "/bsnes-program.bsz", out}, folder.File("b"));
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(written.err, "");
    Picture picture;
    ASSERT_TRUE(DecodePng(ReadFile(out), picture).ok);
    EXPECT_EQ(picture.width, 256u);
    EXPECT_EQ(picture.height, 240u);

    const std::string state = folder.File("plain.zst");
    WriteFile(state, testing::ZsnesStateWith({}));
    const testing::CommandOutcome none =
        RunCommand({"picture", state, folder.File("none.png")}, folder.File("b"));
    // A state with no picture inside or beside it fails with status 1 and creates no output file.
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, "quorvane-state: " + state +
                            ": this kind of state keeps no picture, and none lies beside it\n");
    EXPECT_FALSE(std::filesystem::exists(folder.File("none.png")));

    const std::string bst = folder.File("slot.bst");
    WriteFile(bst, ReadFile(kFixtures + "/bsnes-program-slot1.bst"));
    // Writing the picture over its own state fails with status 1 and leaves the state's bytes as
    // they were. Leaving out the output path gives status 2.
    const testing::CommandOutcome over = RunCommand({"picture", bst, bst}, folder.File("b"));
    EXPECT_EQ(over.status, 1);
    EXPECT_EQ(ReadFile(bst), ReadFile(kFixtures + "/bsnes-program-slot1.bst"));
    EXPECT_EQ(RunCommand({"picture", bst}, folder.File("b")).status, 2);
}

}  // namespace
}  // namespace quorvane
