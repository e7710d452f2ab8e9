// Time of redrawing a report page that uses every one of its 58 object slots (10 texts, 5 each of
// horizontal lines, vertical lines, boxes and images, 4 grids, 4 graphs, 20 information blocks):
// RptRefreshPage hides every control and makes each one agree with its record again, as a page
// change does. The page is the fullest a report holds: every grid shows 101 x 31 cells with headers,
// every graph 1,001 points with its mean and alarm lines, every block a text of its mode. The editor is
// open offscreen; the goal for refresh and first paint is under 100 ms on a 2-core machine (run it
// with `taskset -c 0,1`). The second benchmark paints the page as well.
#include "FullReport.h"
#include "core/LanguageManager.h"
#include "data/Workspace.h"
#include "mainwindow/ResetAll.h"
#include "platform/Forms.h"
#include "reports/Report.h"
#include "reports/ReportShared.h"
#include "reports/frmReport.h"

#include <benchmark/benchmark.h>

namespace {

// The editor with every slot of page 1 in use.
frmReport* FullPage() {
    ResetAll();
    for (int n = 0; n <= 1000; ++n) LanguageManager::LangText()[n] = QStringLiteral("T%1").arg(n);
    frmReport* editor = Forms::get<frmReport>(Workspace::get(), Report::get());
    FullReport::FillPage(1, frmReport::BuiltInPicture());
    Report::get().RptGroupColor = true;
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
