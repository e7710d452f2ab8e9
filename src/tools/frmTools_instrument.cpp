// The instrument group's file list and configuration view: taking the linked instrument over,
// clearing it, downloading a listed file and setting the instrument's clock.
#include "core/AlarmLimits.h"
#include "core/ConfigManager.h"
#include "core/Instrument.h"
#include "core/LanguageManager.h"
#include "core/MessageRequest.h"
#include "core/Notices.h"
#include "core/TextNumbers.h"
#include "core/WindowStates.h"
#include "data/GridShared.h"
#include "data/Workspace.h"
#include "link/Bluetooth.h"
#include "link/DevCommands.h"
#include "link/DevScript.h"
#include "link/DlogTable.h"
#include "link/DualComm.h"
#include "link/LinkBusy.h"
#include "platform/Basic.h"
#include "platform/ChildWindow.h"
#include "platform/Twips.h"
#include "tools/ToolsShared.h"
#include "tools/ToolsView.h"
#include "tools/frmTools.h"

#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>

namespace {
constexpr int TextNoFiles = Txt::ToolsNoInstrumentFile;
constexpr int TextNoInstrumentLinked = Txt::NoInstrumentConnected;
constexpr int TextFilesBeingRead = Txt::ToolsFilesBeingRead;
constexpr int TextNoInstrument = Txt::ToolsLinkToUpgrade;
// Why a listed file does not open.
constexpr int TextInstrumentFiles = Txt::ToolsInstrumentFiles;
constexpr int TextNotConnected = Txt::LabNoInstrument;
constexpr int TextConnectAgain = Txt::DownloadConnectAgain;
constexpr int TextFiveFilesOpen = Txt::FiveFilesOpen;

void TellListedFileUnreachable() {
    const auto& t = LanguageManager::LangText();
    General::ShowNotice(General::MessageKind::Refused, t[TextInstrumentFiles],
                        t[TextNotConnected] + QStringLiteral("\r\n") + t[TextConnectAgain]);
}

// The buttons that talk to the instrument (all but the file list and its Open, which follow the
// list, and the buttons the program does not carry out, which stay unavailable: ToolsTexts).
std::vector<QWidget*> instrumentButtons(frmTools& w) {
    return {w.xcmdGetDevDiff, w.xcmdGetDevMeasMode, w.xcmdGetDevAlarms, w.xcmdSendDevAlarms};
}

void setCell(QTableWidget* table, int row, int column, const QString& text) {
    if (QTableWidgetItem* item = table->item(row, column)) {
        item->setText(text);
        return;
    }
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    table->setItem(row, column, item);
}
} // namespace

void frmTools::DoFusion() {
    // 1. to 6. The configuration view.
    const ToolsView::DevConfigView view =
        ToolsView::ComposeDevConfig(ToolsView::LinkedInstrument(ws_.instrument()));
    for (int row = 0; row < ToolsView::DevConfigRowCount; ++row) {
        lblDevConfig[row]->setText(view.values[static_cast<size_t>(row)]);
        if (row >= ToolsView::FirstOwnRow)
            lblDevConfigTag[row]->setText(view.captions[static_cast<size_t>(row)]);
    }
    // 7. The clock.
    showClockButton(DevCommands::Get().ClockSupported);
    // 8. The file list; it stays enabled even without a file.
    LoadFileList();
    lstFiles->setEnabled(true);
    // 9. The upgrade page.
    showUpgradeSection(
        ((ws_.instrument().state.BootLoaderFlags & 0x80) != 0 || DevCommands::Get().UpgradeAllowed) &&
        ws_.instrument().state.Connected);
    // 10.
    for (QWidget* w : instrumentButtons(*this)) w->setEnabled(true);
}

void frmTools::UndoFusion() {
    for (QLabel* value : lblDevConfig) value->setText(ToolsView::NoRowText);
    // The list says what is known: no instrument is linked, or one is being linked and its files are
    // listed once they are read. Whether the instrument holds files is not known yet.
    showFileListLine(DualComm::Get().Connecting ? TextFilesBeingRead : TextNoInstrumentLinked);
    for (QWidget* w : std::initializer_list<QWidget*>{txtUpgFile, xcmdUpgLocal, xcmdBeginUpg})
        w->setEnabled(false);
    tellWhyNoFirmwareChoice();
    // The maker's page offers the files with or without an instrument.
    xcmdUpgNet->setEnabled(true);
    showAdvice(TextNoInstrument, 0x000000);
    apbarUpg->setValue(0);
    lblUpgStatus->clear();
    ToolsShared::UpgVerdict() = 0;
    for (int row = 1; row <= 4; ++row)
        for (int column = 1; column <= 2; ++column) setCell(MSHGridUpg, row, column, QStringLiteral("-----"));
    showClockButton(false);
    for (QWidget* w : instrumentButtons(*this)) w->setEnabled(false);
}

