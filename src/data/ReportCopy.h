#pragma once
// What a copy leaves for the report editor: the report's object record and value table types, and the
// copy (the record a copy of a grid selection, a side-table selection or a graph fills, with its
// values). They lie below the data window, the graphs and the report (reports/Report.h), so the
// copies write them without knowing the report; the workspace holds the copy, which the data window
// fills and the report editor pastes from.
#include <QImage>
#include <QString>
#include <array>
#include <cstdint>

namespace ReportShared {

// Kind codes; a kind's objects take the slots kind + 0 .. kind + LastIndex(kind).
constexpr int16_t KindText = 0;
constexpr int16_t KindLineX = 10;
constexpr int16_t KindLineY = 20;
constexpr int16_t KindBox = 30;
constexpr int16_t KindGrid = 40;
constexpr int16_t KindGraph = 50;
constexpr int16_t KindImage = 60;
constexpr int16_t KindInfo = 70;
// The kinds in the order the editor draws, creates and prints them.
constexpr std::array<int16_t, 8> Kinds = {KindText, KindLineX, KindLineY, KindBox,
                                          KindGrid, KindGraph, KindImage, KindInfo};

constexpr int MaxPage = 50;  // pages 1..50; 0 is the staging area
constexpr int MaxSlot = 100; // slots 90..100 exist and are never used

// Flags bits.
constexpr int32_t FlagBorder = 0x8000;
constexpr int32_t FlagKeep = 0x4000; // a new page starts with a copy of the object
constexpr int32_t FlagBold = 0x400;  // images: picture stretched to the object
constexpr int32_t FlagItalic = 0x200;
constexpr int32_t FlagUnderline = 0x100;
constexpr int32_t FlagStrike = 0x80;
constexpr int32_t FlagInfoTitles = 0x40;
constexpr int32_t FlagInfoStacked = 0x20;
constexpr int32_t FlagGridHeaders = 0x10;
constexpr int32_t FlagFromGraph = 0x8;
constexpr int32_t FlagCountFromOne = 0x4;

// One report object. Also the type of the copy source and of the object clipboard.
struct RptObject {
    int16_t Kind = 0;
    QString Caption;
    QString SourceName;
    QString SourceDate;
    QString UserText;
    QString Name;
    bool Used = false; // a file writes -1 / 0
    uint8_t Group = 0; // 0 none, 1..9 groups A..I
    QImage Picture;    // images only; held in memory, never saved
    uint8_t SrcTab = 0;
    int16_t RowFrom = 0;
    int16_t RowTo = 0;
    int16_t ColFrom = 0;
    int16_t ColTo = 0;
    uint8_t Mode = 0;
    uint8_t Items = 0;
    int16_t Left = 0;
    int16_t Top = 0;
    int16_t Width = 0;
    int16_t Height = 0;
    int16_t GrabX = 0;
    int16_t GrabY = 0;
    uint8_t DragMode = 0;
    QString FontName;
    int16_t FontSize = 0; // print points; lines: thickness 1..7
    int32_t ForeColor = 0;
    int32_t BackColor = 0; // -1: transparent (texts and information blocks)
    int32_t BarValue = 0;
    int16_t Reserved = 0;
    int16_t BarSetting = 0;
    float AreaValue = 0;
    int16_t BottomAxisA = 0;
    int16_t BottomAxisB = 0;
    int16_t PointLast = 0;
    int32_t Flags = 0;
    int32_t GraphFlags = 0;
    float AxisMax = 0;
    float AxisMin = 0;
};

// The value tables of a report, first index the page (1..50; 0 is never used, so indexes read as
// written).
using InfoArray = std::array<std::array<std::array<float, 31>, 21>, MaxPage + 1>;
// Grid cells, row 1 = RowFrom, column 1 = ColFrom: 0 empty, NoValueCell a struck-out cell,
// ScanCellBase + n scan n, anything else the reading.
using GridArray = std::array<std::array<std::array<std::array<float, 51>, 121>, 6>, MaxPage + 1>;
constexpr float NoValueCell = 1100000.0f;
constexpr float ScanCellBase = 1000000.0f;
// Graph points: [page][graph][0][i] the value (0 a gap), [page][graph][1][i] the label code.
using GraphArray = std::array<std::array<std::array<std::array<float, 1001>, 2>, 6>, MaxPage + 1>;

// What the last copy of a grid selection, a graph-table selection, a graph or a report object left
// for a paste into the report: the copy source (Used: data are there to paste) and the values that
// go with it, laid out as one object's row of the report's value tables.
struct ReportCopy {
    RptObject CopySource;
    std::array<float, 31> InfoVals{};   // items 0..4: alarm and warning thresholds, reference
    std::array<float, 31> InfoStats{};  // items 0..5: minimum, maximum, mean, range, std. dev., count
    std::array<float, 31> InfoAlarms{}; // items 0..6 zone counts, 10..15 zone percentages
    std::array<std::array<float, 51>, 121> GridCells{};
    std::array<std::array<float, 1001>, 2> GraphPoints{};

    // Nothing copied.
    void Reset() { *this = ReportCopy(); }
};

} // namespace ReportShared
