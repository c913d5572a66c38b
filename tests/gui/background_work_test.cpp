/*
 * These tests check QtGuiServices' background runners. RunInBackground runs work on another thread
 * while the GUI thread keeps handling events. Meanwhile it shows a dialog named backgroundProgress
 * with the task's text and drops input, then removes the dialog and passes any exception on to the
 * caller. In RunStoppable, the dialog's Cancel button or the Escape key sets a StopRequest that
 * the work polls. Timers on the GUI thread watch for the dialog and act on it, and a promise or
 * the stop flag releases the work, so the outcome never depends on timing.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <functional>
#include <future>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "gui/qt_gui_services.h"
#include "gui_test_support.h"

namespace quorvane {
namespace {

// Returns the visible top-level widget with the progress object name, or null when none is
// showing. The tests use this to tell whether progress is on screen or gone.
QDialog* ProgressDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QStringLiteral("backgroundProgress") && widget->isVisible()) {
            return qobject_cast<QDialog*>(widget);
        }
    }
    return nullptr;
}

// The work waits until the test has seen what it looks for, so nothing here
// depends on how fast the machine is.
TEST(BackgroundWorkTest, TheWindowPaintsDropsInputAndShowsProgressWhileWorkRunsElsewhere) {
    QLineEdit box;
    ASSERT_TRUE(testing::ShowActive(box));
    QtGuiServices gui;
    std::promise<void> seen;
    std::future<void> seenFuture = seen.get_future();
    std::thread::id workThread;
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    // Each tick is a turn of the GUI event loop. More than three ticks proves events kept running
    // while the work blocked.
    ticker.start(10);
    QString label;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        // Waits until the dialog shows and a few ticks have passed. It then reads the label, types
        // into the box (this input must be dropped) and releases the work through the promise.
        if (QDialog* dialog = ProgressDialog(); dialog != nullptr && ticks > 3) {
            watcher.stop();
            label = dialog->findChild<QLabel*>()->text();
            QTest::keyClicks(&box, "typed while busy");
            seen.set_value();
        }
    });
    watcher.start(20);

    gui.RunInBackground("Packing the state", [&] {
        workThread = std::this_thread::get_id();
        // The 20-second wait bounds a hang. An ASSERT inside the lambda only returns from the
        // lambda.
        ASSERT_EQ(seenFuture.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    });

    // These checks rely on the call having returned only after the work ended.
    EXPECT_NE(workThread, std::this_thread::get_id());
    EXPECT_GT(ticks, 3) << "the window's events kept running";
    EXPECT_EQ(label, QStringLiteral("Packing the state"));
    EXPECT_EQ(box.text(), QString()) << "input while busy is dropped";
    EXPECT_EQ(ProgressDialog(), nullptr) << "the progress goes with the work";
    QTest::keyClicks(&box, "after");
    EXPECT_EQ(box.text(), QStringLiteral("after"));
}

// The work runs until it is asked to stop; the test cancels once the dialog shows,
// through the input blocker that drops every other click. The gestures reach the
// dialog's window first, as the window system's do, not the button itself.
TEST(BackgroundWorkTest, CancelOnTheBusyDialogAsksTheWorkToStop) {
    // Each gesture runs with its own box, services, stop request and watcher, so the first run
    // leaves nothing behind for the second.
    const std::vector<std::pair<const char*, std::function<void(QDialog&)>>> gestures = {
        {"Cancel clicked",
         [](QDialog& dialog) {
             QPushButton* cancel =
                 dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel);
             // The button's centre is mapped into dialog coordinates and sent to the dialog's
             // window handle, which the watcher made sure exists.
             QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {},
                               cancel->mapTo(&dialog, cancel->rect().center()));
         }},
        {"Escape pressed",
         [](QDialog& dialog) { QTest::keyClick(dialog.windowHandle(), Qt::Key_Escape); }},
    };
    for (const auto& [name, gesture] : gestures) {
        SCOPED_TRACE(name);
        QLineEdit box;
        ASSERT_TRUE(testing::ShowActive(box));
        QtGuiServices gui;
        StopRequest stop;
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            if (QDialog* dialog = ProgressDialog(); dialog != nullptr && dialog->windowHandle()) {
                watcher.stop();
                gesture(*dialog);
            }
        });
        watcher.start(20);
        bool stopped = false;
        gui.RunStoppable(
            "Reading the save state...",
            [&] {
                const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                // The work yields until it is asked to stop or 20 seconds pass. If no gesture
                // arrives in time, stopped stays false.
                while (!stop.Asked() && std::chrono::steady_clock::now() < end) {
                    std::this_thread::yield();
                }
                stopped = stop.Asked();
            },
            stop);
        EXPECT_TRUE(stopped) << "the gesture asked the work to stop";
        EXPECT_EQ(ProgressDialog(), nullptr);
    }
}

TEST(BackgroundWorkTest, ShortWorkShowsNoProgressAndWhatItThrowsReachesTheCaller) {
    QtGuiServices gui;
    bool ran = false;
    // The work finishes at once, so no dialog is found afterwards. The second call shows that a
    // throw inside the work reaches the caller.
    gui.RunInBackground("Unpacking the state", [&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(ProgressDialog(), nullptr);
    EXPECT_THROW(gui.RunInBackground("Unpacking the state", [] { throw std::bad_alloc(); }),
                 std::bad_alloc);
}

}  // namespace
}  // namespace quorvane
