#include "instrument/BluetoothWindows.h"

#include "core/ConfigManager.h"
#include "core/MDIMain.h"
#include "instrument/frmTextTerminal.h"
#include "link/Bluetooth.h"
#include "platform/Basic.h"
#include "platform/Forms.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

namespace BluetoothWindows {

void Install(MDIMain& main) {
    QObject::connect(main.tmrBlue, &QTimer::timeout, &main, [] { Bluetooth::PollReception(); });
    const QPointer<MDIMain> window(&main);
    Bluetooth::ReceptionHooks hooks;
    hooks.pollTimer = [window](bool on) {
        if (!window) return;
        if (on) {
            window->tmrBlue->start();
        } else {
            window->tmrBlue->stop();
        }
    };
    // The progress timer drives the connect dialog's progress bar once that dialog exists.
    hooks.progress = [window](bool on) {
        if (!window) return;
        if (on) {
            window->tmrBlueMsg->start();
        } else {
            window->tmrBlueMsg->stop();
        }
    };
    hooks.statusBar = [window] {
        if (window) window->UpdateStatusBar();
    };
    hooks.showText = [](const QString& text) {
        Forms::get<frmTextTerminal>()->txtScreen->setPlainText(text);
    };
    hooks.alarmsChanged = [window] {
        if (!window) return;
        for (int k = 0; k < 4; ++k) {
            if (window->txtAlarm[k])
                window->txtAlarm[k]->setText(Basic::LocaleNumberText(ConfigManager::CfgSingle[k]));
        }
    };
    Bluetooth::SetReceptionHooks(std::move(hooks));
}

} // namespace BluetoothWindows
