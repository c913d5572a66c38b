/*
 * Provides the editor's GUI services through Qt: message boxes, file and list choosers, the wait
 * cursor, the help and picture windows, settings, and running work off the main thread. Free
 * helpers build each dialog and return it unshown, and QtGuiServices runs them modally over the
 * active window. m_waiting records whether the override cursor is set, so ShowMessage can drop it
 * while a box waits and the destructor can restore it. The help and picture windows are made on
 * first use, reused afterwards, and placed beside the calling window only while they are hidden.
 */
#include "gui/qt_gui_services.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QListView>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QSplitter>
#include <QStringList>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <exception>
#include <thread>

#include "document/backups_folder.h"
#include "gui/list_dialog.h"
#include "gui/picture_window.h"
#include "gui/qt_resources.h"

namespace quorvane {

namespace {

QMessageBox::Icon ToQt(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::Critical:
            return QMessageBox::Critical;
    }
    // Reached only with a value outside the listed enumerators.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ToQt(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::Ok:
            return QMessageBox::Ok;
        case MessageButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case MessageButtons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

MessageResult FromQt(int button) {
    switch (button) {
        case QMessageBox::Yes:
            return MessageResult::Yes;
        case QMessageBox::No:
            return MessageResult::No;
        case QMessageBox::Cancel:
            return MessageResult::Cancel;
        default:
            // exec returns the pressed standard button, and any button other than Yes, No or
            // Cancel maps to Ok.
            return MessageResult::Ok;
    }
}

constexpr QSize kHelpWindowSize(640, 560);

// Drops the user's input to every window while background work runs: the
// window still paints, but nothing can be edited, chosen or closed meanwhile.
// Input to `open`, when given, and to what it holds still reaches them.
class InputBlocker : public QObject {
  public:
    // Installed on the application, so it sees every object's events first; the destructor removes
    // it, so the blocking lasts exactly as long as the blocker's scope.
    explicit InputBlocker(const QWidget* open) : m_open(open) { qApp->installEventFilter(this); }
    ~InputBlocker() override { qApp->removeEventFilter(this); }
    InputBlocker(const InputBlocker&) = delete;
    InputBlocker& operator=(const InputBlocker&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (Reaches(watched)) {
            return QObject::eventFilter(watched, event);
        }
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::ContextMenu:
            case QEvent::Drop:
                // Returning true swallows the event before its target sees it.
                return true;
            case QEvent::Close:
                // An ignored close event tells Qt the window refused to close, so a close from the
                // title bar is refused, not merely unseen.
                event->ignore();
                return true;
            default:
                return QObject::eventFilter(watched, event);
        }
    }

  private:
    // The window system's input reaches the open dialog's window before its widgets.
    bool Reaches(QObject* watched) const {
        if (m_open == nullptr) {
            return false;
        }
        if (watched == m_open->windowHandle()) {
            return true;
        }
        // The cast follows the isWidgetType check, which guarantees a QWidget.
        return watched->isWidgetType() &&
               (watched == m_open || m_open->isAncestorOf(static_cast<QWidget*>(watched)));
    }

    const QWidget* m_open;
};

// Work that ends within this time never shows the progress dialog.
constexpr auto kProgressDelay = std::chrono::milliseconds(500);

QString FromBytes(const std::string& path) {
    // The path's bytes are read in the local file-name encoding, the inverse of encodeName in
    // ChosenFileAt.
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// The editor's settings, in the user's configuration folder.
std::unique_ptr<QSettings> EditorSettings() {
    // A fresh QSettings is made for each call and dropped straight after its one read or write,
    // and dropping it writes pending changes back.
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("quorvane-editor"),
                                       QStringLiteral("settings"));
}

// Where the side bar keeps each place's URL (QUrlModel::UrlRole).
constexpr int kSidebarUrlRole = Qt::UserRole + 1;

// Shows the side bar's places by their labels: the side bar itself would name each
// folder alone ("states", "SaveStates"), and says it again as each folder loads.
class LabelledPlaces : public QStyledItemDelegate {
  public:
    LabelledPlaces(QHash<QUrl, QString> labels, QObject* parent)
        : QStyledItemDelegate(parent), m_labels(std::move(labels)) {}

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // Only the places added by CreateOpenDialog are found by URL; the dialog's own places have
        // no entry and keep Qt's text.
        const auto label = m_labels.constFind(index.data(kSidebarUrlRole).toUrl());
        if (label != m_labels.constEnd()) {
            option->text = *label;
        }
    }

