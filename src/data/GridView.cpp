#include "data/GridView.h"

#include "core/AlarmLimits.h"
#include "core/ConfigManager.h"
#include "core/DevTables.h"
#include "core/LinkState.h"
#include "core/SettingNames.h"
#include "data/DataFile.h"
#include "platform/Basic.h"

#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <tuple>
#include <utility>

namespace GridView {

namespace {
using namespace GridShared;

constexpr int MaxGridLines = 32767;

// A value in the locale's form, appended to out: the shortest text that reads back as the same
// single value, with the locale's decimal separator; in plain digits from 0.0001 up to 10^7, else
// with an exponent. (The walk writes tens of thousands of these: one locale look-up a fill, not one
// a value.)
void appendValueText(QString& out, float v, QChar point) {
    if (!std::isfinite(v)) {
        out += Basic::LocaleNumberText(v);
        return;
    }
    char buffer[64];
    const float size = std::fabs(v);
    const bool plain = size == 0.0f || (size >= 1e-4f && size < 1e7f);
    const auto [end, error] = plain
                                  ? std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed)
                                  : std::to_chars(buffer, buffer + sizeof buffer, v);
    if (error != std::errc()) {
        out += Basic::LocaleNumberText(v);
        return;
    }
    const qsizetype start = out.size();
    const qsizetype length = static_cast<qsizetype>(end - buffer);
    out.resize(start + length);
    QChar* to = out.data() + start;
    for (qsizetype i = 0; i < length; ++i) to[i] = buffer[i] == '.' ? point : QLatin1Char(buffer[i]);
}

QChar localePoint() {
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QLatin1Char('.') : point.front();
}

// A comment or picture mark by its setting: 0 bold, 1 italic, else the special-cells background.
void applyMark(CellLook& cell, int16_t how, int32_t specialColor) {
    if (how == 0)
        cell.bold = true;
    else if (how == 1)
        cell.italic = true;
    else
        cell.back = specialColor;
}

void colourValue(CellLook& cell, const CellRec& rec, const Settings& s) {
    if (rec.Unit != s.instrumentUnit) {
        cell.fore = ForeignUnitColor;
        return;
    }
    // The stored value decides, before the reference is subtracted; the first zone met wins.
    const float v = rec.Value;
    const int32_t en = s.enables;
    std::optional<int> zone;
    if ((en & 0x4000) && v >= s.high)
        zone = 1;
    else if ((en & 0x8000) && v <= s.low)
        zone = 0;
    else if ((en & 0x1000) && v >= s.highWarn)
        zone = 3;
    else if ((en & 0x2000) && v <= s.lowWarn)
        zone = 2;
    if (!zone)
        cell.back = s.normalColor;
    else if (s.zoneOnText == 0)
        cell.back = s.zoneColor[*zone];
    else
        cell.fore = s.zoneColor[*zone];
}

// The text of a cell showing rec, appended to out: a value relative to the reference, a scan by its
// label and number, or the line parameter shown in line 1; nothing for any other record. The one
// source of the data cells' texts, for the grid and for an export.
void appendText(QString& out, const CellRec& rec, const Settings& s, QChar point) {
    const int32_t kind = KindOf(rec);
    if (kind == ItemParam) {
        if (rec.Extra == TagLineParam) appendValueText(out, rec.Value - s.diffRef, point);
    } else if (kind == ItemScan) {
        out += s.scanLabel;
        out += QLatin1String(": ");
        out += Basic::InvariantNumberText(rec.Value);
    } else if (kind == ItemValue) {
        appendValueText(out, rec.Value - s.diffRef, point);
    }
}

// One cell's look; point is the locale's decimal separator, looked up once by the caller; scratch
// holds the text while it is made, so the look's own text is allocated once at its size.
CellLook lookWith(const CellRec& rec, const Settings& s, QChar point, QString& scratch) {
    CellLook c;
    scratch.truncate(0);
    appendText(scratch, rec, s, point);
    if (!scratch.isEmpty()) c.text = QString(scratch.constData(), scratch.size());
    const int32_t kind = KindOf(rec);
    if (kind == ItemScan) {
        c.centred = true;
    } else if (kind == ItemValue) {
        colourValue(c, rec, s);
    } else {
        return c;
    }
    if (rec.Flags & MarkComment) applyMark(c, s.commentMark, s.specialColor);
    if (rec.Flags & MarkPicture) applyMark(c, s.pictureMark, s.specialColor);
    c.strike = (rec.Flags & MarkStruck) != 0;
    return c;
}

QString signedText(int32_t v) {
    return v < 0 ? QString::number(v) : QStringLiteral(" ") + QString::number(v);
}

CellLook labelLook(const QString& text) {
    CellLook c;
    c.text = text;
    c.bold = true;
    c.centred = true;
    return c;
}

// The grid's size, the label row and column included: one column a data line and one row a
// position, or the transpose.
std::pair<int, int> gridSize(const FileSlot& fs, const Settings& s) {
    // The counts come from the file or the instrument: a negative count gives no line.
    const int lines = std::clamp<int>(fs.FileInfo.LineCount, 0, MaxGridLines);
    const int positions = std::clamp<int>(fs.FileInfo.MaxLineLen, 0, MaxGridLines);
    return {(s.rotated ? lines : positions) + 1, (s.rotated ? positions : lines) + 1};
}

CellLook& cellOf(Content& grid, int row, int col) {
    auto& column = grid.columns[col];
    if (static_cast<int>(column.size()) <= row) column.resize(row + 1);
    return column[row];
}

// The header row and the label column: the header numbers from 1, the side from the file's first
// label and step; the line parameters go with the data lines (the header, or the side when rotated).
void writeLabels(Content& grid, const FileSlot& fs, const Settings& s, int32_t sideBegin, int32_t sideStep) {
    const ParamTable* params = &fs.RowParam;
    const std::vector<QString> top = Labels(LabelsInLetters(s.columnLetters, s.gridBits), 1, 1, grid.cols - 1,
                                            s.rotated ? nullptr : params);
    for (int i = 0; i < static_cast<int>(top.size()); ++i) cellOf(grid, 0, i + 1) = labelLook(top[i]);
    const std::vector<QString> side = Labels(LabelsInLetters(s.rowLetters, s.gridBits), sideBegin, sideStep,
                                             grid.rows - 1, s.rotated ? params : nullptr);
    for (int i = 0; i < static_cast<int>(side.size()); ++i) cellOf(grid, i + 1, 0) = labelLook(side[i]);
}
} // namespace

