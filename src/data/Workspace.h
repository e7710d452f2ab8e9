#pragma once
// The open files of the program: five file slots, the slot of the data window's current tab and its
// current cell, and the notices about slots (a slot filled, its graph drawn or recoloured), which
// the windows that show the slots connect to.
#include "data/FileSlot.h"
#include "data/ReportCopy.h"

#include <QObject>
#include <array>
#include <cstdint>

class Workspace : public QObject {
    Q_OBJECT
public:
    Workspace();
    // The program's workspace.
    static Workspace& get();

    // Slot n, 0..4. Any other number gives a spare slot that holds no file and belongs to no tab.
    FileSlot& slot(int n);
    // The slot of the data window's current tab.
    FileSlot& current() { return slot(CurGridSlot); }

    // Every slot free, the current slot and cell back to their start, nothing copied.
    void reset();

    uint8_t CurGridSlot = 0; // the slot of the data window's current tab
    // The data window's current cell (grid column, grid row) and the working copy of its record
    // through which the windows read and write a cell.
    int16_t CurRow = 0;
    int16_t CurCol = 0;
    GridShared::CellRec CurCell;
    // The chart's mouse: the pointer at the last click on a chart point (pixels, any button) and the
    // point last clicked with the left button in ChartClickSlot's graph, -1 for none.
    int32_t ChartClickX = 0, ChartClickY = 0, ChartClickPoint = -1;
    uint8_t ChartClickSlot = 0;
    // What the last copy of cells, a graph or a report object left for a paste into the report.
    ReportShared::ReportCopy reportCopy;

signals:
    // A file was loaded into a free slot and counts as open: the data window shows it.
    void fileSlotFilled(int slot);
    // The colours of a slot's chart and side table were brought up to date: the graph pane shows them.
    void graphRecoloured(int slot);
    // A slot's chart was built again from its graph: the graph pane shows its title and side table,
    // lays itself out and comes to the front.
    void graphDrawn(int slot);

private:
    std::array<FileSlot, GridShared::SlotCount> slots_;
    FileSlot spare_;
};
