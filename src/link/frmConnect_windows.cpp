// The connect sequence's hooks into the other windows: the main window, the lab-mode window and the
// tools panel take the instrument over, or the tools panel opens its firmware upgrade.
#include "core/LanguageManager.h"
#include "core/WindowStates.h"
#include "instrument/frmLabMode.h"
#include "link/DevCommands.h"
#include "link/DevScript.h"
#include "link/frmConnect.h"
#include "mainwindow/MDIMain.h"
#include "platform/Forms.h"
#include "tools/ToolsShared.h"
#include "tools/frmTools.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

namespace {

void LoadToolsTab(frmTools& tools) {
    // Loads the tab recorded for the tools panel's current tool group.
    tools.LoadTabContainer(ToolsShared::ToolGroup, ToolsShared::ToolGroupTab[ToolsShared::ToolGroup]);
}

void SetUpgradeCell(frmTools& tools, int row, int column, const QString& text) {
    // The table takes ownership of the item and deletes any item that was already in that cell.
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    tools.MSHGridUpg->setItem(row, column, item);
}

void TakeOver() {
    // The main window takes the instrument over first. The lab-mode window does so only when its
    // window state is non-zero.
    if (MDIMain* main = MDIMain::instance()) main->DoFusion();
    if (LabWinState != 0)
        if (frmLabMode* lab = Forms::find<frmLabMode>()) lab->DoFusion();
    if (ToolsWinState != 0) {
        // An open tools panel gets its tab loaded before DoFusion. If the state is set but no
        // panel is found, control falls through and the panel is loaded instead.
        if (frmTools* tools = Forms::find<frmTools>()) {
            LoadToolsTab(*tools);
            tools->DoFusion();
            return;
        }
    }
    // The panel takes the instrument over while it loads.
    Forms::get<frmTools>();
}

void TakeOverBootLoader() {
    // Forms::get loads the panel when it is not open, so the bootloader view is always shown.
    frmTools& tools = *Forms::get<frmTools>();
    tools.txtUpgFile->setEnabled(true);
    tools.xcmdUpgLocal->setEnabled(true);
    tools.xcmdUpgNet->setEnabled(true);
    tools.xcmdBeginUpg->setEnabled(false);
    tools.lblUpgHelp->setText(LanguageManager::LangText[ConnectSequence::TextUpgradeHelp]);
    tools.lblUpgHelp->setStyleSheet(QStringLiteral("color: #00ff00;"));
    tools.apbarUpg->setValue(0);
    // Rows 1 to 4 of column 1 get cells 16 and 18 of the first device variable set, then the build
    // and auxiliary versions. Column 2 gets the no-variant text in every row.
    const auto& cells = DevScript::DevVar[0];
    SetUpgradeCell(tools, 1, 1, DevScript::ValueText(cells[16].Value));
    SetUpgradeCell(tools, 2, 1, DevScript::ValueText(cells[18].Value));
    SetUpgradeCell(tools, 3, 1, ConnectSequence::VersionText(DevCommands::VersionBuild));
    SetUpgradeCell(tools, 4, 1, ConnectSequence::VersionText(DevCommands::VersionAux));
    for (int row = 1; row <= 4; ++row) SetUpgradeCell(tools, row, 2, ConnectSequence::NoVariantText);
    LoadToolsTab(tools);
}

} // namespace

void frmConnect::InstallWindows() {
    // Only the first call installs the hooks; later calls change nothing.
    if (ConnectSequence::WindowsInstalled()) return;
    ConnectSequence::Windows windows;
    // Both clearing hooks go through Forms::get, so they load the tools panel when it is not open.
    windows.clearUpgradeFile = [] { Forms::get<frmTools>()->txtUpgFile->clear(); };
    windows.clearUpgradeStatus = [] {
        ToolsShared::UpgVerdict = 0;
        Forms::get<frmTools>()->lblUpgStatus->clear();
    };
    windows.takeOver = TakeOver;
    windows.takeOverBootLoader = TakeOverBootLoader;
    windows.updateStatusBar = [] {
        if (MDIMain* main = MDIMain::instance()) main->UpdateStatusBar();
    };
    ConnectSequence::SetWindows(std::move(windows));
}
