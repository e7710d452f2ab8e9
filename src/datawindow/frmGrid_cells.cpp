// The data window's grid events (entering a cell, selecting, double click, mouse, scrolling), the
// statistics of the selection and the in-place cell editor.
#include "datawindow/frmGrid.h"

#include "core/ConfigManager.h"
#include "core/Notices.h"
#include "core/SettingNames.h"
#include "core/UnitManager.h"
#include "core/WindowStates.h"
#include "data/GridShared.h"
#include "data/GridStats.h"
#include "data/ShownStatistics.h"
#include "platform/Basic.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "platform/PictureBox.h"
#include "platform/PopupMenu.h"
#include "platform/Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <cmath>
#include <limits>

namespace {
constexpr int EditorMaxLength = 7;
} // namespace

void frmGrid::MSHGridMain_EnterCell(uint8_t index) {
    using namespace GridShared;
    if (index != ws_.CurGridSlot) return;
    FlexGrid* grid = MSHGridMain[index];
    // The marked cell is the one the status row names and the cell commands act on.
    ws_.CurCol = static_cast<int16_t>(grid->MarkCol());
    ws_.CurRow = static_cast<int16_t>(grid->MarkRow());
    ws_.slot(index).FileInfo.ViewLeftCol = static_cast<int16_t>(grid->LeftCol());
    ws_.slot(index).FileInfo.ViewTopRow = static_cast<int16_t>(grid->TopRow());
    UpdateStatusBar();
    stripFollowsCurrentCell();
}

void frmGrid::MSHGridMain_SelChange(uint8_t) {
    using namespace GridShared;
    const uint8_t slot = ws_.CurGridSlot;
    if (slot >= GridShared::SlotCount) return;
    FlexGrid* grid = MSHGridMain[slot];
    // A click on an empty cell changes nothing; a block reaching from it is a selection like any.
    if (!selectionHasFigures()) return;

    const int32_t wholeFile = ConfigManager::CfgBits(CfgS::WholeFile);
    const bool panelOpen = ToolsWinState() == WinState::Open && ws_.OpenGridCount > 0;
    uint8_t what = StatValues;
    if (panelOpen && ws_.statistics().zonesWanted() && !(wholeFile & 0x2000)) what |= StatZones;
    const int row = grid->Row(), col = grid->Col(), rowSel = grid->RowSel(), colSel = grid->ColSel();
    if (row != rowSel || col != colSel || !ComputeScanStats(ws_.slot(slot), what))
        ComputeSelectionStats(ws_.slot(slot), row, col, rowSel, colSel, what, IsGridRotated());
    ws_.statistics().setSelection(ws_.slot(slot).SelFigures);

    // The panel is written only while it is open: a closed one is not loaded for it.
    if (panelOpen)
        emit ws_.notices().selectionFiguresReady(slot, !(wholeFile & 0x4000), !(wholeFile & 0x2000));
}

void frmGrid::MSHGridMain_DblClick(uint8_t) {
    using namespace GridShared;
    const uint8_t slot = ws_.CurGridSlot;
    if (slot >= GridShared::SlotCount) return;
    FlexGrid* grid = MSHGridMain[slot];
    const QString text = grid->Text();
    if (text.isEmpty()) {
        closeEditor();
        return;
    }
    LocateCell(ws_.slot(slot), ws_.CurCol, ws_.CurRow, false);
    if (ws_.CurCell.Flags & ItemScan) {
        mnuGridCellPopUpGraph_Click();
        return;
    }
    // Only a measured value is typed over: a parameter shown in a cell is not a reading.
    if (ConfigManager::CfgInt()[CfgI::GridEditing] != 1 || KindOf(ws_.CurCell) != ItemValue) return;
    QLineEdit* editor = txtEditCell[slot];
    {
        const QSignalBlocker quiet(editor);
        editor->setText(text.left(EditorMaxLength));
    }
    const QPoint at = grid->pos();
    editor->setGeometry(at.x() + Twips::toPx(grid->CellLeft()), at.y() + Twips::toPx(grid->CellTop()),
                        Twips::toPx(grid->CellWidth() - 2), Twips::toPx(grid->CellHeight() - 5));
    editor->setVisible(true);
    editor->setEnabled(true);
    editor->raise();
    editor->setFocus(Qt::OtherFocusReason);
}