uint8_t ZoneUnit(FileSlot& fs) {
    if (LinkState::Get().Connected) return LinkState::Get().OneUnit;
    return GridShared::RecordsUnit(fs).value_or(LinkState::Get().OneUnit);
}

Settings CurrentSettings(FileSlot& fs) {
    using namespace ConfigManager;
    Settings s;
    // Only readings in the instrument's unit are coloured by zone: they meet the limits in it.
    const AlarmLimits& limits = AlarmLimits::get();
    const uint8_t unit = ZoneUnit(fs);
    s.low = limits.valueIn(AlarmLimits::LowAlarm, unit);
    s.high = limits.valueIn(AlarmLimits::HighAlarm, unit);
    s.lowWarn = limits.valueIn(AlarmLimits::LowWarning, unit);
    s.highWarn = limits.valueIn(AlarmLimits::HighWarning, unit);
    s.enables = CfgBits(CfgS::AlarmEnables);
    for (int k = 0; k < 4; ++k) s.zoneColor[k] = CfgColor()[k];
    s.normalColor = CfgColor()[CfgC::Normal];
    s.specialColor = CfgColor()[CfgC::SpecialCells];
    s.commentMark = CfgInt()[CfgI::CommentMark];
    s.pictureMark = CfgInt()[CfgI::PictureMark];
    s.zoneOnText = CfgInt()[CfgI::OutOfRangeMark];
    s.columnLetters = CfgInt()[CfgI::ColumnLabels];
    s.rowLetters = CfgInt()[CfgI::RowLabels];
    s.instrumentUnit = unit;
    s.diffRef = fs.GridDiffRef;
    s.scanLabel = DevTables::ScanLabel();
    s.gridBits = DevTables::ValueNumber(DevTables::Get().DevVar[DevGroup::Data][DataTag::GridBits].Value);
    s.rotated = IsGridRotated();
    return s;
}

CellLook Look(const CellRec& rec, const Settings& s) {
    QString scratch;
    return lookWith(rec, s, localePoint(), scratch);
}

std::vector<QString> Labels(bool letters, int32_t begin, int32_t step, int32_t count,
                            const ParamTable* params) {
    std::vector<QString> texts;
    texts.reserve(std::max(count, 0));
    for (int32_t i = 0; i < count; ++i) {
        const int32_t v = i * step + begin;
        const int32_t param = params && i < static_cast<int32_t>(params->size()) ? (*params)[i] : NoRowParam;
        if (param < 65535)
            texts.push_back((letters ? IndexName(v, true) : signedText(v)) + QStringLiteral("  ") +
                            signedText(param));
        else
            texts.push_back(IndexName(v, letters));
    }
    return texts;
}

