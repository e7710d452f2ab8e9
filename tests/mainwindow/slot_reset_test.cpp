// A file slot that held a file and was freed is the same as one that never held one: a file opened
// into it afterwards shows nothing of the first (its reference, marks, comments, pictures, graph,
// zoom, statistics or menu marks).
#include "core/General.h"
#include "data/CellExtras.h"
#include "data/DataFileTestSupport.h"
#include "data/Workspace.h"
#include "datawindow/frmGrid.h"
#include "datawindow/frmGrid_graphpane.h"
#include "graphs/GraphShared.h"
#include "menus_fixture.h"
#include "platform/FlexGrid.h"
#include "reports/Report.h"
#include "tools/frmTools.h"

#include <QAction>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <sstream>

using namespace DataFileTest;

namespace {

// Everything a slot holds, as text: two slots that print alike hold the same.
std::string Dump(const FileSlot& s) {
    std::ostringstream out;
    const auto text = [&](const QString& t) { out << '"' << t.toStdString() << "\" "; };
    out << "cells";
    for (const CellRec& c : s.Cells)
        out << ' ' << c.Value << '/' << int(c.Unit) << '/' << c.Flags << '/' << c.Extra << '/' << c.CommentIdx
            << '/' << c.ImageIdx;
    out << "\nrowStart";
    for (int32_t v : s.RowStart) out << ' ' << v;
    out << "\nrowParam";
    for (int32_t v : s.RowParam) out << ' ' << v;
    out << "\nscans";
    for (float v : s.Scans) out << ' ' << v;
    out << "\ncomments ";
    for (const QString& t : s.Comments) text(t);
    out << "\npictures ";
    for (const QString& t : s.ImagePaths) text(t);
    out << "\ncounts " << s.ScanCount << ' ' << s.CommentCount << ' ' << s.ImageCount;
    const FileInfoRec& f = s.FileInfo;
    out << "\ninfo ";
    text(f.DateText);
    text(f.ExtraText);
    out << f.Start << ' ' << f.Size << ' ' << f.LineCount << ' ' << f.MaxLineLen << ' ' << f.ViewLeftCol
        << ' ' << f.ViewTopRow << ' ' << f.ViewCol << ' ' << f.ViewRow << ' ' << f.InUse << f.NeedsRefresh
        << ' ' << int(f.RowLabelFirst) << ' ' << int(f.RowLabelStep) << ' ' << f.Downloaded
        << int(f.ExtraMode) << f.FromDisk;
    out << "\nchanged " << s.FileChanged << " reference " << s.GridDiffRef;
    out << "\nmap " << s.CellMap.built << s.CellMap.rotated;
    for (const auto& line : s.CellMap.records) {
        out << " |";
        for (int32_t r : line) out << ' ' << r;
    }
    out << "\npane " << s.PaneDownX << ' ' << s.PaneDownY << ' ' << s.PaneHoverX << ' ' << s.PaneHoverY << ' '
        << s.PaneHoverWidth << ' ' << s.PaneHoverHeight << ' ' << int(s.PaneEdgeMode);
    out << "\nstats ";
    for (const QString& t : s.SelStats) text(t);
    for (int32_t b : s.Histogram) out << b << ' ';
    for (const QString& t : s.AlarmStats) text(t);
    for (float v : s.AlarmStatsNum) out << v << ' ';
    const GraphShared::GraphInfoRec& g = s.GraphInfo;
    out << "\ngraph ";
    text(g.Title);
    out << g.Present << g.IsScan << ' ' << int(g.Unit) << ' ' << g.PointCount << ' ' << g.NeedsRedraw << ' '
        << g.ZoomSteps << ' ' << g.Style << ' ' << int(g.SrcSlot) << ' ' << g.Row << ' ' << g.RowSel << ' '
        << g.Col << ' ' << g.ColSel << " points " << s.GraphPts.size();
    out << "\nchart " << s.Chart.seriesCount() << ' ' << s.Chart.view3D << s.Chart.zoomed();
    for (const ChartSeries& series : s.Chart.series) out << ' ' << series.count();
    const GraphShared::GraphMenuChecksRec& m = s.GraphMenuChecks;
    out << "\nmarks " << m.TypeLine << m.TypeBars << m.TypeArea << m.TypeStairArea << m.FlipX << m.FlipY
        << m.View3D << m.Alarms << m.ColorAlarm << m.DivisionHor << m.DivisionVer << m.Mean << m.NoSplit;
    out << "\nside table " << s.GraphGrid.Rows() << " drag " << s.GraphGrabX << ' ' << s.GraphGrabY << ' '
        << s.GraphDownX << ' ' << s.GraphDownY << ' ' << s.GraphSavedWidth << ' ' << s.GraphSavedHeight << ' '
        << int(s.GraphDragMode) << '\n';
    return out.str();
}

class SlotResetTest : public MainWindowTest::StartedMainWindow {
protected:
    // Only the open and save services are swapped for the real ones from DefaultServices, so the
    // file menu reads and writes actual files in the temporary folder while every other service
    // stays as the fixture set it.
    void adjust(MDIMain::Services& s) override {
        const MDIMain::Services real = MDIMain::DefaultServices();
        s.openDataFile = real.openDataFile;
        s.saveDataFile = real.saveDataFile;
    }
    void SetUp() override {
        StartedMainWindow::SetUp();
        ASSERT_TRUE(dir.isValid());
        // Every message that waits for an answer gets 2 and every other one gets 0, returned at
        // once, so closing the changed file later in the test needs no dialog.
        General::SetMessagePresenter([](const General::MessageRequest& r) {
            return r.wait ? uint8_t{2} : uint8_t{0}; // the unsaved file is dropped
        });
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    // The small file, its values scaled so the second file differs from the first in every value.
    void MakeFile(const QString& name, float scale, bool extras) {
        // Slot 4 serves only to build and write each file and is freed at the end, so slots 0 and
        // 1 are still free when the test opens the files.
        FillSmallSlot(4, QString());
        for (CellRec& c : Workspace::get().slot(4).Cells)
            if (KindOf(c) == ItemValue) c.Value *= scale;
        // Neither written file keeps cell 7's picture mark.
        Workspace::get().slot(4).Cells[7].Flags &= ~MarkPicture;
        // Without extras, cell 3 loses its comment mark, the second comment text is emptied and
        // CommentCount drops to 1, so the second file carries fewer comments than the first.
        if (!extras) {
            Workspace::get().slot(4).Cells[3].Flags &= ~MarkComment;
            Workspace::get().slot(4).Comments[1].clear();
            Workspace::get().slot(4).CommentCount = 1;
        }
        ASSERT_TRUE(WriteDataFile(Workspace::get().slot(4), dir.path(), name).ok);
        FreeSlot(Workspace::get().slot(4));
    }
    uint8_t Open(const QString& name) {
        // The free slot is found before the menu runs, so the result says whether the file landed
        // in that slot (NoSlot if it did not).
        const uint8_t slot = FindFreeSlot(Workspace::get());
        // The queued path is what the file dialog answers when the open menu asks for a file.
        dialogs.answers.push_back(path(name));
        window->mnuFileDataOpen->trigger();
        return Workspace::get().slot(slot).FileInfo.InUse ? slot : NoSlot;
    }

    QTemporaryDir dir;
    TestSupport::FileDialogAnswers dialogs;
};

TEST_F(SlotResetTest, AFileOpenedIntoAFreedSlotShowsNothingOfTheFirst) {
    ASSERT_NO_FATAL_FAILURE(MakeFile("first.wxx", 1, true));
    ASSERT_NO_FATAL_FAILURE(MakeFile("second.wxx", 3, false));
    ASSERT_EQ(Open("first.wxx"), 0);
    frmGrid* grid = Forms::find<frmGrid>();
    ASSERT_TRUE(grid);

    // Everything a user can give the file: a differential reference from the tools panel, a
    // struck-out cell, a comment, a picture, statistics of a selection, a graph with its look
    // changed and zoomed in.
    frmTools* tools = Forms::get<frmTools>(Workspace::get(), Report::get());
    // Measure mode 1 and the value 5 typed into alarm box 4 make the applied differential store 5
    // as slot 0's reference.
    tools->aoptMeasMode[1]->setChecked(true);
    tools->txtAlarm[4]->setText(QStringLiteral("5"));
    tools->xcmdDiffApplied_Click();
    ASSERT_EQ(Workspace::get().slot(0).GridDiffRef, 5.0f);
    Workspace::get().CurCol = 1;
    Workspace::get().CurRow = 2;
    // The current cell (column 1, row 2) is deleted from the popup menu, which strikes it out.
    grid->mnuGridCellPopUpDel->trigger();
    CellExtras::StoreComment(Workspace::get().slot(0), 1, 1, QStringLiteral("note"));
    CellExtras::AttachPicture(Workspace::get().slot(0), 1, 1, path("picture.png"));
    FlexGrid* cells = grid->MSHGridMain[0];
    // Rows 1 to 2 of column 1 are selected with (1,1) current, giving the graph and the selection
    // statistics their source.
    cells->SetRow(1);
    cells->SetCol(1);
    cells->SetRowSel(2);
    cells->SetColSel(1);
    Workspace::get().CurCol = 1;
    Workspace::get().CurRow = 1;
    grid->mnuGridCellPopUpGraph->trigger();
    ASSERT_TRUE(Workspace::get().slot(0).GraphInfo.Present);
    // The 3D view, the line type and one zoom step each change the graph's look and its menu
    // marks, so a stale value would show in the dump's chart and marks lines.
    grid->graphPane->mnuGraphPopUp3D->trigger();
    grid->graphPane->mnuGraphPopUpTypeLine->trigger();
    grid->graphPane->mnuGraphPopUpZoomIn->trigger();
    ASSERT_TRUE(Workspace::get().slot(0).Chart.zoomed());
    // The file must count as changed so that closing it goes through the unsaved-file question
    // answered in SetUp.
    ASSERT_TRUE(Workspace::get().slot(0).FileChanged);

    grid->mnuGridFilePopUpClose->trigger();
    ASSERT_FALSE(Workspace::get().slot(0).FileInfo.InUse);
    // The second file goes into slot 0, the freed one, and then into slot 1, which never held a
    // file.
    ASSERT_EQ(Open("second.wxx"), 0);
    // The same file into a slot that never held one.
    ASSERT_EQ(Open("second.wxx"), 1);
    // The form is looked up again and the pointer from before the close is not reused.
    grid = Forms::find<frmGrid>();
    ASSERT_TRUE(grid);
    Workspace& ws = Workspace::get();
    // Dump leaves out the slot's Index, so two slots holding the same file must print alike.
    EXPECT_EQ(Dump(ws.slot(0)), Dump(ws.slot(1)));
    // The grids must also display the same text, not only hold the same data.
    EXPECT_EQ(grid->MSHGridMain[0]->TextMatrix(1, 1), grid->MSHGridMain[1]->TextMatrix(1, 1))
        << "the grid shows the second file's value without the first file's reference";
}

TEST_F(SlotResetTest, ResetPutsBackWhatANewSlotHolds) {
    FileSlot& s = Workspace::get().slot(2);
    // The baseline is taken before this test writes anything into slot 2.
    const std::string fresh = Dump(s);
    FillSmallSlot(2, QStringLiteral("/tmp/p.png"));
    // Each assignment below touches a different line of the dump, so a reset that skips any of
    // them would leave the dumps unequal.
    s.GridDiffRef = 4;
    s.SelStats[0] = QStringLiteral("1");
    s.GraphInfo.Present = true;
    s.GraphPts.resize(3);
    s.Chart.series.resize(2);
    s.GraphMenuChecks.View3D = true;
    s.GraphGrid.rows = 4;
    s.PaneEdgeMode = 2;
    s.GraphDragMode = 3;
    s.CellMap.built = true;
    s.FileChanged = true;
    // The changes must show in the dump, otherwise the equality after reset would prove nothing.
    ASSERT_NE(Dump(s), fresh);
    s.reset();
    EXPECT_EQ(Dump(s), fresh);
    // Reset keeps the slot's own index: slot 2 still reports 2.
    EXPECT_EQ(s.Index, 2);
}

} // namespace
