#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <string>

namespace quorvane::testing {

// Shows the window and makes it the active one, as shortcuts and focus need.
inline bool ShowActive(QWidget& window) {
    window.show();
    QApplication::setActiveWindow(&window);
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// Closes every modal widget that is up, so that whatever waits in its exec() returns.
inline void CloseModals() {
    for (int tries = 0; tries < 10; ++tries) {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            return;
        }
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        } else {
            modal->close();
        }
    }
}

// Answers the modal dialog that the code under test shows and waits for. Once a
// modal Dialog is up, `action` runs on it once; the action is expected to close it.
// Every wait is bounded: no modal within `limit`, a modal of another kind, or a
// modal still up `limit` after the action (the action did not close it, or the
// dialog answered with a dialog of its own) fails the test and closes whatever is
// up, so that no exec() waits for ever. Watching ends with the object, so that it
// never acts on a later test's dialog.
template <typename Dialog>
class ModalAnswer {
  public:
    explicit ModalAnswer(std::function<void(Dialog&)> action,
                         std::chrono::milliseconds limit = std::chrono::seconds(10))
        : m_action(std::move(action)), m_limit(limit.count()) {
        m_clock.start();
        QObject::connect(&m_poll, &QTimer::timeout, [this] { Poll(); });
        m_poll.start(10);
    }
    ~ModalAnswer() {
        m_poll.stop();
        EXPECT_TRUE(m_answered) << "no modal dialog was shown to answer";
    }
    ModalAnswer(const ModalAnswer&) = delete;
    ModalAnswer& operator=(const ModalAnswer&) = delete;

    bool Answered() const { return m_answered; }

  private:
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!m_answered) {
            if (modal != nullptr && modal->isVisible()) {
                auto* dialog = qobject_cast<Dialog*>(modal);
                if (dialog == nullptr) {
                    Fail(std::string("a modal ") + modal->metaObject()->className() +
                         " showed instead of the dialog expected");
                    return;
                }
                m_answered = true;
                m_clock.restart();
                m_action(*dialog);
            } else if (m_clock.hasExpired(m_limit)) {
                m_poll.stop();
                ADD_FAILURE() << "no modal dialog showed within " << m_limit << " ms";
            }
            return;
        }
        if (modal == nullptr) {
            m_poll.stop();
        } else if (m_clock.hasExpired(m_limit)) {
            Fail(std::string("a modal ") + modal->metaObject()->className() + " \"" +
                 modal->windowTitle().toStdString() + "\" was still up " + std::to_string(m_limit) +
                 " ms after the answer");
        }
    }

    void Fail(const std::string& what) {
        m_poll.stop();
        m_answered = true;
        ADD_FAILURE() << what;
        CloseModals();
    }

    std::function<void(Dialog&)> m_action;
    qint64 m_limit;
    QElapsedTimer m_clock;
    QTimer m_poll;
    bool m_answered = false;
};

}  // namespace quorvane::testing
