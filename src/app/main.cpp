#include "link/Link.h"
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
    // The program's link to the instrument, installed for the platform's callbacks and the link's
    // waits, which reach it without a caller to hand it over; it outlives the windows that use it,
    // and the port closing with the application finds no link gone.
    const LinkScope link;
    MDIMain window;
    // The desktop ending its session (SIGTERM) or Ctrl+C (SIGINT) closes the program as its close
    // command does, from the start: a question of the start-up may be waiting for its answer then.
    QuitSignals quitSignals(&window);
    window.Load();
    // Closed while the start-up waited for an answer: the program has ended.
    if (!window.isVisible()) return 0;
    return QApplication::exec();
}
