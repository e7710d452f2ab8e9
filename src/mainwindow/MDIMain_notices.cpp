// How the windows answer the modules' notices. The main window lives as long as the program, so it
// connects the notices that open a closed window (the tools panel, the text receiver, the connect
// dialog, the data window) and decides which window and which tab come to the front.
#include "core/AlarmLimits.h"
#include "core/ConfigManager.h"
#include "core/Notices.h"
#include "core/WindowStates.h"
#include "data/Workspace.h"
#include "datawindow/frmGrid.h"
#include "instrument/frmTextTerminal.h"
#include "link/DlogTable.h"
#include "link/frmConnect.h"
#include "mainwindow/MDIMain.h"
#include "platform/Basic.h"
#include "platform/Forms.h"
#include "platform/Platform.h"
#include "reports/Report.h"
#include "reports/frmReport.h"
#include "tools/ToolsShared.h"
#include "tools/frmTools.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>

void MDIMain::connectNotices() {
    const Notices* notices = &Notices::get();
    connect(notices, &Notices::statusChanged, this, &MDIMain::UpdateStatusBar);
    connect(notices, &Notices::instrumentLost, this, &MDIMain::UpdateStatusBar);
    // The files of a lost instrument cannot be downloaded: the panel shows no instrument.
    connect(notices, &Notices::instrumentLost, this, [] {
        if (frmTools* tools = Forms::find<frmTools>()) tools->InstrumentLost();
    });
    connect(notices, &Notices::autoConnectPaused, this, &MDIMain::pauseAutoConnect);
    connect(notices, &Notices::autoConnectHeld, this, [this](bool held) {
        if (held) {
            autoConnectResume_->stop();
            trmAutoConnectUSB->stop();
        } else {
            trmAutoConnectUSB->start();
        }
    });
    connect(notices, &Notices::instrumentTakenOver, this, &MDIMain::takeOverInstrument);
    connect(notices, &Notices::bootLoaderTakenOver, this, &MDIMain::takeOverBootLoader);
    connect(notices, &Notices::upgradeStatusCleared, this,
            [] { Forms::get<frmTools>(Workspace::get(), Report::get())->ClearUpgradeStatus(); });
    connect(notices, &Notices::upgradeFileCleared, this,
            [] { Forms::get<frmTools>(Workspace::get(), Report::get())->txtUpgFile->clear(); });
    connect(notices, &Notices::bluetoothPolling, this, [this](bool on) {
        if (on) {
            tmrBlue->start();
        } else {
            tmrBlue->stop();
        }
    });
    connect(notices, &Notices::receptionRunning, this, &MDIMain::showReception);
    // A closed tools panel has no list to clear; it lists the directory when it opens.
    connect(notices, &Notices::fileListCleared, this, [] {
        if (frmTools* tools = Forms::find<frmTools>()) tools->lstFiles->clear();
    });
    connect(notices, &Notices::thresholdsChanged, this, &MDIMain::showThresholds);
    connect(notices, &Notices::transferDone, this, &MDIMain::takeTransfer);
    // Printed text opens the text receiver and follows what it holds.
    connect(notices, &Notices::printedTextReceived, this,
            [](const QString& text) { Forms::get<frmTextTerminal>(Workspace::get())->AddPrintout(text); });
    // A file just opened into a slot (GridShared::OpenInFreeSlot) shows in a new tab of the open data
    // window, or as the current file of a data window that opens for it.
    connect(&Workspace::get(), &Workspace::fileSlotFilled, this, [](int slot) {
        Workspace& ws = Workspace::get();
        FileSlot& fs = ws.slot(static_cast<uint8_t>(slot));
        frmGrid* grid = Forms::find<frmGrid>();
        if (grid && ws.OpenGridCount > 1) {
            grid->AddGridTab(fs);
            return;
        }
        // The first file, or a closed window: the new file becomes the current one.
        ws.CurGridSlot = fs.Index;
        ws.TabSlot[0] = fs.Index;
        if (grid)
            grid->AddGridTab(fs);
        else
            Forms::get<frmGrid>(ws);
    });
    // Information blocks in history mode show the history of the data window's first cell.
    connect(notices, &Notices::cellHistoryAsked, this, [] {
        if (frmGrid* grid = Forms::find<frmGrid>()) grid->ShowHistory(false);
    });
    // A report object picked in the editor opens the panel on its properties.
    connect(notices, &Notices::reportObjectPicked, this, [](int kind, int index) {
        Forms::get<frmTools>(Workspace::get(), Report::get())
            ->LoadRptTool(static_cast<int16_t>(kind), static_cast<int16_t>(index));
    });
    connect(notices, &Notices::reportFromDataAsked, this, &MDIMain::newReportFromData);
    // Converted units load a closed panel for the analyses of the whole file.
    connect(notices, &Notices::fileAnalysesAsked, this, [](bool errors, bool statistics) {
        if (errors) Forms::get<frmTools>(Workspace::get(), Report::get())->ErrApplied_All();
        if (statistics) Forms::get<frmTools>(Workspace::get(), Report::get())->StatApplied_All();
    });
}

