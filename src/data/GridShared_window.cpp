#include "data/GridShared.h"

#include "core/DevTables.h"

namespace GridShared {

bool IsGridRotated() {
    const auto bits =
        DevTables::ValueNumber(DevTables::Get().DevVar[DevGroup::Data][DataTag::GridBits].Value);
    return bits && (*bits & 0x2000) != 0;
}

void Reset(Workspace& ws) {
    ResetDataModel(ws);
    ws.resetTabs();
}

uint8_t OpenInFreeSlot(Workspace& ws, const std::function<bool(FileSlot&)>& load) {
    const uint8_t slot = FindFreeSlot(ws);
    if (slot == NoSlot) return NoSlot;
    FileSlot& fs = ws.slot(slot);
    // Reserved before the load can wait: a command run inside that wait takes another slot.
    fs.Reserved = true;
    const bool loaded = load(fs);
    fs.Reserved = false;
    if (!loaded) {
        // Whatever a failed load put there goes: the slot is free as before.
        FreeSlot(fs);
        return NoSlot;
    }
    fs.FileChanged = !fs.FileInfo.FromDisk;
    ++ws.OpenGridCount;
    emit ws.fileSlotFilled(slot);
    return slot;
}

} // namespace GridShared
