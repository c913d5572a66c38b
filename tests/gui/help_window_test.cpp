/*
 * Checks where the help window goes: PlaceBeside's arithmetic against a fixed screen, then
 * QtGuiServices showing the help beside a real offscreen window and hiding it on Escape or Ctrl+W.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>

#include "gui/qt_gui_services.h"
#include "gui_test_support.h"

namespace quorvane {
namespace {

TEST(HelpWindowTest, GoesBesideTheWindowOnTheSideWithRoom) {
    const QRect screen(0, 0, 1920, 1080);
    const QSize help(640, 560);
    struct Case {
        QRect window;
        QPoint place;
    };
    // The help is 640 by 560 on a 1920 by 1080 screen. A window at 100..699 gets it at 700, and
    // one at 1300..1899 gets it at 1300 - 640 = 660. With under 640 free on both sides, it sits
    // against the screen edge of the side with more room: 320 on the right against 300 on the left
    // gives 1280. A place that would pass the bottom or top edge has y pulled in, to 1080 - 560 =
    // 520 or to 0.
    const Case cases[] = {
        {QRect(100, 200, 600, 450), QPoint(700, 200)},    // right
        {QRect(1300, 200, 600, 450), QPoint(660, 200)},   // left
        {QRect(100, 800, 600, 450), QPoint(700, 520)},    // right, up to the bottom edge
        {QRect(100, -30, 600, 450), QPoint(700, 0)},      // right, down to the top edge
        {QRect(300, 100, 1300, 800), QPoint(1280, 100)},  // no room: the far edge
        {QRect(400, 100, 1300, 800), QPoint(0, 100)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlaceBeside(c.window, help, screen), c.place)
            << c.window.x() << "," << c.window.y();
    }
    EXPECT_EQ(PlaceBeside(QRect(2020, 100, 600, 450), help, QRect(1920, 0, 1920, 1080)),
              QPoint(2620, 100))
        << "a second screen";
}

// The help of a window shown on the offscreen screen, and the keys that close it.
TEST(HelpWindowTest, OpensBesideTheWindowItWasAskedFromAndClosesWithEscapeOrControlW) {
    QWidget window;
    window.resize(120, 80);
    window.move(20, 40);
    ASSERT_TRUE(testing::ShowActive(window));
    const QRect screen = window.screen()->availableGeometry();
    // The expected place holds only when 640 pixels are free right of the frame, so a narrower
    // screen stops the test here.
    ASSERT_GE(screen.width(), window.frameGeometry().right() + 1 + 640);
    QtGuiServices gui;

    for (QKeyCombination keys : {QKeyCombination(Qt::Key_Escape), Qt::CTRL | Qt::Key_W}) {
        SCOPED_TRACE(QKeySequence(keys).toString().toStdString());
        QApplication::setActiveWindow(&window);
        gui.ShowHelp();
        // The help window may come into being only after ShowHelp returns, so the test waits for
        // it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return gui.HelpWindow() != nullptr; }));
        QTextBrowser* help = gui.HelpWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(help));
        EXPECT_EQ(help->frameGeometry().topLeft(),
                  QPoint(window.frameGeometry().right() + 1, window.frameGeometry().top()));

        QTest::keyClick(help, keys.key(), keys.keyboardModifiers());

        EXPECT_FALSE(help->isVisible());
    }
}

}  // namespace
}  // namespace quorvane
