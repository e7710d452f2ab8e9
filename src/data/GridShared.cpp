#include "data/GridShared.h"

namespace GridShared {

std::array<std::vector<CellRec>, SlotCount> Cells;
std::array<std::array<int32_t, MaxRowStart + 1>, SlotCount> RowStart;
std::array<std::array<int32_t, MaxRowParam + 1>, SlotCount> RowParam;
std::array<std::array<float, MaxScans + 1>, SlotCount> Scans;
std::array<std::array<QString, MaxComments + 1>, SlotCount> Comments;
std::array<std::array<QString, MaxImages + 1>, SlotCount> ImagePaths;
std::array<int32_t, SlotCount> ScanCount;
std::array<int16_t, SlotCount> CommentCount;
std::array<int16_t, SlotCount> ImageCount;
std::array<FileInfoRec, SlotCount + 1> FileInfo;
std::array<bool, SlotCount> FileChanged{};

CellRec CurCell;
int16_t CurRow = 0;
int16_t CurCol = 0;

uint8_t FindFreeSlot() {
    for (uint8_t slot = 0; slot < FileInfo.size(); ++slot) {
        if (!FileInfo[slot].InUse) return slot < SlotCount ? slot : NoSlot;
    }
    return NoSlot;
}

void MarkChanged(uint8_t slot) {
    if (slot < SlotCount) FileChanged[slot] = true;
}

void FreeSlot(uint8_t slot) {
    if (slot >= SlotCount) return;
    CellRec end;
    end.Value = EndValue;
    Cells[slot].assign(FreeCellCount, end);
    Scans[slot].fill(-1.0f);
    RowStart[slot].fill(0);
    Comments[slot].fill(QString());
    ImagePaths[slot].fill(QString());
    FileChanged[slot] = false;
    std::fill(RowParam[slot].begin(), RowParam[slot].begin() + MaxRowStart + 1, NoRowParam);
    ScanCount[slot] = 0;
    CommentCount[slot] = 1;
    ImageCount[slot] = 1;
    CellMaps[slot] = CellMap();
    FileInfo[slot].InUse = false;
}

void ResetDataModel() {
    for (uint8_t slot = 0; slot < SlotCount; ++slot) {
        FileInfo[slot] = FileInfoRec();
        FreeSlot(slot);
    }
    FileInfo[SlotCount] = FileInfoRec();
    CurCell = CellRec();
    for (auto& row : CellHistory) row.fill(QString());
    HistoryPairs.fill(HistoryPair());
    CurRow = 0;
    CurCol = 0;
}

} // namespace GridShared
