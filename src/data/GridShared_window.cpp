#include "data/GridShared.h"

#include "core/DevTables.h"

namespace GridShared {

int16_t OpenGridCount = 0;
QString OpenFileExt;
std::array<QVariant, 21> FileDevInfo;
QString MixedUnitsText;
std::array<uint8_t, 6> TabSlot{};
int16_t GridWinHeight = 0;

bool IsGridRotated() {
    const auto bits = DevScript::ValueNumber(DevScript::DevVar[DevGroup::Data][DataTag::GridBits].Value);
    return bits && (*bits & 0x2000) != 0;
}

void ResetGridWindowState() {
    OpenGridCount = 0;
    OpenFileExt.clear();
    FileDevInfo.fill(QVariant());
    MixedUnitsText.clear();
    TabSlot.fill(0);
    GridWinHeight = 0;
}

void Reset() {
    ResetDataModel();
    ResetGridWindowState();
}

uint8_t OpenInFreeSlot(const std::function<bool(uint8_t)>& load) {
    const uint8_t slot = FindFreeSlot();
    if (slot == NoSlot) return NoSlot;
    if (!load(slot)) {
        // Whatever a failed load put there goes: the slot is free as before.
        FreeSlot(Workspace::get().slot(slot));
        return NoSlot;
    }
    Workspace::get().slot(slot).FileChanged = !Workspace::get().slot(slot).FileInfo.FromDisk;
    ++OpenGridCount;
    emit Workspace::get().fileSlotFilled(slot);
    return slot;
}

} // namespace GridShared