  private:
    QHash<QUrl, QString> m_labels;
};

}  // namespace

QPoint PlaceBeside(const QRect& window, QSize size, const QRect& screen) {
    // The first choice is flush against the window's right edge with the tops aligned;
    // QRect::right() is left + width − 1, hence the + 1.
    QPoint place(window.right() + 1, window.top());
    // Example: on a screen spanning 0..1919, a window from 1200 to 1799 and a width of 400 give
    // 1800, whose end at 2200 passes 1920, so x becomes 1200 − 400 = 800.
    if (place.x() + size.width() > screen.right() + 1) {
        place.setX(window.left() - size.width());
    }
    // Where neither side has room, as far from the window's middle as the screen allows.
    if (place.x() < screen.left()) {
        // Example: a window from 100 to 1800 on that screen with width 400: the right side gives
        // 1801 and the left gives −300; the window's centre, 950, is left of the screen's, 959, so
        // x = 1920 − 400 = 1520.
        place.setX(window.center().x() < screen.center().x() ? screen.right() + 1 - size.width()
                                                             : screen.left());
    }
    // A size wider than the screen would start left of it by the rule above; this keeps its left
    // edge on screen.
    place.setX(std::max(place.x(), screen.left()));
    // First pulled up so the bottom fits, then down to the screen's top, so the top edge wins
    // where the size is taller than the screen.
    place.setY(std::max(std::min(place.y(), screen.bottom() + 1 - size.height()), screen.top()));
    return place;
}

std::unique_ptr<QMessageBox> CreateMessageBox(const std::string& text, const std::string& title,
                                              MessageIcon icon, MessageButtons buttons,
                                              QWidget* parent, DefaultButton defaultButton) {
    QString lines = QString::fromStdString(text);
    // A CRLF pair becomes two newlines here, not one.
    lines.replace(u'\r', u'\n');
    auto box = std::make_unique<QMessageBox>(ToQt(icon), QString::fromStdString(title), lines,
                                             ToQt(buttons), parent);
    // Plain text, so characters that look like markup show as written.
    box->setTextFormat(Qt::PlainText);
    // A No default applies only where No is among the buttons; with Ok alone it falls through to
    // Ok.
    if (defaultButton == DefaultButton::No && buttons != MessageButtons::Ok) {
        box->setDefaultButton(QMessageBox::No);
    } else {
        // The first button is the default, as in the original message boxes.
        box->setDefaultButton(buttons == MessageButtons::Ok ? QMessageBox::Ok : QMessageBox::Yes);
    }
    return box;
}

ChosenFile ChosenFileAt(const QString& path) {
    // The full path in the file system's own bytes, and the bare file name as UTF-8 for display.
    return ChosenFile{QFile::encodeName(path).toStdString(),
                      QFileInfo(path).fileName().toStdString()};
}

