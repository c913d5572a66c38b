// A Qt Widgets window with a menu bar and nothing else, of about the editor's size:
// what any Qt window costs to start, against which the editor's start-up is measured.
#include <QApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare window"));

    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Open"))->setShortcut(QKeySequence::Open);
    file->addAction(QStringLiteral("&Save"))->setShortcut(QKeySequence::Save);
    file->addSeparator();
    file->addAction(QStringLiteral("E&xit"))->setShortcut(QKeySequence::Quit);
    window.menuBar()->addMenu(QStringLiteral("&Options"))->addAction(QStringLiteral("&Default"));
    QMenu* help = window.menuBar()->addMenu(QStringLiteral("&Help"));
    help->addAction(QStringLiteral("&Help"));
    help->addAction(QStringLiteral("&About"));

    window.setFixedSize(577, 420);
    window.show();
    return QApplication::exec();
}
