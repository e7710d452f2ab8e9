#pragma once
// Data streams written the short way for the grid and cell-access tests, and a slot filled from one.
#include "core/UnitManager.h"
#include "data/GridView.h"
#include "platform/FlexGrid.h"

#include <vector>

namespace GridStreams {

using GridShared::CellRec;

inline CellRec Rec(int32_t flags, float value, uint8_t unit = 0, int32_t extra = 0) {
    CellRec r;
    r.Flags = flags;
    r.Value = value;
    r.Unit = unit;
    r.Extra = extra;
    return r;
}
inline CellRec RS() {
    return Rec(GridShared::ItemRowStart, GridShared::RowStartValue);
}
inline CellRec V(float value, int32_t marks = 0, uint8_t unit = 0) {
    return Rec(GridShared::ItemValue | marks, value, unit);
}
inline CellRec S(float number, int32_t marks = 0) {
    return Rec(GridShared::ItemScan | marks, number);
}
inline CellRec LP(float argument) {
    return Rec(GridShared::ItemParam, argument, 0, GridShared::TagLineParam);
}
inline CellRec P(int32_t tag, float argument) {
    return Rec(GridShared::ItemParam, argument, 0, tag);
}
inline CellRec M0(int32_t code) {
    return Rec(GridShared::ItemMarker0, static_cast<float>(code));
}
inline CellRec M1(int32_t code) {
    return Rec(GridShared::ItemMarker1, static_cast<float>(code));
}
inline CellRec Empty() {
    return Rec(GridShared::ItemEmpty, 0);
}

// Unit u of the unit table as a unit in use, with its decimals and its conversion identity and power
// of ten (units of one identity convert into one another by their powers).
inline void SetUnit(int u, uint8_t decimals, uint8_t convId, uint8_t exponent) {
    UnitManager::UnitDef& unit = UnitManager::Units()[static_cast<size_t>(u)];
    unit.Decimals = decimals;
    unit.Threshold = 99999999;
    unit.Min = -100000;
    unit.Max = 100000;
    unit.InUse = true;
    unit.ConvId = convId;
    unit.Exponent = exponent;
}

// Selects a block of a grid from (row1, col1) to (row2, col2) as code does: the grid tells its events.
inline void SelectBlock(FlexGrid* grid, int row1, int col1, int row2, int col2) {
    grid->SetRow(row1);
    grid->SetCol(col1);
    grid->SetRowSel(row2);
    grid->SetColSel(col2);
}

// Alarm limits 0, 8, 40, 50 (low alarm, low warning, high warning, high alarm), all on; zone colours
// 1 to 4 in that order, normal 0x20, special 0x14 (also the comment mark); scans labelled "Scan".
inline GridView::Settings Zones() {
    GridView::Settings s;
    s.low = 0;
    s.high = 50;
    s.lowWarn = 8;
    s.highWarn = 40;
    s.enables = 0xF000;
    s.zoneColor = {1, 2, 3, 4};
    s.normalColor = 0x20;
    s.specialColor = 0x14;
    s.commentMark = 2;
    s.scanLabel = QStringLiteral("Scan");
    return s;
}

// Fills a slot with a stream (an end record and spare records after it) and sizes its header from
// it: lines, the longest line's items, RowStart; labels from 1 by 1.
inline void Fill(uint8_t slot, const std::vector<CellRec>& stream) {
    using namespace GridShared;
    FreeSlot(Workspace::get().slot(slot));
    std::vector<CellRec>& cells = Workspace::get().slot(slot).Cells;
    cells.assign(stream.begin(), stream.end());
    cells.push_back(Rec(ItemEmpty, EndValue));
    cells.resize(cells.size() + 3);
    int16_t lines = 0, longest = 0, items = 0;
    for (size_t i = 0; i < stream.size(); ++i) {
        if (KindOf(stream[i]) == ItemRowStart) {
            if (lines <= MaxRowStart) Workspace::get().slot(slot).RowStart[lines] = static_cast<int32_t>(i);
            ++lines;
            items = 0;
        } else {
            longest = std::max<int16_t>(longest, ++items);
        }
    }
    Workspace::get().slot(slot).FileInfo.InUse = true;
    Workspace::get().slot(slot).FileInfo.LineCount = lines;
    Workspace::get().slot(slot).FileInfo.MaxLineLen = longest;
    Workspace::get().slot(slot).FileInfo.RowLabelFirst = 1;
    Workspace::get().slot(slot).FileInfo.RowLabelStep = 1;
}

} // namespace GridStreams
