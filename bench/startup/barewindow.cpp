// A bare Qt window of the main window's size: the floor that start-up is compared with.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowFlags(Qt::FramelessWindowHint);
    window.resize(860, 600);
    window.show();
    return app.exec();
}