void MDIMain::takeOverInstrument() {
    DoFusion();
    // The tools panel shows the instrument's file list, or its configuration when the logger holds
    // no file.
    ToolsShared::ToolGroup() = ToolsShared::GroupInstrument;
    ToolsShared::ToolGroupTab()[ToolsShared::GroupInstrument] =
        LoggerDirectory::Get().DeviceFileCount > 0 ? ToolsShared::TabFileList : ToolsShared::TabConfiguration;
    if (ToolsWinState() != WinState::NotLoaded) {
        if (frmTools* tools = Forms::find<frmTools>()) {
            tools->LoadTabContainer(ToolsShared::ToolGroup(),
                                    ToolsShared::ToolGroupTab()[ToolsShared::ToolGroup()]);
            tools->DoFusion();
            return;
        }
    }
    // A closed panel takes the instrument over while it loads.
    Forms::get<frmTools>(Workspace::get(), Report::get());
}

void MDIMain::takeOverBootLoader() {
    // The instrument waits for its firmware: the tools panel opens on the upgrade tab.
    ToolsShared::ToolGroup() = ToolsShared::GroupInstrument;
    ToolsShared::ToolGroupTab()[ToolsShared::GroupInstrument] = ToolsShared::TabFirmware;
    Forms::get<frmTools>(Workspace::get(), Report::get())->ShowBootLoader();
}

void MDIMain::showReception(bool running) {
    // During a burst the connect dialog shows its progress, advanced by tmrBlueMsg.
    if (running) {
        tmrBlueMsg->start();
        frmConnect::Open(Workspace::get());
    } else {
        tmrBlueMsg->stop();
        if (frmConnect* dialog = Forms::find<frmConnect>()) dialog->unload();
    }
}

void MDIMain::showThresholds() {
    // The transfer wrote the limits into the settings: the panel opens and every box shows them.
    Forms::get<frmTools>(Workspace::get(), Report::get())->ShowThresholds();
    AlarmLimits::get().announceAll();
}

void MDIMain::newReportFromData(bool graph, bool cells) {
    // A new report from the standard template, with the panel on its report page when it is open.
    const QPointer<frmReport> report(Forms::get<frmReport>(Workspace::get(), Report::get()));
    Report::get().RptLoadFile(ProgramFolder() + QStringLiteral("/r0001"), true);
    if (ToolsWinState() != WinState::NotLoaded) {
        ToolsShared::ToolGroup() = ToolsShared::GroupReports;
        ToolsShared::ToolGroupTab()[ToolsShared::GroupReports] = ToolsShared::TabObject;
        Forms::get<frmTools>(Workspace::get(), Report::get())
            ->LoadTabContainer(ToolsShared::GroupReports, ToolsShared::TabObject);
    }
    // The read may have asked the user: the editor may be gone.
    if (!report) return;
    using namespace ReportShared;
    // Each selection is shown on the property page, which then edits the object it names.
    if (graph) {
        report->SelectObject(KindGraph, 0);
        report->mnuReportPopUpPasteData_Click();
        if (!report) return;
        report->SelectObject(KindGrid, 0);
    } else if (cells) {
        report->SelectObject(KindGrid, 0);
        report->mnuReportPopUpPasteData_Click();
        if (!report) return;
    } else {
        return;
    }
    report->UpdateObject(report->RptSelKind, report->RptSelIndex);
}

void MDIMain::takeTransfer() {
    DoFusion();
    Forms::get<frmTools>(Workspace::get(), Report::get())->ShowTransfer();
}
