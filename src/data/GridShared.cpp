#include "data/GridShared.h"

#include "data/GridStats.h"
#include "graphs/GraphShared.h"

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
    // Everything kept per slot goes back to its start value here and nowhere else, so nothing of a
    // closed file (its header, reference, statistics, graph) reaches the next file in the slot.
    CellRec end;
    end.Value = EndValue;
    Cells[slot].assign(FreeCellCount, end);
    Scans[slot].fill(-1.0f);
    RowStart[slot].fill(0);
    Comments[slot].fill(QString());
    ImagePaths[slot].fill(QString());
    FileChanged[slot] = false;
    RowParam[slot].fill(NoRowParam);
    ScanCount[slot] = 0;
    CommentCount[slot] = 1;
    ImageCount[slot] = 1;
    CellMaps[slot] = CellMap();
    FileInfo[slot] = FileInfoRec();
    GridDiffRef[slot] = 0.0f;
    for (auto* table : {&PaneDownX, &PaneDownY, &PaneHoverX, &PaneHoverY, &PaneHoverWidth, &PaneHoverHeight})
        (*table)[slot] = 0;
    PaneEdgeMode[slot] = 0;
    SelStats[slot].fill(QString());
    SelFigures[slot] = StatFigures{};
    Histogram[slot].fill(0);
    AlarmStats[slot].fill(QString());
    AlarmStatsNum[slot].fill(0.0f);

    using namespace GraphShared;
    GraphInfo[slot] = GraphInfoRec();
    GraphPts[slot].clear();
    Charts[slot] = Chart();
    GraphGrids[slot] = GraphGridRec();
    for (auto* table :
         {&GraphGrabX, &GraphGrabY, &GraphDownX, &GraphDownY, &GraphSavedWidth, &GraphSavedHeight})
        (*table)[slot] = 0;
    GraphDragMode[slot] = 0;
    if (ChartClickSlot == slot) ChartClickPoint = -1;
}

void ResetDataModel() {
    for (uint8_t slot = 0; slot < SlotCount; ++slot) FreeSlot(slot);
    FileInfo[SlotCount] = FileInfoRec();
    CurCell = CellRec();
    for (auto& row : CellHistory) row.fill(QString());
    HistoryPairs.fill(HistoryPair());
    CurRow = 0;
    CurCol = 0;
}

} // namespace GridShared
