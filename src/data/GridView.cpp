#include "data/GridView.h"

#include "core/ConfigManager.h"
#include "data/GridShared.h"
#include "link/DevCommands.h"
#include "link/DevScript.h"
#include "platform/Basic.h"

#include <algorithm>

namespace GridView {

namespace {
using namespace GridShared;

constexpr int32_t ForeignUnitColor = 0x0000FF; // red text: a value in another unit than the instrument's
constexpr int MaxGridLines = 32767;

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
    if (!zone) {
        cell.back = s.normalColor;
    } else if (s.zoneOnText == 0) {
        cell.back = s.zoneColor[*zone];
    } else {
        cell.fore = s.zoneColor[*zone];
    }
}

// Label format setting: 0 as the instrument says, 1 letters, anything else numbers.
bool useLetters(int16_t setting, bool instrumentLetters) {
    return setting == 0 ? instrumentLetters : setting == 1;
}

QString labelText(int v, bool letters) {
    return letters ? LetterName(v) : QString::number(v);
}

QString signedText(double v) {
    const QString t = Basic::InvariantNumberText(static_cast<float>(v));
    return v < 0 ? t : QStringLiteral(" ") + t;
}
} // namespace

QString LetterName(int v) {
    if (v <= 25) return QString(QChar(64 + v));
    return QString(QChar(64 + v / 26)) + QChar(65 + v % 26);
}

Settings CurrentSettings(uint8_t slot) {
    using namespace ConfigManager;
    Settings s;
    s.low = CfgSingle[0];
    s.high = CfgSingle[1];
    s.lowWarn = CfgSingle[2];
    s.highWarn = CfgSingle[3];
    s.enables = CfgBits(7);
    for (int k = 0; k < 4; ++k) s.zoneColor[k] = CfgColor[k];
    s.normalColor = CfgColor[20];
    s.specialColor = CfgColor[14];
    s.commentMark = CfgInt[43];
    s.pictureMark = CfgInt[44];
    s.zoneOnText = CfgInt[45];
    s.columnLetters = CfgInt[40];
    s.rowLetters = CfgInt[41];
    s.instrumentUnit = DevCommands::OneUnit;
    s.diffRef = slot < GridDiffRef.size() ? GridDiffRef[slot] : 0.0f;
    s.scanLabel = DevScript::ValueText(DevScript::DevVar[2][17].Value);
    const auto gridBits = DevScript::ValueNumber(DevScript::DevVar[2][19].Value);
    s.instrumentLetters = gridBits && (*gridBits & static_cast<int32_t>(0xFFFF8000u)) != 0;
    return s;
}

const CellLook* Content::at(int row, int col) const {
    if (col < 0 || col >= static_cast<int>(columns.size())) return nullptr;
    const auto& column = columns[col];
    if (row < 0 || row >= static_cast<int>(column.size())) return nullptr;
    return &column[row];
}

Content Build(uint8_t slot, const Settings& s, bool labelsOnly) {
    Content grid;
    if (slot >= SlotCount) return grid;
    const FileInfoRec& info = FileInfo[slot];
    // The counts come from the file or the instrument: a negative count gives no line.
    const int lines = std::clamp<int>(info.LineCount, 0, MaxGridLines);
    const int positions = std::clamp<int>(info.MaxLineLen, 0, MaxGridLines);
    grid.cols = lines + 1;
    grid.rows = positions + 1;
    grid.columns.resize(grid.cols);
    auto cell = [&grid](int row, int col) -> CellLook& {
        auto& column = grid.columns[col];
        if (static_cast<int>(column.size()) <= row) column.resize(row + 1);
        return column[row];
    };

    if (!labelsOnly) {
        int line = 0;
        int pos = 1;
        for (const CellRec& rec : Cells[slot]) {
            if (rec.Value == EndValue) break;
            const int32_t kind = KindOf(rec);
            if (kind == ItemRowStart) {
                ++line;
                pos = 1;
                continue;
            }
            if (rec.Flags & MarkHidden) continue;
            const bool inGrid = line >= 1 && line <= lines && pos <= positions;
            if (kind == ItemScan || kind == ItemValue) {
                if (inGrid) {
                    CellLook& c = cell(pos, line);
                    if (kind == ItemScan) {
                        c.text = s.scanLabel + QStringLiteral(": ") + Basic::InvariantNumberText(rec.Value);
                    } else {
                        c.text = Basic::LocaleNumberText(rec.Value - s.diffRef);
                        colourValue(c, rec, s);
                    }
                    if (rec.Flags & MarkComment) applyMark(c, s.commentMark, s.specialColor);
                    if (rec.Flags & MarkPicture) applyMark(c, s.pictureMark, s.specialColor);
                    c.strike = (rec.Flags & MarkStruck) != 0;
                }
                ++pos;
            } else if (kind == ItemParam && rec.Extra == TagLineParam && line == 1 && inGrid) {
                cell(pos, 1).text = Basic::LocaleNumberText(rec.Value - s.diffRef);
            }
        }
    }

    // Labels: data lines along the top, positions down the side.
    const bool colLetters = useLetters(s.columnLetters, s.instrumentLetters);
    for (int i = 0; i + 1 < grid.cols; ++i) {
        const int v = i + 1;
        QString text = labelText(v, colLetters);
        if (i <= MaxRowParam && RowParam[slot][i] < 65535)
            text = (colLetters ? LetterName(v) : signedText(v)) + QStringLiteral("  ") +
                   signedText(RowParam[slot][i]);
        CellLook& c = cell(0, i + 1);
        c.text = text;
        c.bold = true;
    }
    const bool rowLetters = useLetters(s.rowLetters, s.instrumentLetters);
    for (int i = 0; i + 1 < grid.rows; ++i) {
        const int v = i * info.RowLabelStep + info.RowLabelFirst;
        CellLook& c = cell(i + 1, 0);
        c.text = labelText(v, rowLetters);
        c.bold = true;
    }
    return grid;
}

} // namespace GridView
