// The filter page: which cells to hide (alarm, isolated alarm, normal, warning and scan cells, cells
// dated inside or outside the date window), over the whole file or the selection; applying the
// filter and showing every hidden cell again. The choices live in the filter word CfgS::Filter and
// the area word CfgS::WholeFile; the date window is GridShared's FilterDateFrom/To and FilterTimeFrom/To.
#include "core/ConfigManager.h"
#include "core/LanguageManager.h"
#include "core/MessageRequest.h"
#include "core/TextNumbers.h"
#include "core/WindowStates.h"
#include "data/GridSelect.h"
#include "data/GridShared.h"
#include "data/GridStats.h"
#include "data/Workspace.h"
#include "platform/FlexGrid.h"
#include "tools/ToolsEvents.h"
#include "tools/ToolsView.h"
#include "tools/frmTools.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>

namespace {
constexpr int FilterWord = 6;
constexpr int AreaWord = 5;
constexpr int32_t DatesOnly = 0x100;
constexpr int32_t WholeFileFilter = 0x8000;
constexpr int32_t WholeFileStats = 0x4000;
constexpr int32_t WholeFileZones = 0x2000;
// The bits of the date checks: inside the window, outside it, dates only.
constexpr int32_t DateBits[3] = {GridShared::FilterInside, GridShared::FilterOutside, DatesOnly};

using ToolsPages::SetCfgBit;
} // namespace

void frmTools::wireFilterTools() {
    for (int i = 0; i < 5; ++i)
        connect(achkDelCell[i], &QCheckBox::clicked, this, [this, i] { achkDelCell_Click(i); });
    for (int i = 0; i < 3; ++i)
        connect(achkDelDate[i], &QCheckBox::clicked, this, [this, i] { achkDelDate_Click(i); });
    for (int i = 0; i < 2; ++i)
        connect(aoptFilterApplied[i], &QRadioButton::clicked, this,
                [this, i] { aoptFilterApplied_Click(i); });
    connect(DTPickDateFrom, &QDateEdit::dateChanged, this, &frmTools::DTPickDateFrom_Change);
    connect(DTPickDateTo, &QDateEdit::dateChanged, this, &frmTools::DTPickDateTo_Change);
    connect(DTPickTimeFrom, &QTimeEdit::timeChanged, this, &frmTools::DTPickTimeFrom_Change);
    connect(DTPickTimeTo, &QTimeEdit::timeChanged, this, &frmTools::DTPickTimeTo_Change);
    connect(xcmdDoFilter, &QPushButton::clicked, this, &frmTools::xcmdDoFilter_Click);
    connect(xcmdUndoFilter, &QPushButton::clicked, this, &frmTools::xcmdUndoFilter_Click);
}

void frmTools::achkDelCell_Click(int i) {
    if (i < 0 || i > 4) return;
    SetCfgBit(FilterWord, 0x8000 >> i, achkDelCell[i]->isChecked());
}

void frmTools::achkDelDate_Click(int i) {
    if (i < 0 || i > 2) return;
    // Inside and outside the window exclude each other.
    if (i < 2) {
        const int other = 1 - i;
        const QSignalBlocker quiet(achkDelDate[other]);
        achkDelDate[other]->setChecked(false);
        SetCfgBit(FilterWord, DateBits[other], false);
    }
    SetCfgBit(FilterWord, DateBits[i], achkDelDate[i]->isChecked());
    const bool datesOnly = (ConfigManager::CfgBits(FilterWord) & DatesOnly) != 0;
    filterWindow_.TimeFrom = ToolsView::FilterTime(datesOnly, false, DTPickTimeFrom->time());
    filterWindow_.TimeTo = ToolsView::FilterTime(datesOnly, true, DTPickTimeTo->time());
}

void frmTools::aoptFilterApplied_Click(int i) {
    SetCfgBit(AreaWord, WholeFileFilter, i == 0);
}

void frmTools::DTPickDateFrom_Change() {
    filterWindow_.DateFrom = DTPickDateFrom->date();
}

void frmTools::DTPickDateTo_Change() {
    filterWindow_.DateTo = DTPickDateTo->date();
}

void frmTools::DTPickTimeFrom_Change() {
    if (ConfigManager::CfgBits(FilterWord) & DatesOnly) return;
    filterWindow_.TimeFrom = ToolsView::FilterTime(false, false, DTPickTimeFrom->time());
}

void frmTools::DTPickTimeTo_Change() {
    if (ConfigManager::CfgBits(FilterWord) & DatesOnly) return;
    filterWindow_.TimeTo = ToolsView::FilterTime(false, true, DTPickTimeTo->time());
}

void frmTools::xcmdDoFilter_Click() {
    using namespace GridShared;
    const int32_t filter = ConfigManager::CfgBits(FilterWord);
    const uint8_t slot = ws_.CurGridSlot;
    // The block selected in the data window's grid of the current file.
    const ShownGrids* grids = ws_.shownGrids();
    if (filter <= 0 || GridWinState() == WinState::NotLoaded || !grids || ws_.OpenGridCount == 0 ||
        slot >= SlotCount)
        return;
    // A window that ends before it starts would hide every cell by its date, or none: refused.
    if ((filter & (FilterInside | FilterOutside)) && FilterWindowBackwards(filterWindow_)) {
        const auto& t = LanguageManager::LangText();
        General::ShowNotice(General::MessageKind::Refused, t[Txt::ToolsFilters],
                            t[Txt::FilterWindowBackwards]);
        return;
    }
    FlexGrid* g = grids->cellGrid(slot);
    const int32_t area = ConfigManager::CfgBits(AreaWord);
    if (area & WholeFileFilter)
        ApplyFilter(ws_.slot(slot), 1, 1, g->Rows(), g->Cols(), filter, filter, filterWindow_);
    else
        ApplyFilter(ws_.slot(slot), g->Row(), g->Col(), g->RowSel(), g->ColSel(), filter, filter,
                    filterWindow_);
    emit ws_.shownCellsChanged();
    // The result tables follow the cells left, over the whole grid; nothing is shown here.
    uint8_t what = 0;
    if (!(area & WholeFileStats)) what |= StatValues;
    if (!(area & WholeFileZones)) what |= StatZones;
    if (what != 0 && ws_.OpenGridCount > 0)
        ComputeSelectionStats(ws_.slot(slot), 1, 1, g->Rows(), g->Cols(), what, IsGridRotated());
}

void frmTools::xcmdUndoFilter_Click() {
    using namespace GridShared;
    const uint8_t slot = ws_.CurGridSlot;
    if (GridWinState() == WinState::NotLoaded || !ws_.shownGrids() || slot >= GridShared::SlotCount) return;
    const auto count = static_cast<int32_t>(ws_.slot(slot).Cells.size());
    for (int32_t i = 0; i < count; ++i) SetCellHidden(ws_.slot(slot), i, false);
    emit ws_.shownCellsChanged();
}
