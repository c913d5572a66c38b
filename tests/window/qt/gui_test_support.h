#pragma once

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace quorvane::testing {

// Shows the window and makes it the active one, as shortcuts and focus need.
inline bool ShowActive(QWidget& window) {
    window.show();
    QApplication::setActiveWindow(&window);
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// Runs the action on the next modal dialog as soon as it is up, so that a test can
// answer a dialog that the code under test opens and waits for.
template <typename Action>
void WhenModal(Action action) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, action] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            poll->stop();
            poll->deleteLater();
            action(modal);
        }
    });
    poll->start(10);
}

}  // namespace quorvane::testing