void frmTools::showClockButton(bool enabled) {
    xcmdSetClock->setEnabled(enabled);
    // A disabled button says nothing by itself: over Bluetooth its tip gives the reason.
    xcmdSetClock->setToolTip(ws_.instrument().state.Transport == LinkType::Bluetooth
                                 ? LanguageManager::LangText()[Txt::ConnectWhyBluetooth]
                                 : QString());
}

void frmTools::InstrumentLost() {
    UndoFusion();
    showFileListLine(TextNoInstrumentLinked);
}

void frmTools::showFileListLine(int text) {
    filesAwaited_ = text == TextFilesBeingRead;
    lstFiles->clear();
    auto* item = new QTreeWidgetItem(lstFiles);
    item->setText(0, LanguageManager::LangText()[text]);
    item->setFirstColumnSpanned(true);
    fitFileColumns();
    // Nothing to open: the button says why, as the list's line does.
    xcmdOpen->setEnabled(false);
    xcmdOpen->setToolTip(item->text(0));
}

void frmTools::LoadFileList() {
    if (ws_.instrument().directory.DeviceFileCount == 0) {
        lstFiles->setEnabled(false);
        showFileListLine(TextNoFiles);
        return;
    }
    filesAwaited_ = false;
    lstFiles->clear();
    lstFiles->setEnabled(true);
    for (const ToolsView::ListedFile& file : ToolsView::ListedFiles(ws_.instrument().directory.DeviceDir)) {
        auto* item = new QTreeWidgetItem(lstFiles);
        item->setData(0, Qt::UserRole, file.key);
        item->setText(0, file.name);
        item->setText(1, file.date);
        item->setTextAlignment(1, Qt::AlignCenter);
    }
    fitFileColumns();
    // The button opens what a double click opens: any file the list shows, from a linked instrument
    // or from a Bluetooth transfer.
    xcmdOpen->setEnabled(true);
    xcmdOpen->setToolTip(QString());
}

void frmTools::fitFileColumns() {
    constexpr double NameWidth = 1335, DateWidth = 2175, Left = 60;
    const QFontMetrics metrics = lstFiles->fontMetrics();
    int names = 0, dates = 0;
    for (int k = 0; k < lstFiles->topLevelItemCount(); ++k) {
        const QTreeWidgetItem* item = lstFiles->topLevelItem(k);
        if (item->isFirstColumnSpanned()) continue;
        names = std::max(names, metrics.horizontalAdvance(item->text(0)) + 12);
        dates = std::max(dates, metrics.horizontalAdvance(item->text(1)) + 12);
    }
    const int nameColumn = Twips::toPx(NameWidth - 30), dateColumn = Twips::toPx(DateWidth);
    const int grow = std::clamp(names - nameColumn, 0, std::max(0, dateColumn - dates));
    lstFiles->header()->resizeSection(0, nameColumn + grow);
    lstFiles->header()->resizeSection(1, dateColumn - grow);
    const double growTwips = Twips::fromPx(grow);
    ChildWindow::placeTwips(lblFileLstHead[0], Left, 420, NameWidth + growTwips, 255);
    ChildWindow::placeTwips(lblFileLstHead[1], Left + NameWidth + growTwips, 420, DateWidth - growTwips, 255);
}

void frmTools::ShowTransfer() {
    // The captions the transfer carried: every value row but the last, and the titles of the
    // instrument's own values.
    for (int k = 0; k < Bluetooth::DevConfigRows; ++k) {
        lblDevConfig[k]->setText(Bluetooth::Get().DevConfigCaption[k]);
        if (k >= ToolsView::FirstOwnRow) lblDevConfigTag[k]->setText(Bluetooth::Get().DevConfigTagCaption[k]);
    }
    LoadFileList();
    showAdvice(Txt::ToolsUpgradeNeedsUsb, 0x000000);
    txtUpgFile->clear();
    tellWhyNoFirmwareChoice();
}

