/*
 * Hosts the ModelView as the central widget, fixed at the client size converted from twips, with
 * the model's caption as the title, updated whenever the view signals a change. It centres itself
 * on the screen only on its first show and leaves the decision to close to the model's
 * RequestClose. Drops of local files are accepted only while a callback set through
 * OpenDroppedFilesWith exists, and the callback runs after the drop has finished.
 */
#include "gui/main_window.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QIcon>
#include <QLayout>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QUrl>

#include "gui/control_widgets.h"
#include "gui/model_view.h"
#include "gui/qt_gui_services.h"
#include "gui/qt_resources.h"
#include "window/window_tables.h"

namespace quorvane {

MainWindow::MainWindow(ControlModel& model, GuiServices& gui, QWidget* parent)
    : QMainWindow(parent), m_model(model), m_view(new ModelView(model, menuBar(), this)) {
    LoadResources();
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowIcon(QIcon(QStringLiteral(":/icons/quorvane-editor.png")));
    setCentralWidget(m_view);
    m_view->setFixedSize(TwipsToPixels(kClientWidth), TwipsToPixels(kClientHeight));
    // The window follows its fixed client area and the menu bar above it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    setWindowTitle(QString::fromStdString(model.WindowCaption()));
    connect(m_view, &ModelView::WindowCaptionChanged, this,
            [this] { setWindowTitle(QString::fromStdString(m_model.WindowCaption())); });

    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::WindowShortcut);
    // gui is captured by reference, so it must outlive the window.
    connect(help, &QShortcut::activated, this, [&gui] { gui.ShowHelp(); });
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // m_placed limits centring to the first show; later shows keep whatever position the window
    // has then.
    if (!m_placed) {
        m_placed = true;
        QRect frame = frameGeometry();
        frame.moveCenter(screen()->availableGeometry().center());
        move(frame.topLeft());
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (m_model.RequestClose()) {
        event->accept();
    } else {
        event->ignore();
    }
}

namespace {

// The first local file among what is dragged, if any.
std::optional<ChosenFile> DroppedFile(const QMimeData* data) {
    if (data == nullptr) {
        return std::nullopt;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            return ChosenFileAt(url.toLocalFile());
        }
    }
    return std::nullopt;
}

}  // namespace

void MainWindow::OpenDroppedFilesWith(std::function<void(const ChosenFile&)> open) {
    m_openDropped = std::move(open);
    // An empty function turns drop acceptance off as well as clearing the callback.
    setAcceptDrops(static_cast<bool>(m_openDropped));
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // An unaccepted drag enter refuses the drag, so only drags carrying a local file show a drop
    // cursor.
    if (m_openDropped && DroppedFile(event->mimeData())) {
        event->acceptProposedAction();
    }
}

void MainWindow::dropEvent(QDropEvent* event) {
    std::optional<ChosenFile> file = DroppedFile(event->mimeData());
    if (!m_openDropped || !file) {
        return;
    }
    event->acceptProposedAction();
    // The open may ask a question first: it waits until the drag has ended.
    QTimer::singleShot(0, this, [this, file = *file] { m_openDropped(file); });
}

}  // namespace quorvane
