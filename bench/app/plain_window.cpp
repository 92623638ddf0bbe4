// plain_qt_window: a Qt program that shows one empty window of the main
// window's size, titled "PlainWindow", and runs until it is killed; the
// start-up bench's yardstick for what any Qt window costs to come up.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("PlainWindow");
    window.resize(1024, 720);
    window.show();
    return app.exec();
}
