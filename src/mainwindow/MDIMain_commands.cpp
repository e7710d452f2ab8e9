// The main window's menu and tool-bar commands and its three timers.
#include "core/ConfigManager.h"
#include "core/LanguageManager.h"
#include "core/MessageRequest.h"
#include "core/Notices.h"
#include "core/SettingNames.h"
#include "core/TextNumbers.h"
#include "core/UnitManager.h"
#include "core/WindowStates.h"
#include "data/DataFile.h"
#include "data/DataFileCommands.h"
#include "data/GridShared.h"
#include "data/Workspace.h"
#include "instrument/frmConfigDev.h"
#include "instrument/frmConfigLab.h"
#include "instrument/frmDevInfo.h"
#include "instrument/frmLabMode.h"
#include "instrument/frmTextTerminal.h"
#include "link/DualComm.h"
#include "link/LinkBusy.h"
#include "link/frmConnect.h"
#include "mainwindow/MDIMain.h"
#include "mainwindow/MainCommands.h"
#include "mainwindow/frmAbout.h"
#include "mainwindow/frmConfigSoft.h"
#include "platform/BusyCursor.h"
#include "platform/CommonDialog.h"
#include "platform/Forms.h"
#include "platform/Platform.h"
#include "platform/Shell.h"
#include "reports/Report.h"
#include "reports/frmReport.h"
#include "tools/ToolsShared.h"
#include "tools/frmTools.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <type_traits>

namespace {
// Opens a window: loads and shows it when it is closed, brings it to the front when it is open.
template <class T> T* openWindow() {
    T* window = nullptr;
    if constexpr (std::is_constructible_v<T, Workspace&, Report&>)
        window = Forms::get<T>(Workspace::get(), Report::get());
    else if constexpr (std::is_constructible_v<T, Workspace&>)
        window = Forms::get<T>(Workspace::get());
    else
        window = Forms::get<T>();
    window->bringToFront();
    return window;
}

// A menu entry's caption as the user reads it.
QString caption(const QAction* entry) {
    return entry->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
}
} // namespace

void MDIMain::connectCommands() {
    const std::pair<QAction*, void (MDIMain::*)()> entries[] = {
        {mnuFileDataOpen, &MDIMain::mnuFileDataOpen_Click},
        {mnuToolsFilter, &MDIMain::mnuToolsFilter_Click},
        {mnuToolsDataAnalisis, &MDIMain::mnuToolsDataAnalisis_Click},
        {mnuToolsDev, &MDIMain::mnuToolsDev_Click},
        {mnuToolsReport, &MDIMain::mnuToolsReport_Click},
        {mnuToolsPlugIn, &MDIMain::mnuToolsPlugIn_Click},
        {mnuWinLab, &MDIMain::mnuWinLab_Click},
        {mnuWinReport, &MDIMain::mnuWinReport_Click},
        {mnuWinTerminal, &MDIMain::mnuWinTerminal_Click},
        {mnuConfigSoft, &MDIMain::mnuConfigSoft_Click},
        {mnuConfigDev, &MDIMain::mnuConfigDev_Click},
        {mnuConfigLab, &MDIMain::mnuConfigLab_Click},
        {mnuHelpAboutSoft, &MDIMain::mnuHelpAboutSoft_Click},
        {mnuHelpDevInfo, &MDIMain::mnuHelpDevInfo_Click},
        {mnuHelpOpenManual, &MDIMain::mnuHelpOpenManual_Click}};
    for (const auto& [entry, command] : entries) connect(entry, &QAction::triggered, this, command);
    for (QLabel* icon : imgMainTools) icon->installEventFilter(this);
    for (QLineEdit* box : txtAlarm) box->installEventFilter(this);
    // Only a choice of the user converts: filling the list and selecting from the code do not.
    connect(scmbUnit, &QComboBox::activated, this, [this](int index) { scmbUnit_Click(index + 1); });
}

bool MDIMain::eventFilter(QObject* watched, QEvent* event) {
    for (int k = 0; k < 7; ++k) {
        if (watched != imgMainTools[k]) continue;
        if (event->type() == QEvent::MouseButtonPress) {
            // The pressed look: a single-line border while the button is down.
            imgMainTools[k]->setFrameShape(QFrame::Box);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            imgMainTools[k]->setFrameShape(QFrame::NoFrame);
            if (mouse->button() == Qt::LeftButton &&
                imgMainTools[k]->rect().contains(mouse->position().toPoint()))
                imgMainTools_Click(k);
        }
        return false;
    }
    if (event->type() == QEvent::FocusOut) {
        for (int k = 0; k < 4; ++k)
            if (watched == txtAlarm[k]) txtAlarm_LostFocus(k);
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        // A double click on an alarm box does nothing.
        for (QLineEdit* box : txtAlarm)
            if (watched == box) return true;
    }
    return MdiFrame::eventFilter(watched, event);
}

void MDIMain::notice(const QString& title, int text) {
    General::ShowNotice(General::MessageKind::Notice, title, LanguageManager::LangText()[text]);
}

