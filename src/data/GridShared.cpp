#include "data/GridShared.h"

namespace GridShared {

CellRec& CurCell = Workspace::get().CurCell;
int16_t& CurRow = Workspace::get().CurRow;
int16_t& CurCol = Workspace::get().CurCol;

uint8_t FindFreeSlot() {
    for (uint8_t slot = 0; slot < SlotCount; ++slot) {
        if (!FileInfo[slot].InUse) return slot;
    }
    return NoSlot;
}

void MarkChanged(uint8_t slot) {
    if (slot < SlotCount) FileChanged[slot] = true;
}

void FreeSlot(uint8_t slot) {
    if (slot >= SlotCount) return;
    Workspace& ws = Workspace::get();
    ws.slot(slot).reset();
    if (ws.ChartClickSlot == slot) ws.ChartClickPoint = -1;
}

void ResetDataModel() {
    Workspace::get().reset();
    for (auto& row : CellHistory) row.fill(QString());
    HistoryPairs.fill(HistoryPair());
}

} // namespace GridShared
