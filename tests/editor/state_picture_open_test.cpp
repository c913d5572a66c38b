// The pictures of the game that states keep, as the window asks for them: beside each
// row of an archive's list, and in the picture window, which follows every open while
// it is up and is never asked for otherwise.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/editor_fixture.h"
#include "support/state_archives.h"

namespace quorvane {
namespace {

using namespace testing;

// A bsnes preview of 256 x 240 words, every one `word`, coded as bsnes codes it:
// the decoded length in bytes, then runs of at most 129 words.
Bytes PreviewOfOneColour(uint16_t word) {
    Bytes preview = {0x00, 0xE0, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00};
    for (size_t left = 256 * 240; left > 0;) {
        const size_t run = std::min<size_t>(left, 129);
        preview.insert(preview.end(),
                       {static_cast<uint8_t>(0x80 | (run - 2)), static_cast<uint8_t>(word),
                        static_cast<uint8_t>(word >> 8)});
        left -= run;
    }
    return preview;
}

Bytes Ram() {
    const Bytes state = PatternedSaveState(kFullSize);
    return Bytes(state.begin() + kRamInOriginal, state.begin() + kRamInOriginal + kRamSize);
}

class StatePictureOpenTest : public EditorFixture {
  protected:
    void SetUp() override {
        // Slot 2 green, Slot 1 with a preview cut short.
        Bytes damaged = PreviewOfOneColour(0x03E0);
        damaged.resize(200);
        files.files["game.bsz"] = ZipArchive({
            ZipEntry{"Quick/Slot 1.bst", BstFile(BsnesV115State(Ram()), damaged), DosTime(9, 5, 40),
                     DosDate(2026, 11, 3)},
            ZipEntry{"Quick/Slot 2.bst", BstFile(BsnesV115State(Ram()), PreviewOfOneColour(0x03E0)),
                     DosTime(20, 15, 40), DosDate(2026, 11, 5)},
        });
        MakeFile("plain.zst", {});
    }
};

TEST_F(StatePictureOpenTest, EachRowOfTheListShowsItsStatesPictureAndTheTitleNamesTheArchive) {
    gui.ChooseRow(0);
    Open("game.bsz");
    ASSERT_EQ(gui.lists.size(), 1u);
    const ScriptedGui::List& list = gui.lists.front();
    EXPECT_EQ(list.title, "Choose a State in game.bsz");
    ASSERT_EQ(list.rows.size(), 2u);
    const PictureFinding& green = list.rows[0].picture;
    EXPECT_EQ(list.rows[0].name, "Slot 2");
    EXPECT_EQ(green.source, PictureSource::InFile);
    EXPECT_EQ(green.problem, "");
    ASSERT_EQ(green.picture.width, 256u);
    ASSERT_EQ(green.picture.height, 240u);
    ASSERT_EQ(green.picture.pixels.size(), 256u * 240u);
    EXPECT_EQ(green.picture.pixels.front(), 0x00FF00u);
    EXPECT_EQ(green.picture.pixels.back(), 0x00FF00u);
    // A damaged picture is a row like any other, which says why it has none.
    const PictureFinding& damaged = list.rows[1].picture;
    EXPECT_EQ(damaged.source, PictureSource::InFile);
    EXPECT_FALSE(damaged.Shown());
    EXPECT_NE(damaged.problem, "");
    EXPECT_EQ(model.WindowCaption(), "game.bsz (Quick/Slot 2.bst)-Quorvane Editor");
}

TEST_F(StatePictureOpenTest, PictureOfTheStateShowsTheOpenStatesPictureAndFollowsLaterOpens) {
    EXPECT_FALSE(C("mnuPicture").enabled) << "nothing to show before a state is open";
    Open("plain.zst");
    EXPECT_TRUE(gui.pictures.empty()) << "an open never looks for a picture nobody shows";
    ASSERT_TRUE(C("mnuPicture").enabled);
    ASSERT_TRUE(model.Click(C("mnuPicture")));
    ASSERT_EQ(gui.pictures.size(), 1u);
    EXPECT_EQ(gui.pictures[0].title, "plain.zst");
    EXPECT_EQ(gui.pictures[0].picture.source, PictureSource::None);

    // While the window is up, the next state's picture replaces it, damaged or not.
    gui.ChooseRow(0);
    Open("game.bsz");
    ASSERT_EQ(gui.pictures.size(), 2u);
    EXPECT_EQ(gui.pictures[1].title, "game.bsz (Quick/Slot 2.bst)");
    ASSERT_TRUE(gui.pictures[1].picture.Shown());
    EXPECT_EQ(gui.pictures[1].picture.picture.pixels[1000], 0x00FF00u);
    gui.ChooseRow(1);
    Open("game.bsz");
    ASSERT_EQ(gui.pictures.size(), 3u);
    EXPECT_EQ(gui.pictures[2].title, "game.bsz (Quick/Slot 1.bst)");
    EXPECT_FALSE(gui.pictures[2].picture.Shown());
    EXPECT_NE(gui.pictures[2].picture.problem, "");
    EXPECT_FALSE(gui.waitCursor);

    // Closed by the user, it is not brought back by an open.
    gui.pictureShowing = false;
    Open("plain.zst");
    EXPECT_EQ(gui.pictures.size(), 3u);
}

}  // namespace
}  // namespace quorvane
