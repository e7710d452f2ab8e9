// Cell access: grid cells to records through the map of the grid's last fill, the settings history
// of a cell, and the names of lines and positions.
#include "core/ConfigManager.h"
#include "core/DevTables.h"
#include "core/SettingNames.h"
#include "data/GridShared.h"
#include "platform/Basic.h"
#include "platform/NumberChars.h"

#include <cmath>

namespace GridShared {

// Lines and positions are 1-based and entry 0 of each vector is never filled. Anything beyond the
// vectors gives NoCell, so a map with nothing placed answers NoCell everywhere.
int32_t CellMap::Find(int32_t line, int32_t pos) const {
    if (line < 1 || pos < 1 || line >= static_cast<int32_t>(records.size())) return NoCell;
    const std::vector<int32_t>& positions = records[line];
    if (pos >= static_cast<int32_t>(positions.size())) return NoCell;
    return positions[pos];
}

int32_t CellMap::AtGrid(int32_t gridCol, int32_t gridRow) const {
    return rotated ? Find(gridRow, gridCol) : Find(gridCol, gridRow);
}

void CellMap::Place(int32_t line, int32_t pos, int32_t index) {
    if (line < 1 || pos < 1) return;
    if (line >= static_cast<int32_t>(records.size())) records.resize(line + 1);
    std::vector<int32_t>& positions = records[line];
    if (pos >= static_cast<int32_t>(positions.size())) positions.resize(pos + 1, NoCell);
    positions[pos] = index;
}

// Keeps the index of each line's row-start record; lines never started stay NoCell.
void CellMap::StartLine(int32_t line, int32_t index) {
    if (line < 1) return;
    if (line >= static_cast<int32_t>(lineStart.size())) lineStart.resize(line + 1, NoCell);
    lineStart[line] = index;
}

// built is set before the walk, so a slot with an empty stream still gets a built map and is not
// walked again by CellMapOf.
CellMap MapCells(FileSlot& fs, bool rotated) {
    CellMap map;
    map.built = true;
    map.rotated = rotated;
    WalkGrid(fs, [&map](int32_t index, int32_t line, int32_t pos, int32_t kind) {
        if (kind == ItemRowStart)
            map.StartLine(line, index);
        else
            map.Place(line, pos, index);
    });
    return map;
}

// The map is cached in the slot and made again only while built is false. Rotation is read when
// the map is made. An out-of-range slot gets a shared empty map.
const CellMap& CellMapOf(FileSlot& fs) {
    static const CellMap none;
    if (fs.Index >= SlotCount) return none;
    if (!fs.CellMap.built) fs.CellMap = MapCells(fs, IsGridRotated());
    return fs.CellMap;
}

namespace {
// The record at a grid cell, checked against the stream as it is now.
int32_t resolve(FileSlot& fs, int32_t gridCol, int32_t gridRow) {
    // The cached index may point past the end if Cells shrank after the map was made, so it is
    // checked against the stream's current size.
    const int32_t index = CellMapOf(fs).AtGrid(gridCol, gridRow);
    if (index < 0 || index >= static_cast<int32_t>(fs.Cells.size())) return NoCell;
    return index;
}

// A value CLng cannot convert gives code 0.
int32_t codeOf(float value) {
    return Basic::CLng(value).value_or(0);
}

// Counts the value records from `from` up to, but not including, `to`. Each marker or parameter
// stores, as text, how many values came before it, in a row chosen by its kind and a column taken
// from the low four bits. Later occurrences overwrite earlier ones. For example, value, value,
// then a group-1 marker with code 18 sets history[1][2] to "2".
void recordHistory(FileSlot& fs, int32_t from, int32_t to) {
    auto& history = fs.workspace().CellHistory;
    int32_t count = 0;
    for (int32_t i = from; i < to; ++i) {
        const CellRec& rec = fs.Cells[i];
        const QString passed = QString::number(count);
        switch (KindOf(rec)) {
        case ItemValue:
            ++count;
            break;
        case ItemMarker0: {
            // Group-0 markers are numbered from code 3; a lower code names no marker.
            const int32_t column = (codeOf(rec.Value) & 15) - 3;
            // For example, code 21: 21 & 15 = 5, which gives column 2.
            if (column >= 0) history[0][column] = passed;
            break;
        }
        case ItemMarker1:
            history[1][codeOf(rec.Value) & 15] = passed;
            break;
        case ItemParam:
            // A parameter fills two rows: row 2 holds its value in file text form, row 3 the count
            // of values before it.
            history[2][rec.Extra & 15] = PlainNumberText(rec.Value);
            history[3][rec.Extra & 15] = passed;
            break;
        default:
            break;
        }
    }
}
} // namespace

int32_t LocateCell(FileSlot& fs, int32_t line, int32_t pos, bool writeBack) {
    const int32_t index = fs.Index < SlotCount ? resolve(fs, line, pos) : NoCell;
    if (index == NoCell) {
        if (!writeBack) fs.workspace().CurCell = CellRec();
        return NoCell;
    }
    if (writeBack) {
        // The whole record is replaced, flags included, and the file is marked changed even if
        // nothing differs.
        fs.Cells[index] = fs.workspace().CurCell;
        MarkChanged(fs);
    } else {
        fs.workspace().CurCell = fs.Cells[index];
    }
    return index;
}

void FetchCellInfo(FileSlot& fs, int32_t line, int32_t pos, bool withHistory) {
    // CurCell is read here even when no history is wanted.
    const int32_t index = LocateCell(fs, line, pos, false);
    if (!withHistory) return;
    // History is cleared before any early return, so a missing cell or line leaves it empty rather
    // than holding an older cell's entries.
    for (auto& row : fs.workspace().CellHistory) row.fill(QString());
    if (index == NoCell) return;
    const CellMap& map = CellMapOf(fs);
    const int32_t dataLine = map.LineOfGrid(line, pos);
    if (dataLine < 1 || dataLine >= static_cast<int32_t>(map.lineStart.size())) return;
    const int32_t start = map.lineStart[dataLine];
    // A row start at or after the cell gives no history.
    if (start < 0 || start >= index) return;
    // start + 1 skips the row-start record itself, and the cell is excluded as the end bound.
    recordHistory(fs, start + 1, index);
}

std::vector<int32_t> BlockCells(FileSlot& fs, int32_t row1, int32_t col1, int32_t row2, int32_t col2) {
    std::vector<int32_t> found;
    if (fs.Index >= SlotCount) return found;
    // Corners may come in either order, and rows or columns below 1 are clipped to 1 in the loops.
    const auto [top, bottom] = std::minmax(row1, row2);
    const auto [left, right] = std::minmax(col1, col2);
    // One allocation a block: at most every cell of it, never more than the stream holds.
    const int64_t cells = std::max<int64_t>(int64_t{bottom} - std::max(top, 1) + 1, 0) *
                          std::max<int64_t>(int64_t{right} - std::max(left, 1) + 1, 0);
    found.reserve(static_cast<size_t>(std::min<int64_t>(cells, static_cast<int64_t>(fs.Cells.size()))));
    // Rows are the outer loop and columns the inner one, so indices come out in grid reading
    // order, not stream order.
    for (int32_t row = std::max(top, 1); row <= bottom; ++row) {
        for (int32_t col = std::max(left, 1); col <= right; ++col) {
            const int32_t index = resolve(fs, col, row);
            if (index != NoCell) found.push_back(index);
        }
    }
    return found;
}

// For example, n = 27: 27 / 26 = 1 gives "A", and 27 % 26 = 1 gives "B", so the name is "AB". n =
// 0 gives "@" (code 64).
QString IndexName(int32_t n, bool letters) {
    // A letter name needs character codes up to 255: 4992 would start with code 256, -65 would be -1.
    if (!letters || n >= 4992 || n < -64) return QString::number(n);
    if (n <= 25) return QString(QChar(64 + n));
    return QString(QChar(64 + n / 26)) + QChar(65 + n % 26);
}

bool LabelsInLetters(int16_t setting, std::optional<int32_t> gridBits) {
    // Setting 0 follows the instrument: letters when any bit from 0x8000 upward of the grid word
    // is set. With no grid word the labels are numbers. Any setting other than 0 or 1 also gives
    // numbers.
    if (setting == 0) return gridBits && (*gridBits & static_cast<int32_t>(0xFFFF8000u)) != 0;
    return setting == 1;
}

QString FormatIndexName(int32_t n, bool isColumn) {
    // The setting and the instrument's grid word are read on every call.
    const int16_t setting = ConfigManager::CfgInt()[isColumn ? CfgI::ColumnLabels : CfgI::RowLabels];
    return IndexName(
        n, LabelsInLetters(setting, DevTables::ValueNumber(
                                        DevTables::Get().DevVar[DevGroup::Data][DataTag::GridBits].Value)));
}

QString PlainNumberText(float v) {
    // Zero, infinities and NaN all print as " 0".
    if (v == 0 || !std::isfinite(v)) return QStringLiteral(" 0");
    // 7 significant digits, more only where 7 do not read back to the same single.
    char digits[NumberChars::Size];
    char text[NumberChars::Size];
    const char* end = NumberChars::FileForm(text, digits, NumberChars::Shortest(digits, v));
    return QString::fromLatin1(text, end - text);
}

} // namespace GridShared
