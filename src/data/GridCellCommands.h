#pragma once
// The decisions behind the grid-cell commands and the data window's tool icons, apart from the
// windows: what a copy of a grid selection leaves for the report editor.
#include <QString>
#include <cstdint>

struct FileSlot;

namespace GridCellCommands {

// More than one cell lies between the corners (Row, Col) and (RowSel, ColSel).
bool MultiCell(int32_t row, int32_t col, int32_t rowSel, int32_t colSel);

// The report copy buffer for a copy of a grid selection of the slot: a grid (kind 40) with data, the
// ranges as the grid gives them (rows Row to RowSel, columns Col to ColSel), the slot, the file's name
// and date text, and the from-graph bit cleared.
void FillGridCopySource(FileSlot& fs, int32_t row, int32_t col, int32_t rowSel, int32_t colSel);
// A statistic's text as the staging takes it: the number in the user's form, 0 for any other text
// (the no-value and mixed-units texts).
float StatNumber(const QString& text);
// The staging of the last copy (page 0, block 0): the alarm thresholds and reference, the slot's
// selection statistics and its alarm-zone counts and percentages.
void StageSelection(FileSlot& fs);
// The staging of a copy of the grid block (Row, Col) to (RowSel, ColSel): as StageSelection, with the
// block's alarm-zone counts and percentages counted for the copy, whether or not the tools panel
// asked for them at the selection. The slot's own zone figures (what the panel shows) stay.
void StageGridSelection(FileSlot& fs, int32_t row, int32_t col, int32_t rowSel, int32_t colSel);

} // namespace GridCellCommands
