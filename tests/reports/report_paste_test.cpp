// Paste data reads the data window's cells as they are shown: a struck-out cell, a scan cell, an
// empty cell and a reading each give their own value.
#include "../data/GridStreams.h"
#include "data/GridShared.h"
#include "data/Workspace.h"
#include "datawindow/frmGrid.h"
#include "link/DevScript.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "report_fixture.h"
#include "reports/Report.h"
#include "reports/frmReport.h"

#include <QAction>

using namespace ReportShared;
using namespace GridStreams;

namespace {

class ReportPasteTest : public ReportTest::ReportFixture {};

TEST_F(ReportPasteTest, DataGridCellsGiveTheirValueCodes) {
    SetUnit(0, 1, 1, 0);
    DevTables::Get().DevVar[DevGroup::Data][DataTag::ScanLabel].Value = QStringLiteral("Scan");
    // Line 1: 10, a struck-out 20, scan 12; line 2: 30 and empty cells below it.
    Fill(0, {RS(), V(10), V(20, GridShared::MarkStruck), S(12), RS(), V(30)});
    Workspace::get().slot(0).FileInfo.Name = QStringLiteral("FIRST");
    Workspace::get().OpenGridCount = 1;
    Workspace::get().CurGridSlot = 0;
    frmGrid* grid = Forms::get<frmGrid>(Workspace::get());
    FlexGrid* cells = grid->MSHGridMain[0];
    SelectBlock(cells, 1, 1, 3, 2);
    Forms::get<frmGrid>(Workspace::get())->mnuGridCellPopUpCopy->trigger();
    ASSERT_TRUE(Workspace::get().reportCopy.CopySource.Used);

    frmReport* editor = open();
    editor->imgTools_Click(4); // a grid
    editor->RptSelKind = KindGrid;
    editor->RptSelIndex = 0;
    Forms::get<frmReport>(Workspace::get(), Report::get())->mnuReportPopUpPasteData_Click();
    const auto& v = Report::get().RptGridData[1][0];
    // Each line is a column of the data grid.
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 2; ++c) {
            const QString shown = cells->TextMatrix(r, c);
            cells->SetRow(r);
            cells->SetCol(c);
            float expected = 0;
            if (cells->CellFontStrikeThrough())
                expected = NoValueCell;
            else if (shown.startsWith(QStringLiteral("Scan")))
                expected = ScanCellBase + 12;
            else if (!shown.isEmpty())
                expected = shown.toFloat();
            EXPECT_EQ(v[r][c], expected) << r << "," << c << " " << qPrintable(shown);
        }
    // Every kind of cell was there to read.
    std::vector<float> seen;
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 2; ++c) seen.push_back(v[r][c]);
    for (float code : {NoValueCell, ScanCellBase + 12, 0.0f, 10.0f})
        EXPECT_NE(std::find(seen.begin(), seen.end(), code), seen.end()) << code;
}

// Cells copied from the data grid fill no graph: the graph and every object of its group stay as
// they were, and the user is told what a graph takes.
TEST_F(ReportPasteTest, CellsPastedIntoAGraphAreToldNotDrawn) {
    SetUnit(0, 1, 1, 0);
    Fill(0, {RS(), V(10), V(20), RS(), V(30)});
    Workspace::get().slot(0).FileInfo.Name = QStringLiteral("FIRST");
    Workspace::get().OpenGridCount = 1;
    Workspace::get().CurGridSlot = 0;
    frmGrid* grid = Forms::get<frmGrid>(Workspace::get());
    SelectBlock(grid->MSHGridMain[0], 1, 1, 2, 2);
    Forms::get<frmGrid>(Workspace::get())->mnuGridCellPopUpCopy->trigger();
    ASSERT_TRUE(Workspace::get().reportCopy.CopySource.Used);
    ASSERT_NE(Workspace::get().reportCopy.CopySource.Kind, KindGraph);

    frmReport* editor = open();
    // A grid and a block in the graph's group (every new object starts in group 1).
    editor->imgTools_Click(4);
    editor->imgTools_Click(6);
    editor->imgTools_Click(5); // a graph
    editor->RptSelKind = KindGraph;
    editor->RptSelIndex = 0;
    const auto before = Report::get().RptGraphData[1][0];
    const Page objects = Report::get().RptObjs[1];
    const auto cells = Report::get().RptGridData[1][0];
    asked.clear();
    Forms::get<frmReport>(Workspace::get(), Report::get())->mnuReportPopUpPasteData_Click();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, QStringLiteral("T387"));
    EXPECT_EQ(asked[0].text, QStringLiteral("T979"));
    EXPECT_TRUE(Report::get().RptGraphData[1][0] == before) << "no points taken from the cells";
    // Told that nothing was taken, nothing of the group was: the grid and the block are as they were.
    EXPECT_TRUE(Report::get().RptGridData[1][0] == cells);
    EXPECT_EQ(Report::get().RptObjs[1][KindGrid].SrcTab, objects[KindGrid].SrcTab);
    EXPECT_EQ(Report::get().RptObjs[1][KindGrid].RowTo, objects[KindGrid].RowTo);
    EXPECT_EQ(Report::get().RptObjs[1][KindInfo].SourceName, objects[KindInfo].SourceName);

    // A grid takes the same cells quietly.
    asked.clear();
    editor->imgTools_Click(4);
    editor->RptSelKind = KindGrid;
    editor->RptSelIndex = 0;
    Forms::get<frmReport>(Workspace::get(), Report::get())->mnuReportPopUpPasteData_Click();
    EXPECT_TRUE(asked.empty());
}

} // namespace
