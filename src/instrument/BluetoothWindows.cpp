/*
 * Connects the Bluetooth reception to the program's windows: Install fills a set of callbacks and
 * hands them to Bluetooth::SetReceptionHooks in one call. Callbacks that touch the main window
 * hold it through a QPointer and skip that part once the window is gone. Those for the tools
 * panel, the connect dialog and the text terminal look up their form each time they run.
 */
#include "instrument/BluetoothWindows.h"

#include "core/ConfigManager.h"
#include "core/LanguageManager.h"
#include "instrument/frmTextTerminal.h"
#include "link/Bluetooth.h"
#include "link/frmConnect.h"
#include "mainwindow/MDIMain.h"
#include "platform/Basic.h"
#include "platform/Forms.h"
#include "tools/frmTools.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>

namespace BluetoothWindows {

namespace {

// The alarm and reference values as the user types them.
QString ThresholdText(int k) {
    return Basic::LocaleNumberText(ConfigManager::CfgSingle[k]);
}

} // namespace

void Install(MDIMain& main) {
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
    // During a burst the connect dialog shows its progress, advanced by the main window's timer.
    hooks.progress = [window](bool on) {
        if (!window) return;
        if (on) {
            window->tmrBlueMsg->start();
            frmConnect::Open();
        } else {
            window->tmrBlueMsg->stop();
            if (frmConnect* dialog = Forms::find<frmConnect>()) dialog->unload();
        }
    };
    hooks.statusBar = [window] {
        if (window) window->UpdateStatusBar();
    };
    hooks.showText = [](const QString& text) {
        Forms::get<frmTextTerminal>()->txtScreen->setPlainText(text);
    };
    hooks.clearFileList = [] { Forms::get<frmTools>()->lstFiles->clear(); };
    hooks.alarmsChanged = [window] {
        frmTools* tools = Forms::get<frmTools>();
        // The tools panel has five alarm boxes and the main window four, and both take
        // configuration values 0 upward, so box k shows the same value in each window. The panel
        // is filled even when the main window is gone.
        for (int k = 0; k < 5; ++k) tools->txtAlarm[k]->setText(ThresholdText(k));
        if (!window) return;
        for (int k = 0; k < 4; ++k) window->txtAlarm[k]->setText(ThresholdText(k));
    };
    hooks.transferDone = [window] {
        if (window) window->DoFusion();
        frmTools* tools = Forms::get<frmTools>();
        for (int k = 0; k < Bluetooth::DevConfigRows; ++k) {
            // Rows without a label are skipped, and the others get their caption back as plain
            // text, so any markup in a caption shows as typed.
            if (!tools->lblDevConfig[k]) continue;
            tools->lblDevConfig[k]->setTextFormat(Qt::PlainText);
            tools->lblDevConfig[k]->setText(Bluetooth::DevConfigCaption[k]);
        }
        tools->LoadFileList();
        tools->lblUpgHelp->setText(LanguageManager::LangText[349]);
        tools->lblUpgHelp->setStyleSheet(QStringLiteral("color: black;"));
        tools->txtUpgFile->clear();
    };
    Bluetooth::SetReceptionHooks(std::move(hooks));
}

} // namespace BluetoothWindows
