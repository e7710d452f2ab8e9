// The grid-cell pop-up menu of the data window: its opening, the commands on the clicked cell and on
// the selection.
#include "core/ConfigManager.h"
#include "data/GridSelect.h"
#include "data/GridShared.h"
#include "data/frmGrid.h"
#include "data/frmGridImage.h"
#include "mainwindow/GridCellCommands.h"
#include "mainwindow/MDIMain.h"
#include "platform/Clipboard.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "tools/frmTools.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>

namespace {
// The data window and the grid of its current slot; null when the window is not loaded.
frmGrid* gridWindow() {
    return GridShared::CurGridSlot < GridShared::SlotCount ? Forms::find<frmGrid>() : nullptr;
}

// The clicked cell shows something (blanks do not count).
bool currentCellHasText(const frmGrid* grid) {
    using namespace GridShared;
    return !grid->TextMatrix(CurGridSlot, CurRow, CurCol).trimmed().isEmpty();
}

// The cell-extras strip in `mode` (1 settings history, 2 comment) with the text just shown in it.
void showExtras(frmGrid* grid, uint8_t mode) {
    using namespace GridShared;
    FileInfoRec& file = FileInfo[CurGridSlot];
    file.ExtraMode = mode;
    file.ExtraText = grid->ExtraInfoText();
    grid->UpdateExtraInfo();
}
} // namespace

void MDIMain::connectGridCellCommands() {
    connect(mnuGridCellPopUp, &QMenu::aboutToShow, this, &MDIMain::mnuGridCellPopUp_Click);
    const std::pair<QAction*, void (MDIMain::*)()> entries[] = {
        {mnuGridCellPopUpUnit, &MDIMain::mnuGridCellPopUpUnit_Click},
        {mnuGridCellPopUpDel, &MDIMain::mnuGridCellPopUpDel_Click},
        {mnuGridCellPopUpHistory, &MDIMain::mnuGridCellPopUpHistory_Click},
        {mnuGridCellPopUpAddText, &MDIMain::mnuGridCellPopUpAddText_Click},
        {mnuGridCellPopUpAddImage, &MDIMain::mnuGridCellPopUpAddImage_Click},
        {mnuGridCellPopUpCopy, &MDIMain::mnuGridCellPopUpCopy_Click}};
    for (const auto& [entry, command] : entries) connect(entry, &QAction::triggered, this, command);
}

void MDIMain::mnuGridCellPopUp_Click() {
    // A trace is never appended from the cell menu.
    mnuGridCellPopUpGraphCont->setEnabled(false);
}

void MDIMain::mnuGridCellPopUpAddImage_Click() {
    frmGrid* grid = gridWindow();
    if (!grid || !currentCellHasText(grid)) return;
    frmGridImage::Request();
}

void MDIMain::mnuGridCellPopUpAddText_Click() {
    frmGrid* grid = gridWindow();
    if (!grid || !currentCellHasText(grid)) return;
    grid->ShowComment();
    showExtras(grid, 2);
}

void MDIMain::mnuGridCellPopUpHistory_Click() {
    frmGrid* grid = gridWindow();
    if (!grid) return;
    grid->ShowHistory(true);
    showExtras(grid, 1);
}

void MDIMain::mnuGridCellPopUpDel_Click() {
    using namespace GridShared;
    frmGrid* grid = gridWindow();
    if (!grid) return;
    const uint8_t slot = CurGridSlot;
    const int row = CurRow, col = CurCol;
    // The clicked cell becomes the grid's current cell, column first. Entering it may load other
    // cells into CurCell, so the record is read only afterwards.
    FlexGrid* cells = grid->MSHGridMain[slot];
    cells->SetCol(col);
    cells->SetRow(row);
    CurRow = static_cast<int16_t>(row);
    CurCol = static_cast<int16_t>(col);
    if (LocateCell(slot, col, row, false) == NoCell) return;
    CurCell.Flags ^= MarkStruck;
    LocateCell(slot, col, row, true);
    // The look and the statistics follow the mark.
    grid->RedrawCell(row, col);
    grid->ShowSelectionStats();
}

void MDIMain::mnuGridCellPopUpUnit_Click() {
    using namespace GridShared;
    frmGrid* grid = gridWindow();
    if (!grid) return;
    const FlexGrid* cells = grid->MSHGridMain[CurGridSlot];
    ConvertSelectionUnits(CurGridSlot, cells->Row(), cells->Col(), cells->RowSel(), cells->ColSel());
    if (OpenGridCount > 0) grid->RefreshGridTab(false);
    // The whole-file analyses of the tools panel, which they load when it is closed.
    const int32_t wholeFile = ConfigManager::CfgBits(5);
    if (!(wholeFile & 0x2000)) Forms::get<frmTools>()->ErrApplied_All();
    if (!(wholeFile & 0x4000)) Forms::get<frmTools>()->StatApplied_All();
}

void MDIMain::mnuGridCellPopUpCopy_Click() {
    using namespace GridShared;
    frmGrid* grid = gridWindow();
    if (!grid) return;
    const uint8_t slot = CurGridSlot;
    const FlexGrid* cells = grid->MSHGridMain[slot];
    const int row = cells->Row(), col = cells->Col(), rowSel = cells->RowSel(), colSel = cells->ColSel();
    GridCellCommands::FillGridCopySource(slot, row, col, rowSel, colSel);
    // A block that ends on the label row or column leaves the staging and the clipboard as they were.
    if (rowSel <= 0 || colSel <= 0) return;
    GridCellCommands::StageSelection(slot);
    const QString text = SelectionClipboardText(
        slot, row, col, rowSel, colSel, [cells](int32_t r, int32_t c) { return cells->TextMatrix(r, c); });
    Clipboard::Clear();
    Clipboard::SetText(text);
}
