// The connect sequence's hooks into the other windows: the main window, the lab-mode window and the
// tools panel take the instrument over.
#include "core/MDIMain.h"
#include "link/frmConnect.h"

void frmConnect::InstallWindows() {
    if (ConnectSequence::WindowsInstalled()) return;
    ConnectSequence::Windows windows;
    windows.updateStatusBar = [] {
        if (MDIMain* main = MDIMain::instance()) main->UpdateStatusBar();
    };
    ConnectSequence::SetWindows(std::move(windows));
}