void MDIMain::mnuFileDataOpen_Click() {
    if (services_.openDataFile) services_.openDataFile();
}

void MDIMain::OpenDataFile() {
    using namespace GridShared;
    using namespace DataFileCommands;
    Workspace& ws = Workspace::get();
    const auto& t = LanguageManager::LangText();
    CommonDialog::Request ask;
    ask.kind = CommonDialog::Kind::Open;
    ask.title = t[Txt::OpenDataFileTitle];
    ask.filter = OpenFilter();
    ask.initDir = ConfigManager::CfgText()[CfgT::DataFolder];
    const CommonDialog::Result chosen = CommonDialog::Show(ask);
    const QString title = TitleOf(chosen.fileName);
    if (!chosen.accepted || title.isEmpty()) return;

    const QString extension = OpenExtension(title);
    if (!ExtensionAllowed(extension, ws.OpenFileExt) && !OfLinkedInstrument(chosen.fileName)) {
        General::ShowMessage(RefusalMessage());
        return;
    }
    const QString folder = FolderOf(chosen.fileName);
    ConfigManager::CfgText()[CfgT::DataFolder] = folder;
    // Five files open: the sixth is not opened, and the user is told why.
    if (FindFreeSlot(ws) == NoSlot) {
        General::ShowNotice(General::MessageKind::Refused, t[Txt::OpenDataFileTitle], t[Txt::FiveFilesOpen]);
        return;
    }
    FileResult read;
    const uint8_t slot = OpenInFreeSlot(ws, [&](FileSlot& free) {
        // A large file takes seconds to read, a file that is no data file as long.
        const BusyCursor busy;
        read = ReadDataFile(free, folder, title);
        // Without a linked instrument the file's description and its readings' own unit are the
        // instrument's, before the grid shows the file: in its layout, coloured by that unit.
        if (read.ok && !LinkState::Get().Connected) {
            TakeOverFileInstrument(ws);
            TakeOverFileUnit(free);
        }
        return read.ok;
    });
    if (slot == NoSlot) {
        General::ShowMessage(FailureMessage(Txt::OpenDataFileTitle, read.failure));
        return;
    }
    // The first file locks the extension; a file let in as the linked instrument's leaves the lock.
    if (ExtensionAllowed(extension, ws.OpenFileExt)) ws.OpenFileExt = extension;
    if (!LinkState::Get().Connected) {
        UpdateStatusBar();
        DoFusion();
    } else if (LinkedModelDiffers(ws)) {
        // The file stays open.
        General::ShowMessage(RefusalMessage());
    }
}

void MDIMain::openToolsGroup(ToolsShared::ToolGroupId group) {
    ToolsShared::ToolGroup() = group;
    // A closed panel opens on this group and its remembered tab; an open one keeps what it shows,
    // and the user is told how to reach the group asked for.
    const frmTools* open = Forms::find<frmTools>();
    const bool showsOther = open && open->shownGroup() != group;
    openWindow<frmTools>();
    if (showsOther)
        notice(LanguageManager::LangText()[ToolsShared::GroupTitleText(group)], Txt::ToolsOnOtherGroup);
}

void MDIMain::mnuToolsDev_Click() {
    openToolsGroup(ToolsShared::GroupInstrument);
}
void MDIMain::mnuToolsReport_Click() {
    openToolsGroup(ToolsShared::GroupReports);
}
void MDIMain::mnuToolsFilter_Click() {
    openToolsGroup(ToolsShared::GroupAlarms);
}
void MDIMain::mnuToolsDataAnalisis_Click() {
    openToolsGroup(ToolsShared::GroupAnalysis);
}
void MDIMain::mnuToolsPlugIn_Click() {
    openToolsGroup(ToolsShared::GroupPlugIns);
}

void MDIMain::mnuWinLab_Click() {
    const auto& t = LanguageManager::LangText();
    if (const int refusal = MainCommands::LabModeRefusal()) {
        notice(t[Txt::NotAvailable] + QStringLiteral(": ") + caption(mnuWinLab), refusal);
        return;
    }
    frmLabMode* lab = openWindow<frmLabMode>();
    const QRectF rect = lab->rectTwips();
    lab->moveTwips(widthTwips() - rect.width() - 180, rect.top());
    // Where that lies over the tools panel (a main window narrower than the two), it goes beside it
    // as every window opens, its left kept from no earlier run.
    lab->setPlacedByUser(false);
    lab->placeBesideSideWindow();
}

void MDIMain::mnuWinReport_Click() {
    openWindow<frmReport>();
}

void MDIMain::mnuWinTerminal_Click() {
    const auto& t = LanguageManager::LangText();
    if (const int refusal = MainCommands::TerminalRefusal()) {
        notice(t[Txt::NotAvailable] + QStringLiteral(": ") + t[Txt::ReceiverTitle], refusal);
        return;
    }
    openWindow<frmTextTerminal>();
}

