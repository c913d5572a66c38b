#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "document/posix_file_system.h"
#include "editor/editor.h"
#include "gui/main_window.h"
#include "gui/qt_gui_services.h"
#include "support/temp_folder.h"

namespace quorvane {
namespace {

using namespace std::chrono_literals;

// Acts on the modal dialogs that the code under test opens and waits for, one after
// the other, each as soon as it is up. After `limit` it gives up and closes whatever
// is still up, so that nothing waits for ever.
class ModalDriver {
  public:
    using Action = std::function<void(QWidget*)>;

    ModalDriver(std::vector<std::pair<const char*, Action>> steps, std::chrono::milliseconds limit)
        : m_steps(std::move(steps)) {
        QObject::connect(&m_poll, &QTimer::timeout, [this] { Poll(); });
        m_poll.start(10);
        m_deadline.setSingleShot(true);
        QObject::connect(&m_deadline, &QTimer::timeout, [this] { GiveUp(); });
        m_deadline.start(limit);
    }

    bool Finished() const { return m_done == m_steps.size(); }
    const std::string& Failure() const { return m_failure; }

  private:
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        // The dialog last acted on may be up for a moment longer.
        if (Finished() || modal == nullptr || modal == m_last.data() || !modal->isVisible()) {
            return;
        }
        const auto& [kind, action] = m_steps[m_done];
        if (!modal->inherits(kind)) {
            return;
        }
        m_last = modal;
        ++m_done;
        action(modal);
        if (Finished()) {
            m_poll.stop();
            m_deadline.stop();
        }
    }

    void GiveUp() {
        m_poll.stop();
        m_failure =
            "no " + std::string(Finished() ? "" : m_steps[m_done].first) + " came up in time";
        auto* closer = new QTimer;
        QObject::connect(closer, &QTimer::timeout, [closer] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                dialog->reject();
            } else {
                closer->deleteLater();
            }
        });
        closer->start(10);
    }

    std::vector<std::pair<const char*, Action>> m_steps;
    size_t m_done = 0;
    QPointer<QWidget> m_last;
    QTimer m_poll;
    QTimer m_deadline;
    std::string m_failure;
};

// Types into the widget that has the keyboard focus in `dialog`, as a user does,
// once the dialog is the active window.
void TypeInto(QWidget* dialog, const QString& text, Qt::Key key) {
    QApplication::setActiveWindow(dialog);
    dialog->activateWindow();
    // The offscreen platform does not move the activation by itself.
    if (!QTest::qWaitForWindowActive(dialog, 2000)) {
        return;
    }
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr) {
        return;
    }
    QTest::keyClicks(focus, text);
    QTest::keyClick(focus, key);
}

// The real window with the real dialogs and file layer, driven with the keyboard.
class HostilePathWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The file dialog keeps its history in a settings file: not the user's.
        QStandardPaths::setTestModeEnabled(true);
        window.show();
        ASSERT_TRUE(Activate(window));
    }

    static bool Activate(QWidget& widget) {
        QApplication::setActiveWindow(&widget);
        widget.activateWindow();
        return QTest::qWaitForWindowActive(&widget);
    }

    testing::TempFolder folder;
    PosixFileSystem files;
    QtGuiServices gui;
    Editor editor{gui, files};
    MainWindow window{editor.Model(), gui};
};

TEST_F(HostilePathWindowTest, AFifoTypedIntoTheOpenDialogFailsAtOnceAndTheWindowAnswers) {
    std::string pipe = folder.File("pipe.zst");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);

    // An open that waits for a writer is given one after a second, so that it ends
    // and the test can fail instead of hanging; that it was needed is recorded.
    std::atomic<bool> typed = false;
    std::atomic<bool> done = false;
    std::atomic<bool> waitedForAWriter = false;
    std::thread writer([&] {
        auto since = std::chrono::steady_clock::now();
        while (!done) {
            std::this_thread::sleep_for(20ms);
            if (!typed) {
                since = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - since >= 1s) {
                // Succeeds only while someone has the pipe open for reading.
                int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    waitedForAWriter = true;
                    ::close(fd);
                }
            }
        }
    });

    QString shown;
    ModalDriver driver({{"QFileDialog",
                         [&](QWidget* dialog) {
                             TypeInto(dialog, QString::fromStdString(pipe), Qt::Key_Return);
                             typed = true;
                         }},
                        {"QMessageBox",
                         [&](QWidget* box) {
                             shown = qobject_cast<QMessageBox*>(box)->text();
                             QTest::keyClick(box, Qt::Key_Return);
                         }}},
                       20s);
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    bool ended =
        QTest::qWaitFor([&] { return driver.Finished() || !driver.Failure().empty(); }, 25000);
    done = true;
    writer.join();

    EXPECT_TRUE(ended && driver.Finished()) << driver.Failure();
    EXPECT_FALSE(waitedForAWriter) << "the open waited for a writer";
    EXPECT_EQ(shown, QString::fromStdString(
                         "The file \"pipe.zst\" couldn't be opened.\nIn the folder \"" +
                         folder.Path().string() + "\".\nThis is a named pipe, not a file."));
    EXPECT_FALSE(editor.File().IsLoaded());
    EXPECT_EQ(window.windowTitle(), "Quorvane Save State Editor");

    // The window still answers: Ctrl+O brings the dialog up again, Escape closes it.
    ASSERT_TRUE(Activate(window));
    ModalDriver again(
        {{"QFileDialog", [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); }}}, 20s);
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    ended = QTest::qWaitFor([&] { return again.Finished() || !again.Failure().empty(); }, 25000);
    EXPECT_TRUE(ended && again.Finished()) << again.Failure();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(MessageBoxDefaultTest, NoIsTheDefaultWhereTheQuestionAsksForIt) {
    auto box = CreateMessageBox("game.zst has been changed", "Saving", MessageIcon::Question,
                                MessageButtons::YesNo, nullptr, DefaultButton::No);
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
    auto first = CreateMessageBox("Are you sure?", "Saving", MessageIcon::Question,
                                  MessageButtons::YesNo, nullptr);
    EXPECT_EQ(first->defaultButton(), first->button(QMessageBox::Yes));
}

}  // namespace
}  // namespace quorvane
