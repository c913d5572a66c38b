// The pictures that states keep, as the window shows them: pixel for pixel or by
// whole multiples, so the emulator's pixels stay sharp; beside each row of Choose a
// State; in the picture window; and, where there is none, words that say why.
#include "gui/picture_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTreeWidget>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "gui/list_dialog.h"
#include "gui/picture_window.h"

namespace quorvane {
namespace {

// A picture of `width` by `height` whose pixel at (x, y) is `color(x, y)`.
template <typename Color>
Picture Drawn(uint32_t width, uint32_t height, Color color) {
    // Pixels are stored row by row with y on the outside, so the pixel at (x, y) sits at index y *
    // width + x.
    Picture picture{width, height, {}};
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            picture.pixels.push_back(color(x, y));
        }
    }
    return picture;
}

PictureFinding InFile(Picture picture) {
    return PictureFinding{PictureSource::InFile, {}, std::move(picture), {}};
}

// A scene a player could tell from another: a sky of `sky`, a floor, and a block
// whose place is the slot's number.
Picture Scene(uint32_t sky, int slot) {
    // Rows 200 and below are floor. The block is 32 pixels wide from left = 30 + slot * 45 and
    // covers rows 168 to 199. For slot 3 it spans x from 165 to 196.
    return Drawn(256, 240, [sky, slot](uint32_t x, uint32_t y) -> uint32_t {
        if (y >= 200) {
            return 0x6B4A2AU;
        }
        const uint32_t left = 30 + static_cast<uint32_t>(slot) * 45;
        if (x >= left && x < left + 32 && y >= 168) {
            return 0xF8D020U;
        }
        return sky;
    });
}

TEST(PictureViewTest, ImageHoldsThePicturesPixelsAndNothingForAPictureThatDoesNotAddUp) {
    // Six pixels make 3 by 2. QImage reports each one with a full alpha byte of FF in front.
    const Picture picture{3, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0x000000, 0xFFFFFF}};
    const QImage image = ImageOf(picture);
    ASSERT_EQ(image.size(), QSize(3, 2));
    EXPECT_EQ(image.pixel(0, 0), 0xFFFF0000U);
    EXPECT_EQ(image.pixel(2, 0), 0xFF0000FFU);
    EXPECT_EQ(image.pixel(0, 1), 0xFF123456U);
    EXPECT_EQ(image.pixel(2, 1), 0xFFFFFFFFU);
    // 3 by 3 needs nine pixels but gets six, so no image is made. The empty picture also gives a
    // null image.
    EXPECT_TRUE(ImageOf(Picture{3, 3, picture.pixels}).isNull());
    EXPECT_TRUE(ImageOf(Picture{}).isNull());
}

TEST(PictureViewTest, DrawsTheEmulatorsPixelsSharpAtEveryWholeScale) {
    // One pixel in four white, the rest black: any smoothing would grey them.
    const Picture checks =
        Drawn(256, 240, [](uint32_t x, uint32_t y) { return (x + y) % 4 == 0 ? 0xFFFFFFU : 0U; });
    // The scale is the whole number width / 256. 512 gives 2, and 600 also gives 2, so the 600 by
    // 500 view draws 512 by 480 rather than stretching the picture.
    for (const QSize size : {QSize(256, 240), QSize(512, 480), QSize(600, 500)}) {
        SCOPED_TRACE(size.width());
        PictureView view(size, nullptr);
        view.Show(InFile(checks));
        const QImage drawn = view.pixmap().toImage();
        const int times = size.width() / 256;
        ASSERT_EQ(drawn.size(), QSize(256, 240) * times);
        for (int y = 0; y < drawn.height(); y += 7) {
            for (int x = 0; x < drawn.width(); x += 5) {
                const uint32_t expected =
                    ((x / times) + (y / times)) % 4 == 0 ? 0xFFFFFFFFU : 0xFF000000U;
                ASSERT_EQ(drawn.pixel(x, y), expected) << x << "," << y;
            }
        }
    }
}

TEST(PictureViewTest, SaysWhyWhereThereIsNoPictureToTheEyeAndToTheScreenReader) {
    struct Case {
        PictureFinding finding;
        const char* text;
    };
    const std::vector<Case> cases = {
        {PictureFinding{PictureSource::None, {}, {}, {}}, "No picture"},
        {PictureFinding{PictureSource::InFile, {}, {}, "The picture in this state is damaged."},
         "Picture missing"},
        {PictureFinding{PictureSource::BesideFile, "/s/game.state1.png", {}, "Bad CRC."},
         "Picture missing"},
    };
    for (const Case& c : cases) {
        PictureView view(QSize(256, 240), nullptr);
        // A picture is shown first, so each case checks that Show clears it as well.
        view.Show(InFile(Scene(0x3080F0, 1)));
        view.Show(c.finding);
        EXPECT_EQ(view.text().toStdString(), c.text);
        EXPECT_TRUE(view.pixmap().isNull());
        // The tooltip and the accessible description both carry the problem text, which is empty
        // for the None case.
        EXPECT_EQ(view.toolTip().toStdString(), c.finding.problem);
        EXPECT_EQ(view.accessibleDescription().toStdString(), c.finding.problem);
    }
}

