/*
 * These tests cover the helpers that turn controls into widgets: twips to pixels, widget names,
 * spoken text, and FitCaption, which wraps a caption or narrows the font's stretch to fit a room.
 */
#include "gui/control_widgets.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>

#include <cmath>

namespace quorvane {
namespace {

TEST(ControlWidgetsTest, TwipsBecomeRoundedPixels) {
    // The pairs fit 15 twips to a pixel, rounded to nearest: 7 gives 0.47, so 0; 8 gives 0.53, so
    // 1; 280 gives 18.67, so 19; 8655 gives exactly 577.
    const std::pair<int, int> cases[] = {{15, 1},   {7, 0},      {8, 1},
                                         {280, 19}, {8655, 577}, {6015, 401}};
    for (auto [twips, pixels] : cases) {
        EXPECT_EQ(TwipsToPixels(twips), pixels) << twips;
    }
}

TEST(ControlWidgetsTest, NamesAndSpokenTextFollowTheControl) {
    const Control member{.name = "picEditing", .index = 3};
    const Control entry{.name = "mnuDefaultMapX", .caption = "Map &Right(X)"};
    const Control box{.name = "txtEnergy", .toolTipText = "Energy"};

    // A control with an index gets the index as a suffix; one without keeps its bare name.
    EXPECT_EQ(WidgetName(member), "picEditing_3");
    EXPECT_EQ(WidgetName(entry), "mnuDefaultMapX");
    // The & mnemonic marker is dropped from the caption; the box has no caption, so it speaks its
    // tool tip.
    EXPECT_EQ(AccessibleText(entry), "Map Right(X)");
    EXPECT_EQ(AccessibleText(box), "Energy");
}

TEST(ControlWidgetsTest, CaptionsWrapAndNarrowOnlyAsFarAsTheirRoomNeeds) {
    const QFont font = StandardFont();
    const QFontMetricsF metrics(font);
    const int line = static_cast<int>(std::ceil(metrics.height()));
    auto widthOf = [&](const QString& text) {
        return static_cast<int>(std::ceil(metrics.horizontalAdvance(text)));
    };
    struct Case {
        const char* name;
        QString caption;
        QSize room;
        QString text;
        bool narrowed;
    };
    const Case cases[] = {
        {"fits", "Bomb", QSize(widthOf("Bomb"), line), "Bomb", false},
        {"wraps into two lines", "Weapon Off When Through Doors",
         QSize(widthOf("Weapon Off When"), 2 * line), "Weapon Off When\nThrough Doors", false},
        {"narrows when only one line fits", "Right (X)", QSize(widthOf("Right (X)") - 3, line),
         "Right (X)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FittedCaption fitted = FitCaption(c.caption, font, c.room);

        EXPECT_EQ(fitted.text, c.text);
        EXPECT_EQ(fitted.font.stretch() < font.stretch(), c.narrowed);
        // Only the first line's width is checked against the room.
        EXPECT_LE(QFontMetricsF(fitted.font).horizontalAdvance(fitted.text.section(u'\n', 0, 0)),
                  c.room.width());
    }
}

TEST(ControlWidgetsTest, NarrowingStopsAtALimitWhenNothingFits) {
    const QFont font = StandardFont();

    // A 10 by 10 room cannot hold this caption at any stretch, so the stretch drops but stops at
    // kNarrowestCaptionStretch.
    FittedCaption fitted = FitCaption("Killed Kraid/Destroy Green Gem", font, QSize(10, 10));

    EXPECT_LT(fitted.font.stretch(), font.stretch());
    EXPECT_GE(fitted.font.stretch(), kNarrowestCaptionStretch);
}

}  // namespace
}  // namespace quorvane
