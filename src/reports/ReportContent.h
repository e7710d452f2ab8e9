#pragma once
// What report grids, graphs and information blocks show, composed from their records and the values
// of a page, without a widget: the texts of a block, the cells of a grid and the chart of a graph. The
// editor shows them on screen; printing composes the same for each page it prints.
#include "platform/Chart.h"
#include "reports/Report.h"

#include <QDateTime>
#include <QImage>
#include <QLocale>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace ReportContent {

// What an information block's text depends on besides its record and the page's values.
struct InfoInputs {
    int16_t page = 1;      // the page the block is composed for
    int16_t pageCount = 1; // pages of the report
    QDateTime now;         // the clock of time and date blocks
    QLocale locale;        // separators, designators and weekday names
};
// The page and page count given, the present time and the user's locale.
InfoInputs CurrentInfoInputs(int16_t page, int16_t pageCount);

// The text of information block `index` (0..20) with record r on page in.page: page numbers, time and
// date, copied values, statistics, alarm zones, the source, the comments of the source cells (read
// from the workspace's data, so it loads cells into its current cell) or a settings history.
QString ComposeInfo(const Report& rpt, Workspace& ws, const ReportShared::RptObject& r, int16_t index,
                    const InfoInputs& in);

// The cells of a report grid: rows x cols texts row by row; with headers row 0 and column 0 hold the
// labels and the column labels are centred.
struct GridCells {
    int rows = 0;
    int cols = 0;
    bool headers = false;
    std::vector<QString> texts;
    const QString& at(int row, int col) const { return texts[static_cast<size_t>(row) * cols + col]; }
};
// The cells of grid `index` from record r and the page's values. The source range is limited to 101
// rows and 31 columns, and the limited end is written back into r. Nothing for a grid without a
// source (SrcTab 5 or more) or an index above 3: such a grid keeps its cells. A range that ends
// before it starts gives no cells.
std::optional<GridCells> ComposeGrid(const Report& rpt, ReportShared::RptObject& r, int16_t page,
                                     int16_t index, const QLocale& locale = QLocale());

// The alarm thresholds and point colours (blue-green-red) a report graph is coloured with: a zone
// whose box is not checked colours its points in the normal colour.
struct ChartAlarms {
    float hi = 0;
    float lo = 0;
    int32_t highColor = 0;
    int32_t lowColor = 0;
    int32_t normalColor = 0;
};
// From the configuration, with the tools panel's low and high alarm boxes.
ChartAlarms ReadChartAlarms(bool lowChecked, bool highChecked);

// A report graph: the chart with every setting the record gives. The bottom axis' label option turns
// its labels upright; its two settings are the labels' angle and separation, as the graph pane's copy
// read them.
struct ReportChartModel {
    Chart chart;
};
// The settings every report chart holds before its record is applied.
Chart InitialReportChart();
// The axis label size in points on screen for a record's font size: half of it, halves to even.
double ScreenAxisPoints(int16_t fontSize);
// The chart of graph `index` (0..3) with record r on page `page`, its axis labels in `axisPoints`
// points; groupColor draws a grouped graph's panel in its group's colour.
ReportChartModel BuildReportChart(const Report& rpt, const ReportShared::RptObject& r, int16_t page,
                                  int16_t index, double axisPoints, const ChartAlarms& alarms,
                                  bool groupColor);
// A chart made ready for the grey of the printer: every trace, point and label no lighter than
// the ink of ReportShared::PrintInk on its light ground (the plot's wall, the panel).
void InkForPrint(Chart& chart);
// The picture a printed graph shows: the chart of graph `index` of page `page` with its axis labels at
// twice the record's font size, in the printer's ink (InkForPrint), painted at `pixels`. The
// editor's own charts are not touched.
QImage PrintedGraph(Report& rpt, int16_t page, int16_t index, QSize pixels, const ChartAlarms& alarms,
                    bool groupColor);
// The same picture painted into `picture`, at its size, whatever it held before.
void PaintPrintedGraph(Report& rpt, int16_t page, int16_t index, const ChartAlarms& alarms, bool groupColor,
                       QImage& picture);

} // namespace ReportContent