TEST(PictureViewTest, ChooseAStateShowsEachRowsPictureAndTheSelectedOneLarge) {
    const std::vector<uint32_t> skies = {0x3080F0, 0x202040, 0xF09030, 0x40A040};
    std::vector<ListRow> rows;
    for (int slot = 1; slot <= 4; ++slot) {
        rows.push_back(
            ListRow{"Slot " + std::to_string(slot),
                    "2026-11-0" + std::to_string(slot) + " 11:34:4" + std::to_string(slot),
                    {},
                    InFile(Scene(skies[static_cast<size_t>(slot - 1)], slot))});
    }
    // The fourth row keeps no picture, only a problem, so it tests the missing case inside the
    // list.
    rows[3].picture = PictureFinding{PictureSource::InFile, {}, {}, "The picture is damaged."};
    ListDialog dialog("Choose a State in game.bsz", ListRow{"State", "Saved"}, rows, nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), "Choose a State in game.bsz");
    QTreeWidget* list = dialog.List();
    // With pictures in the rows, the dialog gets a large picture pane.
    // AListWithoutPicturesKeepsItsPlainLayout shows that it has none otherwise.
    ASSERT_NE(dialog.Picture(), nullptr);
    for (int row = 0; row < 3; ++row) {
        EXPECT_FALSE(list->topLevelItem(row)->icon(0).isNull()) << row;
    }
    EXPECT_EQ(list->topLevelItem(3)->toolTip(0).toStdString(),
              "Picture missing: The picture is damaged.");
    // The large picture follows the selection, pixel for pixel.
    EXPECT_EQ(dialog.Picture()->Image().pixel(0, 0), 0xFF3080F0U);
    list->setCurrentItem(list->topLevelItem(2));
    EXPECT_EQ(dialog.Picture()->Image().pixel(0, 0), 0xFFF09030U);
    const QPixmap large = dialog.Picture()->pixmap();
    // The pixmap may be drawn at the screen's device pixel ratio, so picture coordinates are
    // scaled by it.
    const auto scale = static_cast<int>(large.devicePixelRatio());
    // Row index 2 holds slot 3, whose block spans x from 165 to 196 and rows 168 to 199. So (170,
    // 180) must be block colour.
    EXPECT_EQ(large.toImage().pixel(170 * scale, 180 * scale), 0xFFF8D020U);
    // A screenshot is saved only when this variable names a folder.
    if (const char* folder = std::getenv("QUORVANE_SCREENSHOTS")) {
        list->setCurrentItem(list->topLevelItem(0));
        dialog.grab().save(QString(folder) + "/choose-a-state-pictures.png");
    }
    list->setCurrentItem(list->topLevelItem(3));
    EXPECT_EQ(dialog.Picture()->text().toStdString(), "Picture missing");
    EXPECT_EQ(dialog.Picture()->toolTip().toStdString(), "The picture is damaged.");
}

TEST(PictureViewTest, AListWithoutPicturesKeepsItsPlainLayout) {
    const std::vector<ListRow> rows = {{"Slot 1", "2026-11-05 20:15:40"},
                                       {"Slot 2", "2026-11-05 20:15:50"}};
    ListDialog dialog("Choose a State in game.bsz", ListRow{"State", "Saved"}, rows, nullptr);
    EXPECT_EQ(dialog.Picture(), nullptr);
    EXPECT_TRUE(dialog.List()->topLevelItem(0)->icon(0).isNull());
}

TEST(PictureViewTest, PictureWindowNamesTheStateAndWhereItsPictureCameFrom) {
    struct Case {
        PictureFinding finding;
        const char* where;
    };
    const std::vector<Case> cases = {
        {InFile(Scene(0x3080F0, 2)), "The picture is kept in the state itself."},
        {PictureFinding{
             PictureSource::BesideFile, "/home/p/states/game.state1.png", Scene(0x202040, 3), {}},
         "The picture is the file game.state1.png beside the state."},
        {PictureFinding{PictureSource::InFile, {}, {}, "The picture in this state is damaged."},
         "The picture in this state is damaged."},
        {PictureFinding{}, "The emulator that saved this state keeps no picture with it."},
    };
    // One window serves all four cases, so each Show must replace what the one before left.
    PictureWindow window;
    for (const Case& c : cases) {
        window.Show("game.bsz (Quick/Slot 1.bst)", c.finding);
        EXPECT_EQ(window.windowTitle().toStdString(), "Picture of game.bsz (Quick/Slot 1.bst)");
        EXPECT_EQ(window.Where()->text().toStdString(), c.where);
        // A pixmap is drawn exactly when the finding is one that Shown() accepts.
        EXPECT_EQ(window.View()->pixmap().isNull(), !c.finding.Shown());
    }
}

}  // namespace
}  // namespace quorvane