std::unique_ptr<QFileDialog> CreateOpenDialog(const std::string& title, const std::string& filter,
                                              QWidget* parent, const std::string& startFolder,
                                              const std::vector<FolderPlace>& places) {
    auto dialog = std::make_unique<QFileDialog>(parent, QString::fromStdString(title));
    // Qt's own dialog, on every platform: native ones may match patterns case-sensitively.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // Qt reads a filter's patterns from its last parentheses and, with the details
    // hidden, shows what comes before them: the description as given.
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    // The filter reads as description|patterns pairs with patterns split by ';', and an odd last
    // part is dropped; for example "States|*.st;*.sav|All|*" gives "States (*.st *.sav)" and "All
    // (*)".
    const QStringList parts = QString::fromStdString(filter).split(u'|');
    QStringList nameFilters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        nameFilters << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
    }
    dialog->setNameFilters(nameFilters);
    // Pipes, sockets and devices are listed and can be chosen too: the editor says
    // why it cannot open one, where a hidden entry would leave the Open button dead.
    dialog->setFilter((dialog->filter() & ~QDir::CaseSensitive) | QDir::System);
    // A start folder that is empty or not a directory leaves the dialog's default folder.
    if (const QString start = FromBytes(startFolder);
        !start.isEmpty() && QFileInfo(start).isDir()) {
        dialog->setDirectory(start);
    }
    QList<QUrl> urls = dialog->sidebarUrls();
    QHash<QUrl, QString> labels;
    for (const FolderPlace& place : places) {
        const QString folder = FromBytes(place.folder);
        const QUrl url = QUrl::fromLocalFile(folder);
        // Places that are not existing directories, or that the side bar already lists, are
        // skipped and get no label.
        if (QFileInfo(folder).isDir() && !urls.contains(url)) {
            urls << url;
            labels.insert(url, QString::fromStdString(place.label));
        }
    }
    dialog->setSidebarUrls(urls);
    // Found by object name; without such a child, the labels and the widening are both skipped.
    if (auto* sidebar = dialog->findChild<QListView*>(QStringLiteral("sidebar"))) {
        sidebar->setItemDelegate(new LabelledPlaces(labels, sidebar));
        // Wide enough for the labels, which would otherwise be cut to their first letters.
        if (auto* splitter = dialog->findChild<QSplitter*>(QStringLiteral("splitter"))) {
            // The widest label, plus both frame edges, plus room for a vertical scroll bar.
            const int wanted = sidebar->sizeHintForColumn(0) + sidebar->frameWidth() * 2 +
                               sidebar->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
            QList<int> sizes = splitter->sizes();
            if (sizes.size() == 2 && sizes[0] < wanted) {
                // The side bar's extra width comes out of the file list, which never goes below
                // zero.
                sizes[1] = std::max(sizes[1] - (wanted - sizes[0]), 0);
                sizes[0] = wanted;
                splitter->setSizes(sizes);
            }
        }
    }
    return dialog;
}

QString QtGuiServices::DefaultHelpPath() {
    // The data folder relative to the binary and the help file's name are preprocessor macros;
    // cleanPath folds away any ".." in the joined path.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/" QUORVANE_DATA_FROM_BIN "/" QUORVANE_HELP_FILE));
}

QtGuiServices::QtGuiServices(QString helpPath) : m_helpPath(std::move(helpPath)) {}

QtGuiServices::~QtGuiServices() {
    // A wait cursor still set at destruction is restored, so Qt's override cursor does not outlive
    // the services.
    if (m_waiting) {
        QApplication::restoreOverrideCursor();
    }
}

MessageResult QtGuiServices::ShowMessage(const std::string& text, const std::string& title,
                                         MessageIcon icon, MessageButtons buttons,
                                         DefaultButton defaultButton) {
    std::unique_ptr<QMessageBox> box =
        CreateMessageBox(text, title, icon, buttons, QApplication::activeWindow(), defaultButton);
    // A message during a load waits for the user: the normal pointer shows meanwhile.
    bool waiting = m_waiting;
    ShowNormalCursor();
    MessageResult result = FromQt(box->exec());
    if (waiting) {
        ShowWaitCursor();
    }
    return result;
}

std::optional<ChosenFile> QtGuiServices::ChooseFileToOpen(const std::string& title,
                                                          const std::string& filter,
                                                          const std::string& startFolder,
                                                          const std::vector<FolderPlace>& places) {
    std::unique_ptr<QFileDialog> dialog =
        CreateOpenDialog(title, filter, QApplication::activeWindow(), startFolder, places);
    // Cancelling, or accepting with nothing selected, gives no file.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return ChosenFileAt(dialog->selectedFiles().constFirst());
}

std::optional<size_t> QtGuiServices::ChooseFromList(const std::string& title,
                                                    const ListRow& headings,
                                                    const std::vector<ListRow>& rows) {
    ListDialog dialog(title, headings, rows, QApplication::activeWindow());
    // The result is the dialog's own chosen row, whatever exec returns.
    dialog.exec();
    return dialog.ChosenRow();
}

// The wait cursor is a state, not a stack: showing it twice needs one restore.
void QtGuiServices::ShowWaitCursor() {
    if (!m_waiting) {
        // Qt's override cursors do stack, so m_waiting keeps this to one set for each restore.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_waiting = true;
    }
}

void QtGuiServices::ShowNormalCursor() {
    if (m_waiting) {
        QApplication::restoreOverrideCursor();
        m_waiting = false;
    }
}