void MDIMain::mnuConfigSoft_Click() {
    const QPoint place = MainCommands::SettingsDialogPlacement(widthTwips(), heightTwips());
    CfgDlgLeft() = place.x();
    CfgDlgTop() = place.y();
    CfgDlgTab().fill(0);
    openWindow<frmConfigSoft>();
}

void MDIMain::mnuConfigDev_Click() {
    openWindow<frmConfigDev>();
}

void MDIMain::mnuConfigLab_Click() {
    openWindow<frmConfigLab>();
}

void MDIMain::mnuHelpAboutSoft_Click() {
    openWindow<frmAbout>();
}

void MDIMain::mnuHelpDevInfo_Click() {
    if (LinkState::Get().Connected) {
        openWindow<frmDevInfo>();
        return;
    }
    notice(LanguageManager::LangText()[Txt::NotAvailable] + QStringLiteral(": ") + caption(mnuHelpDevInfo),
           Txt::DevInfoNeedsInstrument);
}

void MDIMain::mnuHelpOpenManual_Click() {
    const QString folder = ProgramFolder();
    const QString manual = MainCommands::ManualFileName(MainCommands::ManualLanguage(), folder);
    // No manual in the folder, or a desktop that does not confirm the opening (no viewer it could
    // start, or its opener reports that no program takes the file): the user is told, with the path.
    if (manual.isEmpty()) {
        notice(caption(mnuHelpOpenManual), Txt::NoManualFound);
        return;
    }
    const QString title = caption(mnuHelpOpenManual);
    const QString path = QDir(folder).filePath(manual);
    auto tell = [title, path] {
        General::ShowNotice(General::MessageKind::Notice, title,
                            LanguageManager::LangText()[Txt::ManualCannotOpen] + QStringLiteral("\r\n") +
                                path);
    };
    if (!Shell::Open(manual, folder, tell)) tell();
}

void MDIMain::imgMainTools_Click(int index) {
    using namespace ToolsShared;
    switch (index) {
    case 0:
        // No connection on a port the start-up's question is still deciding about.
        if (portQuestion_) {
            connectHeld_ = true;
            return;
        }
        if (LinkBusy::Busy()) return;
        if (services_.openConnectDialog) services_.openConnectDialog();
        if (services_.doConnect) services_.doConnect();
        break;
    case 1:
        mnuFileDataOpen_Click();
        break;
    case 2:
        if (GridWinState() != WinState::NotLoaded) {
            const uint8_t slot = Workspace::get().CurGridSlot;
            if (slot < GridShared::SlotCount && Workspace::get().slot(slot).FileInfo.InUse)
                if (services_.saveDataFile) services_.saveDataFile();
        } else {
            notice(LanguageManager::LangText()[Txt::SaveDataFileTitle], Txt::NoDataFile);
        }
        break;
    case 3:
        openWindow<frmTools>();
        break;
    case 4:
        if (RptWinState() == WinState::Open) {
            if (frmReport* report = Forms::find<frmReport>()) report->bringToFront();
        } else {
            openWindow<frmReport>();
        }
        if (ToolsWinState() != WinState::NotLoaded) {
            ToolGroup() = GroupReports;
            ToolGroupTab()[GroupReports] = TabObject;
            Forms::get<frmTools>(Workspace::get(), Report::get())
                ->LoadTabContainer(ToolGroup(), ToolGroupTab()[ToolGroup()]);
        }
        break;
    case 5:
        mnuWinLab_Click();
        break;
    case 6:
        ToolGroup() = GroupInstrument;
        ToolGroupTab()[GroupInstrument] = TabFirmware;
        if (ToolsWinState() != WinState::NotLoaded)
            Forms::get<frmTools>(Workspace::get(), Report::get())
                ->LoadTabContainer(ToolGroup(), ToolGroupTab()[ToolGroup()]);
        else
            openWindow<frmTools>();
        break;
    default:
        break;
    }
}

void MDIMain::trmAutoConnectUSB_Timer() {
    // Nothing starts before start-up has finished or while the link is busy: the tick may come
    // inside its waits.
    if (!started_ || LinkBusy::Busy()) return;
    if (!(ConfigManager::CfgInt()[CfgI::ConnectOptions] & 1)) return;
    const bool present = services_.findDevice && services_.findDevice();
    if (present && !LinkState::Get().Connected && DualComm::Get().AutoConnectArmed) {
        if (services_.openConnectDialog) services_.openConnectDialog();
        DualComm::Delay(30);
        if (services_.doConnect) services_.doConnect();
    }
    if (!present) DualComm::Get().AutoConnectArmed = true;
}

void MDIMain::pauseAutoConnect(int32_t ms) {
    trmAutoConnectUSB->stop();
    autoConnectResume_->start(std::max<int32_t>(ms, 0));
}

void MDIMain::tmrBlue_Timer() {
    if (LinkBusy::Busy()) return;
    if (services_.pollBluetooth) services_.pollBluetooth();
}

void MDIMain::tmrBlueMsg_Timer() {
    if (frmConnect* dialog = Forms::find<frmConnect>()) dialog->DoBlue();
}
