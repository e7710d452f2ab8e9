/*
 * Slot bookkeeping over the workspace's SlotCount slots: finding the first slot neither in use nor
 * reserved, marking a file changed, and freeing a slot, which also clears ChartClickPoint when
 * ChartClickSlot is that slot.
 */
#include "data/GridShared.h"

namespace GridShared {

uint8_t FindFreeSlot(Workspace& ws) {
    for (uint8_t slot = 0; slot < SlotCount; ++slot) {
        const FileSlot& fs = ws.slot(slot);
        if (!fs.FileInfo.InUse && !fs.Reserved) return slot;
    }
    return NoSlot;
}

void MarkChanged(FileSlot& fs) {
    if (fs.Index < SlotCount) fs.FileChanged = true;
}

void FreeSlot(FileSlot& fs) {
    if (fs.Index >= SlotCount) return;
    Workspace& ws = fs.workspace();
    fs.reset();
    if (ws.ChartClickSlot == fs.Index) ws.ChartClickPoint = -1;
}

void ResetDataModel(Workspace& ws) {
    ws.reset();
}

} // namespace GridShared