void QtGuiServices::ShowHelp() {
    // The window the user asked from, which the help then opens beside.
    QPointer<QWidget> from = QApplication::activeWindow();
    // Deferred to the event loop, so this returns first; the QPointer turns null if the window is
    // destroyed meanwhile, and the help then opens without a placement.
    QTimer::singleShot(0, this, [this, from] { OpenHelp(from); });
}

void QtGuiServices::EndProgram() {
    // exit rather than quit: quit would first ask every window to close, running the
    // window's close rule a second time.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
}

void QtGuiServices::RunInBackground(const std::string& what, const std::function<void()>& work) {
    RunAway(what, work, nullptr);
}

void QtGuiServices::RunStoppable(const std::string& what, const std::function<void()>& work,
                                 StopRequest& stop) {
    RunAway(what, work, &stop);
}

void QtGuiServices::RunAway(const std::string& what, const std::function<void()>& work,
                            StopRequest* stop) {
    // The window stays as it is, greyed by nothing: short work passes unseen.
    QDialog progress(QApplication::activeWindow());
    progress.setObjectName(QStringLiteral("backgroundProgress"));
    progress.setWindowTitle(
        QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle() : QString());
    // Window-modal blocks only the parent window in Qt, and the InputBlocker below covers the
    // others.
    progress.setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(&progress);
    layout->addWidget(new QLabel(QString::fromStdString(what), &progress));
    auto* bar = new QProgressBar(&progress);
    // A range of 0..0 makes the bar a busy indicator with no percentage.
    bar->setRange(0, 0);
    layout->addWidget(bar);
    if (stop != nullptr) {
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, &progress);
        layout->addWidget(buttons);
        // Cancel, Escape and the title bar's close button alike.
        QObject::connect(buttons, &QDialogButtonBox::rejected, &progress, &QDialog::reject);
        // Rejecting hides the dialog and only asks the work to stop; RunAway still waits for the
        // worker to return.
        QObject::connect(&progress, &QDialog::rejected, &progress, [stop] { stop->Ask(); });
    }
    // Only a stoppable run lets input reach its dialog, so its Cancel works; otherwise every
    // window's input is dropped.
    InputBlocker blocker(stop != nullptr ? &progress : nullptr);
    QEventLoop loop;
    std::exception_ptr failure;
    // The worker captures locals by reference, and the join below keeps them alive until it ends.
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            // An exception is carried across the thread and rethrown on the calling thread after
            // the join.
            failure = std::current_exception();
        }
        // Queued, so it reaches the loop even if the work ends before it runs.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // Tied to the dialog, so if the loop quits before the delay and the dialog is destroyed, show
    // never runs.
    QTimer::singleShot(kProgressDelay, &progress, &QWidget::show);
    // A nested event loop: windows keep painting while the caller waits here.
    loop.exec();
    // The worker has already posted the quit, so the join waits only for its last steps.
    worker.join();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

std::string QtGuiServices::BackupFolder() {
    const std::string backups = BackupsFolder();
    // Only the folder holding the backups folder is created here; an empty backups path gives an
    // empty result.
    const QString data = QFileInfo(QFile::decodeName(QByteArray::fromStdString(backups))).path();
    if (backups.empty() || !QDir().mkpath(data)) {
        return {};
    }
    return backups;
}

