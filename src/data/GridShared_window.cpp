#include "data/GridShared.h"

namespace GridShared {

uint8_t CurGridSlot = 0;
int16_t OpenGridCount = 0;
QString OpenFileExt;
std::array<QVariant, 21> FileDevInfo;
QString MixedUnitsText;

void ResetGridWindowState() {
    CurGridSlot = 0;
    OpenGridCount = 0;
    OpenFileExt.clear();
    FileDevInfo.fill(QVariant());
    MixedUnitsText.clear();
}

} // namespace GridShared