void frmTools::ShowThresholds() {
    for (int k = 0; k < 5; ++k) txtAlarm[k]->setText(ws_.alarms().text(k));
}

void frmTools::lstFiles_ItemClick(QTreeWidgetItem* item) {
    if (ws_.instrument().directory.DeviceFileCount <= 0 || !item) return;
    ToolsShared::DeviceFileSel() = static_cast<int16_t>(lstFiles->indexOfTopLevelItem(item));
}

void frmTools::lstFiles_DblClick() {
    // Without a link the list holds no file to open (or those of the last Bluetooth transfer): a
    // double click says why nothing opens.
    if (!DevScript::ListedFilesReachable() && !LinkBusy::Busy()) {
        TellListedFileUnreachable();
        return;
    }
    if (ws_.instrument().directory.DeviceFileCount <= 0) return;
    // The remembered item names its directory entry by its key; an item no longer there, or one
    // without a key, opens nothing.
    const QTreeWidgetItem* item = lstFiles->topLevelItem(ToolsShared::DeviceFileSel());
    if (!item) return;
    const std::optional<int> entry = ToolsView::EntryOfKey(item->data(0, Qt::UserRole).toString());
    if (entry) OpenListedFile(*entry);
}

void frmTools::xcmdOpen_Click() {
    lstFiles_DblClick();
}

uint8_t frmTools::OpenListedFile(int entry) {
    using namespace GridShared;
    if (ws_.instrument().directory.DeviceFileCount <= 0 || downloading_) return NoSlot;
    // A download is an exchange: none starts while the link is in use (a double click handled
    // inside a wait of the connect sequence, of a command or of a Bluetooth reception), nor from a
    // list whose instrument is no longer linked.
    if (!DevScript::ListedFilesReachable()) {
        // The list stays from an instrument no longer linked: the user is told why nothing opens.
        if (!LinkBusy::Busy()) TellListedFileUnreachable();
        return NoSlot;
    }
    if (entry < 0 || entry >= static_cast<int>(ws_.instrument().directory.DeviceDir.size())) return NoSlot;
    const FileInfoRec& listed = ws_.instrument().directory.DeviceDir[static_cast<size_t>(entry)];
    if (!listed.InUse) return NoSlot;
    if (listed.Downloaded) {
        // Open already: the user is shown its tab, and nothing is downloaded again.
        for (uint8_t s = 0; s < SlotCount; ++s) {
            FileSlot& fs = ws_.slot(s);
            if (fs.FileInfo.InUse && !fs.FileInfo.FromDisk && fs.FileInfo.Start == listed.Start &&
                fs.FileInfo.Name.trimmed() == listed.Name.trimmed()) {
                emit ws_.openFileChosen(fs.Index);
                break;
            }
        }
        return NoSlot;
    }
    if (FindFreeSlot(ws_) == NoSlot) {
        const auto& t = LanguageManager::LangText();
        General::ShowNotice(General::MessageKind::Refused, t[TextInstrumentFiles], t[TextFiveFilesOpen]);
        return NoSlot;
    }

    // The USB auto-connect waits while a Bluetooth transfer's file is taken: it would start a
    // connection in the middle.
    const bool bluetooth = ws_.instrument().state.Transport == LinkType::Bluetooth;
    if (bluetooth) emit ws_.notices().autoConnectHeld(true);
    downloading_ = true;
    const uint8_t slot = OpenInFreeSlot(ws_, [entry](FileSlot& free) {
        return DevScript::DownloadDlogFile(static_cast<int16_t>(entry), free).Filled;
    });
    downloading_ = false;
    if (bluetooth) emit ws_.notices().autoConnectHeld(false);
    return slot;
}

void frmTools::xcmdSetClock_Click() {
    if (ws_.instrument().state.Transport == LinkType::Bluetooth) {
        // The Bluetooth link only listens: the user is told why the clock stays as it is.
        const auto& t = LanguageManager::LangText();
        General::ShowNotice(General::MessageKind::Refused, t[Txt::ToolsSetClock],
                            t[Txt::ConnectWhyBluetooth]);
        return;
    }
    const QDateTime now = QDateTime::currentDateTime();
    if (ws_.instrument().state.Connected && DevCommands::Get().ClockSupported) DevCommands::WriteClock(now);
}
