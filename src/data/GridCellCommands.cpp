/*
 * Fills the workspace's report copy buffer when a grid selection is copied: where the block came
 * from, and the figures the report editor takes from it. StageSelection stages the alarm
 * thresholds and the slot's current statistics. StageGridSelection then recounts the alarm zones
 * for the copied block, stages them, and puts the slot's own zone figures back, so the tools panel
 * keeps showing what it showed.
 */
#include "data/GridCellCommands.h"

#include "core/ConfigManager.h"
#include "data/GridShared.h"
#include "data/GridStats.h"
#include "data/Workspace.h"
#include "platform/Basic.h"

namespace GridCellCommands {

bool MultiCell(int32_t row, int32_t col, int32_t rowSel, int32_t colSel) {
    return row != rowSel || col != colSel;
}

void FillGridCopySource(FileSlot& fs, int32_t row, int32_t col, int32_t rowSel, int32_t colSel) {
    using namespace ReportShared;
    RptObject& CopySource = fs.workspace().reportCopy.CopySource;
    CopySource.Used = true;
    CopySource.Kind = KindGrid;
    CopySource.RowFrom = static_cast<int16_t>(row);
    CopySource.RowTo = static_cast<int16_t>(rowSel);
    CopySource.ColFrom = static_cast<int16_t>(col);
    CopySource.ColTo = static_cast<int16_t>(colSel);
    CopySource.SrcTab = fs.Index;
    const GridShared::FileInfoRec& file = fs.FileInfo;
    CopySource.SourceName = file.Name;
    CopySource.SourceDate = file.DateText;
    // Only the from-graph bit is cleared; the other flags stay as they were.
    CopySource.Flags &= ~FlagFromGraph;
}

float StatNumber(const QString& text) {
    return static_cast<float>(Basic::LocaleTextToNumber(text).value_or(0));
}

void StageSelection(FileSlot& fs) {
    using namespace ReportShared;
    // The five thresholds are staged even for a slot index past SlotCount; the statistics below
    // are not.
    for (size_t k = 0; k <= 4; ++k) fs.workspace().reportCopy.InfoVals[k] = ConfigManager::CfgSingle()[k];
    if (fs.Index >= GridShared::SlotCount) return;
    // The no-value and mixed-units texts become 0 here.
    for (size_t k = 0; k <= 5; ++k) fs.workspace().reportCopy.InfoStats[k] = StatNumber(fs.SelStats[k]);
    for (size_t k = 0; k <= 15; ++k) fs.workspace().reportCopy.InfoAlarms[k] = fs.AlarmStatsNum[k];
}

void StageGridSelection(FileSlot& fs, int32_t row, int32_t col, int32_t rowSel, int32_t colSel) {
    using namespace GridShared;
    StageSelection(fs);
    if (fs.Index >= SlotCount) return;
    // Counted in the slot's tables as a selection counts them, then those put back as they were.
    const auto texts = fs.AlarmStats;
    const auto numbers = fs.AlarmStatsNum;
    const uint8_t unit = fs.SelUnit;
    const bool mixed = fs.MixedUnits, notInstrumentUnit = fs.NotInstrumentUnit;
    const CellRec cell = fs.workspace().CurCell;
    // A single cell is counted as a scan first; a block, or a cell that is not a scan, is counted
    // as a selection in the grid's current layout.
    if (row != rowSel || col != colSel || !ComputeScanStats(fs, StatZones))
        ComputeSelectionStats(fs, row, col, rowSel, colSel, StatZones, IsGridRotated());
    for (size_t k = 0; k <= 15; ++k) fs.workspace().reportCopy.InfoAlarms[k] = fs.AlarmStatsNum[k];
    fs.AlarmStats = texts;
    fs.AlarmStatsNum = numbers;
    fs.SelUnit = unit;
    fs.MixedUnits = mixed;
    fs.NotInstrumentUnit = notInstrumentUnit;
    fs.workspace().CurCell = cell;
}

} // namespace GridCellCommands
