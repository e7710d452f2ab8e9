#include "mainwindow/MDIMain.h"
#include "platform/QuitSignals.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnovista"));
    MDIMain window;
    window.Load();
    // The desktop ending its session (SIGTERM) or Ctrl+C (SIGINT) closes the program as its close
    // command does.
    QuitSignals quitSignals(&window);
    return QApplication::exec();
}
