#include "data/GridShared.h"

namespace GridShared {

uint8_t CurGridSlot = 0;
int16_t OpenGridCount = 0;
QString OpenFileExt;
std::array<QVariant, 21> FileDevInfo;
QString MixedUnitsText;
std::array<uint8_t, 6> TabSlot{};
std::array<float, 6> GridDiffRef{};

void ResetGridWindowState() {
    CurGridSlot = 0;
    OpenGridCount = 0;
    OpenFileExt.clear();
    FileDevInfo.fill(QVariant());
    MixedUnitsText.clear();
    TabSlot.fill(0);
    GridDiffRef.fill(0.0f);
}

void Reset() {
    ResetDataModel();
    ResetGridWindowState();
}

} // namespace GridShared