void frmGrid::MSHGridMain_MouseDown(uint8_t index, int button, int, float x, float y) {
    using namespace GridShared;
    if (index >= GridShared::SlotCount) return;
    FlexGrid* grid = MSHGridMain[index];
    if (button == 1) {
        ws_.CurCol = static_cast<int16_t>(grid->MarkCol());
        ws_.CurRow = static_cast<int16_t>(grid->MarkRow());
        picGrid[index]->raise();
        return;
    }
    if (button != 2 || ws_.CurGridSlot >= GridShared::SlotCount) return;
    // The cell under the pointer, by the grid's own hit test (columns may be wider than nominal).
    grid = MSHGridMain[ws_.CurGridSlot];
    const FlexGrid::HitCell hit = grid->CellAt(QPoint(Twips::toPx(x), Twips::toPx(y)));
    // Only a cell of the data becomes current; a click on a label or past the last cell leaves the
    // current cell as it is, so the status row always names the cell the commands act on.
    if (!hit.valid() || hit.row < 1 || hit.col < 1) return;
    // The clicked cell becomes current at once: a cell of the selection keeps the block for the
    // block commands, any other becomes the selection. Entering it brings the status row, the
    // focus mark and the extras strip to it.
    grid->setFocus(Qt::MouseFocusReason);
    grid->MakeCurrent(hit.row, hit.col);
    ws_.CurCol = static_cast<int16_t>(hit.col);
    ws_.CurRow = static_cast<int16_t>(hit.row);
    if (!grid->TextMatrix(hit.row, hit.col).trimmed().isEmpty()) {
        mnuGridCellPopUp_Click();
        PopupMenu::Show(mnuGridCellPopUp);
    }
}

void frmGrid::MSHGridMain_MouseMove(uint8_t, int, int, float x, float y) {
    mouseX_ = static_cast<int16_t>(std::lround(x));
    mouseY_ = static_cast<int16_t>(std::lround(y));
    if (ws_.CurGridSlot < GridShared::SlotCount) picGrid[ws_.CurGridSlot]->setCursor(Qt::ArrowCursor);
}

void frmGrid::MSHGridMain_Scroll(uint8_t) {
    using namespace GridShared;
    if (ws_.CurGridSlot >= GridShared::SlotCount) return;
    ws_.slot(ws_.CurGridSlot).FileInfo.ViewLeftCol =
        static_cast<int16_t>(MSHGridMain[ws_.CurGridSlot]->LeftCol());
    ws_.slot(ws_.CurGridSlot).FileInfo.ViewTopRow =
        static_cast<int16_t>(MSHGridMain[ws_.CurGridSlot]->TopRow());
}

void frmGrid::txtEditCell_Change(uint8_t) {
    if (ws_.CurGridSlot >= GridShared::SlotCount) return;
    QLineEdit* editor = txtEditCell[ws_.CurGridSlot];
    if (editor->text().size() > EditorMaxLength) editor->setText(editor->text().left(EditorMaxLength));
}

void frmGrid::closeEditor() {
    const uint8_t slot = ws_.CurGridSlot;
    if (slot >= GridShared::SlotCount) return;
    txtEditCell[slot]->setVisible(false);
    txtEditCell[slot]->setEnabled(false);
}

void frmGrid::txtEditCell_KeyPress(uint8_t, int16_t& keyAscii) {
    using namespace GridShared;
    if (keyAscii != 13) return;
    const uint8_t slot = ws_.CurGridSlot;
    if (slot >= GridShared::SlotCount) return;
    QLineEdit* editor = txtEditCell[slot];
    FlexGrid* grid = MSHGridMain[slot];
    const QString typed = editor->text();
    const std::optional<double> number = Basic::LocaleTextToNumber(typed);
    // The record is read again at Enter: only its value changes, whatever happened meanwhile.
    const bool isValue = number && LocateCell(ws_.slot(slot), ws_.CurCol, ws_.CurRow, false) != NoCell &&
                         KindOf(ws_.CurCell) == ItemValue && ws_.CurCell.Unit < UnitManager::Units().size();
    if (!isValue) {
        // Not a number, or no reading there any more: the editor closes and nothing is stored.
        closeEditor();
        grid->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The grid shows values less the reference: the typed number is one of those.
    float value = static_cast<float>(*number + ws_.slot(slot).GridDiffRef);
    const UnitManager::UnitDef& unit = UnitManager::Units()[ws_.CurCell.Unit];
    // The range a reading of the unit can have: the lowest raw number is clamped to the unit's own
    // lower end (minus its maximum on an instrument with signed values). A unit not in use has no
    // range, and the value stays as typed.
    if (unit.InUse) {
        int32_t rawMax = unit.Max;
        int32_t rawMin = std::numeric_limits<int32_t>::min();
        const float max = UnitManager::RawToValue(rawMax, unit);
        const float min = UnitManager::RawToValue(rawMin, unit);
        if (value > max)
            value = max;
        else if (value < min)
            value = min;
    }
    ws_.CurCell.Value = value;
    {
        const QSignalBlocker quiet(grid);
        grid->SetTextMatrix(ws_.CurRow, ws_.CurCol, typed);
    }
    LocateCell(ws_.slot(slot), ws_.CurCol, ws_.CurRow, true);
    closeEditor();
    grid->setFocus(Qt::OtherFocusReason);
    if (ws_.OpenGridCount != 0) {
        // The edited value counts in the statistics at once.
        RefreshGridTab(false);
        ws_.slot(slot).FileInfo.NeedsRefresh = false;
    }
}

void frmGrid::txtEditCell_LostFocus(uint8_t) {
    closeEditor();
}
