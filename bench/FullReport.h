#pragma once
// The fullest report page, for the benchmarks of the report editor, file and printing: every one of
// a page's 58 object slots in use (10 texts, 5 each of horizontal lines, vertical lines, boxes and
// images, 4 grids, 4 graphs, 20 information blocks), every grid showing 101 x 31 cells with headers,
// every graph 1,001 points with its mean and alarm lines, every block a text of its mode.
#include "reports/Report.h"
#include "reports/ReportShared.h"

#include <QImage>
#include <QString>

namespace FullReport {

using namespace ReportShared;

// Data behind a grid, graph or block of a page.
inline void Fill(RptObject& r, int16_t page, int16_t index) {
    if (r.Kind == KindGrid) {
        r.SrcTab = 0;
        r.RowFrom = 1, r.RowTo = 101, r.ColFrom = 1, r.ColTo = 31;
        r.Flags |= FlagGridHeaders;
        for (int row = 1; row <= 101; ++row)
            for (int col = 1; col <= 31; ++col)
                Report::get().RptGridData[page][index][row][col] =
                    row % 7 == 0 ? ScanCellBase + row : row * 0.25f + col;
    } else if (r.Kind == KindGraph) {
        r.Mode = static_cast<uint8_t>(index + 1);
        r.PointLast = 1000;
        r.GraphFlags = 0x20 | 0x40 | 0x100;
        r.AxisMax = 300;
        r.AxisMin = -10;
        Report::get().RptInfoStats[page][index][2] = 120;
        Report::get().RptInfoVals[page][index][0] = 20;
        Report::get().RptInfoVals[page][index][1] = 250;
        for (int k = 0; k <= 1000; ++k) {
            Report::get().RptGraphData[page][index][0][k] = static_cast<float>((k * 37) % 290);
            Report::get().RptGraphData[page][index][1][k] = static_cast<float>(k);
        }
    } else if (r.Kind == KindInfo) {
        r.Mode = static_cast<uint8_t>(index % 9 + 1);
        r.Items = 0xFF;
        r.Flags |= FlagInfoTitles;
        r.UserText = QStringLiteral("Block");
    }
}

// Every slot of a page in use, with its data; `picture` is what the images show.
inline void FillPage(int16_t page, const QImage& picture) {
    for (int16_t kind : Kinds)
        for (int16_t index = 0; index <= LastIndex(kind); ++index) {
            RptObject& r = Report::get().RptObjs[page][kind + index];
            SetCreationDefaults(r, kind, index, picture);
            r.Left = static_cast<int16_t>(15 + 90 * index);
            r.Top = static_cast<int16_t>(15 + 900 * (kind / 10));
            r.Group = static_cast<uint8_t>(index % 10);
            Fill(r, page, index);
        }
}

} // namespace FullReport
