#include "data/GridShared.h"

#include "core/Notices.h"
#include "link/DevScript.h"

namespace GridShared {

uint8_t CurGridSlot = 0;
int16_t OpenGridCount = 0;
QString OpenFileExt;
std::array<QVariant, 21> FileDevInfo;
QString MixedUnitsText;
std::array<uint8_t, 6> TabSlot{};
std::array<float, 6> GridDiffRef{};
int16_t GridWinHeight = 0;
std::array<int16_t, 6> PaneDownX{}, PaneDownY{}, PaneHoverX{}, PaneHoverY{}, PaneHoverWidth{},
    PaneHoverHeight{};
std::array<uint8_t, 6> PaneEdgeMode{};

bool IsGridRotated() {
    const auto bits = DevScript::ValueNumber(DevScript::DevVar[2][19].Value);
    return bits && (*bits & 0x2000) != 0;
}

void ResetGridWindowState() {
    CurGridSlot = 0;
    OpenGridCount = 0;
    OpenFileExt.clear();
    FileDevInfo.fill(QVariant());
    MixedUnitsText.clear();
    TabSlot.fill(0);
    GridDiffRef.fill(0.0f);
    GridWinHeight = 0;
    for (auto* table : {&PaneDownX, &PaneDownY, &PaneHoverX, &PaneHoverY, &PaneHoverWidth, &PaneHoverHeight})
        table->fill(0);
    PaneEdgeMode.fill(0);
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
        FreeSlot(slot);
        return NoSlot;
    }
    FileChanged[slot] = !FileInfo[slot].FromDisk;
    ++OpenGridCount;
    emit Notices::get().fileSlotFilled(slot);
    return slot;
}

} // namespace GridShared
