// The data window's pop-up menus of the file tab and the grid cell: their building, the cell menu's
// opening, its graph entries (a new graph of a scan cell or of the grid selection in the current
// slot's graph pane, further traces added to a range graph) and its commands on the clicked cell and
// on the selection. The file tab's commands are frmGrid_files.cpp.
#include "core/ConfigManager.h"
#include "core/DevTables.h"
#include "core/LanguageManager.h"
#include "core/LinkState.h"
#include "core/MessageRequest.h"
#include "core/Notices.h"
#include "core/SettingNames.h"
#include "core/TextNumbers.h"
#include "core/UnitManager.h"
#include "data/GridCellCommands.h"
#include "data/GridSelect.h"
#include "data/GridShared.h"
#include "data/GridStats.h"
#include "datawindow/frmGrid.h"
#include "datawindow/frmGridImage.h"
#include "graphs/GraphShared.h"
#include "platform/Clipboard.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "platform/PictureBox.h"
#include "platform/PopupMenu.h"
#include "platform/Twips.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>

namespace {
// The grid stays hidden and disabled while the graph is built, and comes back whatever happens.
class GridHidden {
public:
    explicit GridHidden(FlexGrid* grid) : grid_(grid) {
        // The grid keeps the keyboard: hiding it would hand the focus on to the next control (the
        // read-only statistics boxes), and the user goes on in the grid or the new graph.
        hadFocus_ = grid_->window()->focusWidget() == grid_;
        if (hadFocus_) grid_->clearFocus();
        grid_->setEnabled(false);
        grid_->setVisible(false);
    }
    ~GridHidden() {
        grid_->setEnabled(true);
        grid_->setVisible(true);
        if (hadFocus_) grid_->setFocus(Qt::OtherFocusReason);
    }
    GridHidden(const GridHidden&) = delete;
    GridHidden& operator=(const GridHidden&) = delete;

private:
    FlexGrid* grid_;
    bool hadFocus_ = false;
};

// The commands act on the current slot's grid.
bool slotShown(const Workspace& ws) {
    return ws.CurGridSlot < GridShared::SlotCount;
}

// The cell-extras strip in `mode` (1 settings history, 2 comment) with the text just shown in it.
void showExtras(frmGrid* grid, uint8_t mode) {
    using namespace GridShared;
    FileInfoRec& file = grid->ws_.current().FileInfo;
    file.ExtraMode = mode;
    file.ExtraText = grid->ExtraInfoText();
    grid->UpdateExtraInfo();
}
} // namespace

void frmGrid::buildPopupMenus() {
    // Pop-up menus belong to no menu bar: they are hidden until the window shows one.
    auto entry = [](QMenu* m, QAction*& a) { a = m->addAction(QString()); };
    mnuGridFilePopUp = PopupMenu::Make(this);
    for (QAction** a : {&mnuGridFilePopUpSave, &mnuGridFilePopUpSaveOrg, &mnuGridFilePopUpOpenOrg,
                        &mnuGridFilePopUpClose, &mnuGridFilePopUpReport})
        entry(mnuGridFilePopUp, *a);
    mnuGridCellPopUp = PopupMenu::Make(this);
    for (QAction** a : {&mnuGridCellPopUpGraph, &mnuGridCellPopUpGraphCont, &mnuGridCellPopUpUnit,
                        &mnuGridCellPopUpDel, &mnuGridCellPopUpHistory, &mnuGridCellPopUpAddText,
                        &mnuGridCellPopUpAddImage, &mnuGridCellPopUpCopy})
        entry(mnuGridCellPopUp, *a);
    connect(mnuGridCellPopUp, &QMenu::aboutToShow, this, &frmGrid::mnuGridCellPopUp_Click);
    const std::pair<QAction*, void (frmGrid::*)()> entries[] = {
        {mnuGridFilePopUpSave, &frmGrid::mnuGridFilePopUpSave_Click},
        {mnuGridFilePopUpSaveOrg, &frmGrid::mnuGridFilePopUpSaveOrg_Click},
        {mnuGridFilePopUpOpenOrg, &frmGrid::mnuGridFilePopUpOpenOrg_Click},
        {mnuGridFilePopUpClose, &frmGrid::mnuGridFilePopUpClose_Click},
        {mnuGridCellPopUpGraph, &frmGrid::mnuGridCellPopUpGraph_Click},
        {mnuGridCellPopUpGraphCont, &frmGrid::mnuGridCellPopUpGraphCont_Click},
        {mnuGridCellPopUpUnit, &frmGrid::mnuGridCellPopUpUnit_Click},
        {mnuGridCellPopUpDel, &frmGrid::mnuGridCellPopUpDel_Click},
        {mnuGridCellPopUpHistory, &frmGrid::mnuGridCellPopUpHistory_Click},
        {mnuGridCellPopUpAddText, &frmGrid::mnuGridCellPopUpAddText_Click},
        {mnuGridCellPopUpAddImage, &frmGrid::mnuGridCellPopUpAddImage_Click},
        {mnuGridCellPopUpCopy, &frmGrid::mnuGridCellPopUpCopy_Click}};
    for (const auto& [entry, command] : entries) connect(entry, &QAction::triggered, this, command);
}

