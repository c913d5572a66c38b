#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Quorvane Save State Editor");
    window.setFixedSize(577, 401);
    window.show();
    return app.exec();
}
