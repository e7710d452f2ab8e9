// The grid-cell commands of the main window that act on the data window's current cell.
#include "data/GridShared.h"
#include "data/frmGrid.h"
#include "mainwindow/MDIMain.h"
#include "platform/Forms.h"

void MDIMain::mnuGridCellPopUpDel_Click() {
    using namespace GridShared;
    const uint8_t slot = CurGridSlot;
    if (slot >= SlotCount || LocateCell(slot, CurCol, CurRow, false) == NoCell) return;
    // Struck out or restored: only the mark changes; the statistics follow at the next selection.
    CurCell.Flags ^= MarkStruck;
    LocateCell(slot, CurCol, CurRow, true);
    if (frmGrid* grid = Forms::find<frmGrid>()) grid->RedrawCurrentCell();
}