void frmGrid::mnuGridCellPopUpGraph_Click() {
    using namespace GridShared;
    using namespace GraphShared;
    const uint8_t slot = ws_.CurGridSlot;
    frmGrid* window = this;
    if (slot >= GraphShared::SlotCount) return;
    const auto& text = LanguageManager::LangText();
    // The units of the selection as it is now, with the link as it is now: the slot's last count
    // may be another block's (a whole-file analysis) or older than the link.
    {
        const FlexGrid* cells = window->MSHGridMain[slot];
        ComputeSelectionStats(ws_.slot(slot), cells->Row(), cells->Col(), cells->RowSel(), cells->ColSel(),
                              StatUnitsOnly, IsGridRotated());
    }
    if (ws_.slot(slot).MixedUnits) {
        // A refusal, not a question: one button, and a title that names what stands in the way:
        // readings in different units, or readings in one unit that is not the linked instrument's.
        if (ws_.slot(slot).NotInstrumentUnit) {
            const UnitManager::UnitDef* unit = UnitManager::UnitAt(LinkState::Get().OneUnit);
            General::ShowNotice(General::MessageKind::Refused, text[Txt::Unit],
                                LanguageManager::TextWith(Txt::ConvertedAwayNoGraph,
                                                          {unit ? unit->Name.trimmed() : QString()}));
        } else {
            General::ShowNotice(General::MessageKind::Refused, text[Txt::GridMixedUnits],
                                text[Txt::MixedUnitsNoGraph]);
        }
        return;
    }
    FlexGrid* grid = window->MSHGridMain[slot];
    const GridHidden hidden(grid);
    const int32_t row = grid->Row(), col = grid->Col(), rowSel = grid->RowSel(), colSel = grid->ColSel();
    const bool rotated = IsGridRotated();
    GraphInfoRec& g = ws_.slot(slot).GraphInfo;
    // A pane shows first over the lower half of the container; later graphs keep it where the user
    // left it.
    if (!g.Present) window->PlaceFirstGraph(ws_.slot(slot));
    const QString cellText = grid->TextMatrix(ws_.CurRow, ws_.CurCol);
    const QString scanLabel = DevTables::ScanLabel();
    if (row == rowSel && col == colSel && ShowsScan(cellText, scanLabel)) {
        g.IsScan = true;
        g.Title = ScanTitle(cellText, ws_.CurCol, ws_.CurRow);
        ShowGraphMenuChecks(ws_.slot(slot), GetDefaultGraphStyle());
        mnuGridCellPopUpGraphCont->setEnabled(false);
    } else {
        // One cell that is no scan is a range like a larger selection.
        g.IsScan = false;
        g.SrcSlot = slot;
        g.Row = row;
        g.RowSel = rowSel;
        g.Col = col;
        g.ColSel = colSel;
        g.Title = text[Txt::GraphRange] + QStringLiteral(": ") + RangeText(row, col, rowSel, colSel);
        ShowGraphMenuChecks(ws_.slot(slot), GetDefaultGraphStyle());
        mnuGridCellPopUpGraphCont->setEnabled(true);
    }
    g.ZoomSteps = 0;
    BuildGraphPoints(ws_.slot(slot), row, col, rowSel, colSel, rotated, false, ws_.slot(slot).SelUnit);
    window->SetGraphTools(ws_.slot(slot));
    DrawGraph(ws_.slot(slot), rotated, false);
    // The grid pane takes the height the graph pane leaves; a graph pane that would leave it too
    // little starts again over the lower half.
    window->keepPanesWhole(slot, true);
}

