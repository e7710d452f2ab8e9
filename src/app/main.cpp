#include "mainwindow/MDIMain.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnovista"));
    MDIMain window;
    window.Load();
    return QApplication::exec();
}
