#include "mainwindow/MDIMain.h"
#include "platform/PlainLook.h"
#include "platform/Platform.h"
#include "platform/QuitSignals.h"
#include "platform/Twips.h"

#include <QApplication>
#include <csignal>

int main(int argc, char** argv) {
#ifdef SIGXFSZ
    // A file-size limit fails the write that meets it (the save then says so) instead of ending the
    // program.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnovista"));
    PlainLook::InstallApplicationStyle();
    Twips::SetFontPoints(QApplication::font().pointSizeF());
    OneFillThreadUntilFirstPaint();
    MDIMain window;
    // The desktop ending its session (SIGTERM) or Ctrl+C (SIGINT) closes the program as its close
    // command does, from the start: a question of the start-up may be waiting for its answer then.
    QuitSignals quitSignals(&window);
    window.Load();
    // Closed while the start-up waited for an answer: the program has ended.
    if (!window.isVisible()) return 0;
    return QApplication::exec();
}