bool QtGuiServices::OpenFolder(const std::string& folder) {
    if (folder.empty()) {
        return false;
    }
    QString path = QFile::decodeName(QByteArray::fromStdString(folder));
    // The folder is created first so that a folder not yet made can still be opened; failure of
    // either step gives false.
    return QDir().mkpath(path) && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

uint16_t QtGuiServices::RetroArchPort() {
    bool number = false;
    // Read as text and parsed, so a value stored as a number or as a string both work; anything
    // not numeric or outside 1..65535, 0 included, gives the default.
    const uint port = EditorSettings()
                          ->value(QStringLiteral("RetroArch/NetworkCommandPort"))
                          .toString()
                          .toUInt(&number);
    return number && port >= 1 && port <= 65535 ? static_cast<uint16_t>(port)
                                                : kDefaultRetroArchPort;
}

void QtGuiServices::ShowPicture(const std::string& title, const PictureFinding& picture) {
    if (m_picture == nullptr) {
        m_picture = std::make_unique<PictureWindow>();
        m_picture->setWindowIcon(QIcon(QStringLiteral(":/icons/quorvane-editor.png")));
    }
    m_picture->Show(title, picture);
    // Beside the editor's window, even where no window has the focus.
    QWidget* beside = QApplication::activeWindow();
    // When the picture window itself is active, or no window is, the first visible main window
    // stands in.
    if (beside == nullptr || beside == m_picture.get()) {
        beside = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && qobject_cast<QMainWindow*>(window) != nullptr) {
                beside = window;
                break;
            }
        }
    }
    // A window already showing keeps the place it has.
    if (beside != nullptr && !m_picture->isVisible()) {
        // adjustSize applies the layout's fixed size before it is measured.
        m_picture->adjustSize();
        // A window not yet shown has no frame to measure, so the other window's frame thickness is
        // added to its size.
        const QSize frame =
            m_picture->size() + beside->frameGeometry().size() - beside->geometry().size();
        m_picture->move(
            PlaceBeside(beside->frameGeometry(), frame, beside->screen()->availableGeometry()));
    }
    m_picture->show();
    m_picture->raise();
}

bool QtGuiServices::ShowsPicture() {
    return m_picture != nullptr && m_picture->isVisible();
}

std::optional<std::string> QtGuiServices::ReadSetting(const std::string& key) {
    const QVariant value = EditorSettings()->value(QString::fromStdString(key));
    if (!value.isValid()) {
        return std::nullopt;
    }
    // Values are kept percent-encoded as Latin-1, so any bytes round-trip through WriteSetting; a
    // space, for example, is stored as "%20".
    return QByteArray::fromPercentEncoding(value.toString().toLatin1()).toStdString();
}

void QtGuiServices::WriteSetting(const std::string& key, const std::string& value) {
    EditorSettings()->setValue(
        QString::fromStdString(key),
        QString::fromLatin1(QByteArray::fromStdString(value).toPercentEncoding()));
}

std::optional<std::string> QtGuiServices::EnvironmentVariable(const std::string& name) {
    // A variable that is set but empty gives an empty string, not nullopt.
    if (!qEnvironmentVariableIsSet(name.c_str())) {
        return std::nullopt;
    }
    return qgetenv(name.c_str()).toStdString();
}

void QtGuiServices::OpenHelp(QWidget* beside) {
    // Checked on every call, so a help file that is gone even after the window was made is still
    // reported.
    if (!QFileInfo::exists(m_helpPath)) {
        QMessageBox::critical(
            QApplication::activeWindow(), QStringLiteral("Help"),
            QStringLiteral("The help file could not be found:\n%1").arg(m_helpPath));
        return;
    }
    if (m_help == nullptr) {
        // Resources are loaded before the icon below is read from its resource path.
        LoadResources();
        m_help = std::make_unique<QTextBrowser>();
        // The help outlives no editor: closing the editor's window ends the program.
        m_help->setAttribute(Qt::WA_QuitOnClose, false);
        m_help->setOpenExternalLinks(true);
        m_help->setWindowIcon(QIcon(QStringLiteral(":/icons/quorvane-editor.png")));
        m_help->resize(kHelpWindowSize);
        m_help->setSource(QUrl::fromLocalFile(m_helpPath));
        // The title is the loaded document's own title, read after setSource.
        m_help->setWindowTitle(m_help->documentTitle());
        for (const QKeySequence& keys :
             {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
            auto* shortcut = new QShortcut(keys, m_help.get());
            connect(shortcut, &QShortcut::activated, m_help.get(), &QWidget::close);
        }
    }
    if (beside != nullptr && !m_help->isVisible()) {
        // Frames not yet drawn are taken as wide as the other window's.
        const QSize frame =
            m_help->size() + beside->frameGeometry().size() - beside->geometry().size();
        m_help->move(
            PlaceBeside(beside->frameGeometry(), frame, beside->screen()->availableGeometry()));
    }
    // Each opening starts at the top of the help.
    m_help->verticalScrollBar()->setValue(0);
    m_help->show();
    m_help->raise();
    // raise only stacks the window on top, while activateWindow also gives it the keyboard focus.
    m_help->activateWindow();
}

}  // namespace quorvane