const CellLook* Content::at(int row, int col) const {
    if (col < 0 || col >= static_cast<int>(columns.size())) return nullptr;
    const auto& column = columns[col];
    if (row < 0 || row >= static_cast<int>(column.size())) return nullptr;
    return &column[row];
}

Content Build(FileSlot& fs, const Settings& s, bool labelsOnly) {
    Content grid;
    if (fs.Index >= SlotCount) return grid;
    const FileInfoRec& info = fs.FileInfo;
    std::tie(grid.rows, grid.cols) = gridSize(fs, s);
    grid.columns.resize(grid.cols);

    if (!labelsOnly) {
        CellMap& map = grid.map;
        map.built = true;
        map.rotated = s.rotated;
        map.records.reserve(s.rotated ? grid.rows : grid.cols);
        const std::vector<CellRec>& cells = fs.Cells;
        const QChar point = localePoint();
        QString scratch;
        WalkGrid(fs, [&](int32_t index, int32_t line, int32_t pos, int32_t kind) {
            if (kind == ItemRowStart) {
                map.StartLine(line, index);
                return;
            }
            cellOf(grid, s.rotated ? line : pos, s.rotated ? pos : line) =
                lookWith(cells[index], s, point, scratch);
            map.Place(line, pos, index);
        });
    }
    writeLabels(grid, fs, s, info.RowLabelFirst, info.RowLabelStep);
    return grid;
}

Texts::Texts(FileSlot& fs, const Settings& settings) : fs_(fs), settings_(settings), point_(localePoint()) {
    if (fs.Index >= SlotCount) return;
    std::tie(rows_, cols_) = gridSize(fs, settings_);
    // One entry a cell, row by row as an export writes them: fewer bytes than the export writes for
    // the cell (an empty one is two blanks in quotes and a separator).
    records_.assign(static_cast<size_t>(rows_) * static_cast<size_t>(cols_), NoCell);
    WalkGrid(fs, [&](int32_t index, int32_t line, int32_t pos, int32_t kind) {
        if (kind == ItemRowStart) return;
        const int row = settings_.rotated ? line : pos;
        const int col = settings_.rotated ? pos : line;
        // A cell met twice shows the later record, as in Build.
        if (row < rows_ && col < cols_)
            records_[static_cast<size_t>(row) * static_cast<size_t>(cols_) + static_cast<size_t>(col)] =
                index;
    });
}

void Texts::append(QString& out, int row, int col) const {
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_) return;
    const int32_t index =
        records_[static_cast<size_t>(row) * static_cast<size_t>(cols_) + static_cast<size_t>(col)];
    if (index >= 0 && index < static_cast<int32_t>(fs_.Cells.size()))
        appendText(out, fs_.Cells[static_cast<size_t>(index)], settings_, point_);
}

Content LabelsOnly(FileSlot& fs, int rows, int cols, const Settings& s) {
    Content grid;
    if (fs.Index >= SlotCount) return grid;
    grid.rows = std::max(rows, 1);
    grid.cols = std::max(cols, 1);
    grid.columns.resize(grid.cols);
    writeLabels(grid, fs, s, 1, 1);
    return grid;
}

std::array<QString, 5> StatusTexts(const QString& gridText, const QString& coords, const CellRec& cell,
                                   const QString& scanLabel, const UnitManager::UnitTable& units,
                                   const std::array<QString, 1001>& texts) {
    std::array<QString, 5> panels;
    if (gridText.trimmed().isEmpty()) {
        panels[0] = coords + QStringLiteral(" = ") + texts[88];
        panels[1] = texts[82];
        return panels;
    }
    // A unit byte past the table names no unit: no symbol, no name.
    const bool known = cell.Unit < units.size();
    const QString symbol = known ? units[cell.Unit].Symbol : QString();
    const QString value = Basic::LocaleNumberText(cell.Value);
    const bool struck = (cell.Flags & MarkStruck) != 0;
    switch (KindOf(cell)) {
    case ItemValue:
        panels[0] = coords + QStringLiteral(" = ") +
                    (struck  ? texts[87]
                     : known ? value + QStringLiteral(" ") + symbol
                             : value);
        break;
    case ItemScan:
        panels[0] =
            coords + QStringLiteral(" = ") + (struck ? texts[87] : scanLabel + QStringLiteral(" : ") + value);
        break;
    default:
        panels[0] = coords;
        break;
    }
    panels[1] = known ? units[cell.Unit].Name : QString();
    panels[2] = texts[(cell.Flags & MarkComment) ? 78 : 79];
    panels[3] = texts[(cell.Flags & MarkPicture) ? 80 : 81];
    return panels;
}

} // namespace GridView
