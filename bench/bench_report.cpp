// Time of redrawing a report page that uses every one of its 58 object slots (10 texts, 5 each of
// horizontal lines, vertical lines, boxes and images, 4 grids, 4 graphs, 20 information blocks):
// RptRefreshPage hides every control and makes each one agree with its record again, as a page
// change does. The page is the fullest a report holds: every grid shows 101 x 31 cells with headers,
// every graph 1,001 points with its mean and alarm lines, every block a text of its mode. The editor is
// open offscreen; the goal for refresh and first paint is under 100 ms on a 2-core machine (run it
// with `taskset -c 0,1`). The second benchmark paints the page as well.
#include "core/LanguageManager.h"
#include "mainwindow/ResetAll.h"
#include "platform/Forms.h"
#include "reports/ReportShared.h"
#include "reports/frmReport.h"

#include <benchmark/benchmark.h>

namespace {

// Data behind a grid, graph or block of page 1.
void fill(ReportShared::RptObject& r, int16_t index) {
    using namespace ReportShared;
    if (r.Kind == KindGrid) {
        r.SrcTab = 0;
        r.RowFrom = 1, r.RowTo = 101, r.ColFrom = 1, r.ColTo = 31;
        r.Flags |= FlagGridHeaders;
        for (int row = 1; row <= 101; ++row)
            for (int col = 1; col <= 31; ++col)
                RptGridData[1][index][row][col] = row % 7 == 0 ? ScanCellBase + row : row * 0.25f + col;
    } else if (r.Kind == KindGraph) {
        r.Mode = static_cast<uint8_t>(index + 1);
        r.PointLast = 1000;
        r.GraphFlags = 0x20 | 0x40 | 0x100;
        r.AxisMax = 300;
        r.AxisMin = -10;
        RptInfoStats[1][index][2] = 120;
        RptInfoVals[1][index][0] = 20;
        RptInfoVals[1][index][1] = 250;
        for (int k = 0; k <= 1000; ++k) {
            RptGraphData[1][index][0][k] = static_cast<float>((k * 37) % 290);
            RptGraphData[1][index][1][k] = static_cast<float>(k);
        }
    } else if (r.Kind == KindInfo) {
        r.Mode = static_cast<uint8_t>(index % 9 + 1);
        r.Items = 0xFF;
        r.Flags |= FlagInfoTitles;
        r.UserText = QStringLiteral("Block");
    }
}

// The editor with every slot of page 1 in use.
frmReport* FullPage() {
    ResetAll();
    for (int n = 0; n <= 1000; ++n) LanguageManager::LangText[n] = QStringLiteral("T%1").arg(n);
    frmReport* editor = Forms::get<frmReport>();
    for (int16_t kind : ReportShared::Kinds)
        for (int16_t index = 0; index <= ReportShared::LastIndex(kind); ++index) {
            ReportShared::RptObject& r = ReportShared::RptObjs[1][kind + index];
            ReportShared::SetCreationDefaults(r, kind, index, frmReport::BuiltInPicture());
            r.Left = static_cast<int16_t>(15 + 90 * index);
            r.Top = static_cast<int16_t>(15 + 900 * (kind / 10));
            r.Group = static_cast<uint8_t>(index % 10);
            fill(r, index);
        }
    ReportShared::RptGroupColor = true;
    return editor;
}

void BM_RefreshFullPage(benchmark::State& state) {
    frmReport* editor = FullPage();
    for (auto _ : state) editor->RptRefreshPage(false);
    state.counters["objects"] = 58;
    delete editor;
}
BENCHMARK(BM_RefreshFullPage)->Unit(benchmark::kMillisecond);

// The same with the page painted afterwards, as the screen shows it.
void BM_RefreshAndPaintFullPage(benchmark::State& state) {
    frmReport* editor = FullPage();
    for (auto _ : state) {
        editor->RptRefreshPage(false);
        benchmark::DoNotOptimize(editor->picPage->grab());
    }
    delete editor;
}
BENCHMARK(BM_RefreshAndPaintFullPage)->Unit(benchmark::kMillisecond);

} // namespace