void frmGrid::mnuGridCellPopUpGraphCont_Click() {
    using namespace GridShared;
    using namespace GraphShared;
    const uint8_t slot = ws_.CurGridSlot;
    const frmGrid* window = this;
    if (slot >= GraphShared::SlotCount || ws_.slot(slot).GraphInfo.IsScan) return;
    const FlexGrid* grid = window->MSHGridMain[slot];
    const int32_t row = grid->Row(), col = grid->Col(), rowSel = grid->RowSel(), colSel = grid->ColSel();
    BuildGraphPoints(ws_.slot(slot), row, col, rowSel, colSel, IsGridRotated(), true, ws_.slot(slot).SelUnit);
    ws_.slot(slot).GraphInfo.Title += QStringLiteral(" + ") + RangeText(row, col, rowSel, colSel);
    DrawGraph(ws_.slot(slot), IsGridRotated(), false);
}

void frmGrid::mnuGridCellPopUp_Click() {
    // A trace is never appended from the cell menu.
    mnuGridCellPopUpGraphCont->setEnabled(false);
}

void frmGrid::mnuGridCellPopUpAddImage_Click() {
    if (!slotShown(ws_) || !currentCellHasText()) return;
    frmGridImage::Request(ws_);
}

void frmGrid::mnuGridCellPopUpAddText_Click() {
    if (!slotShown(ws_) || !currentCellHasText()) return;
    openCommentStrip();
}

void frmGrid::mnuGridCellPopUpHistory_Click() {
    frmGrid* grid = this;
    if (!slotShown(ws_)) return;
    grid->ShowHistory(true);
    showExtras(grid, 1);
}

void frmGrid::mnuGridCellPopUpDel_Click() {
    using namespace GridShared;
    frmGrid* grid = this;
    if (!slotShown(ws_)) return;
    const uint8_t slot = ws_.CurGridSlot;
    const int row = ws_.CurRow, col = ws_.CurCol;
    // The clicked cell becomes the one the user works on (a block it lies in stays selected, as a
    // stored comment keeps it). Entering it may load other cells into CurCell, so the record is read
    // only afterwards.
    FlexGrid* cells = grid->MSHGridMain[slot];
    cells->MakeCurrent(row, col);
    ws_.CurRow = static_cast<int16_t>(row);
    ws_.CurCol = static_cast<int16_t>(col);
    if (LocateCell(ws_.slot(slot), col, row, false) == NoCell) return;
    ws_.CurCell.Flags ^= MarkStruck;
    LocateCell(ws_.slot(slot), col, row, true);
    // The look, the status row and the statistics follow the mark.
    grid->RedrawCell(row, col);
    grid->UpdateStatusBar();
    grid->ShowSelectionStats();
}

void frmGrid::mnuGridCellPopUpUnit_Click() {
    using namespace GridShared;
    frmGrid* grid = this;
    if (!slotShown(ws_)) return;
    const FlexGrid* cells = grid->MSHGridMain[ws_.CurGridSlot];
    ConvertSelectionUnits(ws_.slot(ws_.CurGridSlot), cells->Row(), cells->Col(), cells->RowSel(),
                          cells->ColSel());
    if (ws_.OpenGridCount > 0) grid->RefreshGridTab(false);
    // The whole-file analyses of the tools panel, which they load when it is closed.
    const int32_t wholeFile = ConfigManager::CfgBits(CfgS::WholeFile);
    emit ws_.notices().fileAnalysesAsked(!(wholeFile & 0x2000), !(wholeFile & 0x4000));
}

void frmGrid::mnuGridCellPopUpCopy_Click() {
    using namespace GridShared;
    frmGrid* grid = this;
    if (!slotShown(ws_)) return;
    const uint8_t slot = ws_.CurGridSlot;
    const FlexGrid* cells = grid->MSHGridMain[slot];
    const int row = cells->Row(), col = cells->Col(), rowSel = cells->RowSel(), colSel = cells->ColSel();
    GridCellCommands::FillGridCopySource(ws_.slot(slot), row, col, rowSel, colSel);
    // A block that ends on the label row or column leaves the staging and the clipboard as they were.
    if (rowSel <= 0 || colSel <= 0) return;
    GridCellCommands::StageGridSelection(ws_.slot(slot), row, col, rowSel, colSel);
    const QString text =
        SelectionClipboardText(ws_.slot(slot), row, col, rowSel, colSel,
                               [cells](int32_t r, int32_t c) { return cells->TextMatrix(r, c); });
    Clipboard::Clear();
    Clipboard::SetText(text);
}
