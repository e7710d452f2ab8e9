// The data window's report button end to end: a file downloaded from the simulator's logger, cells
// selected, the button pressed; the editor opens on the template with the data pasted, and the
// report saved with its data reads back the same.
#include "../data/GridStreams.h"
#include "../link/CommandTestSupport.h"
#include "SimScript.h"
#include "TestSupport.h"
#include "core/LanguageManager.h"
#include "core/MessageRequest.h"
#include "core/UnitManager.h"
#include "data/GridShared.h"
#include "data/Workspace.h"
#include "datawindow/frmGrid.h"
#include "graphs/GraphShared.h"
#include "link/DlogTable.h"
#include "mainwindow/MDIMain.h"
#include "platform/CommonDialog.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "platform/Label.h"
#include "reports/Report.h"
#include "reports/ReportEdit.h"
#include "reports/ReportShared.h"
#include "reports/frmReport.h"

#include <QFile>
#include <QFrame>
#include <QMenu>
#include <QTemporaryDir>
#include <memory>

using namespace ReportShared;
using CommandTest::Path;

namespace {

// Logger content served by the simulator: file RUN-1 with three lines of four values each. No
// value is zero, and the paste test relies on that when it compares cells against 0.
const char* const Logged = "enables = 0x0001\n"
                           "file = RUN-1\n"
                           "file_time = 2026-12-01T10:30\n"
                           "line = 100 200 300 400\n"
                           "line = 150 250 350 450\n"
                           "line = 120 220 320 420\n";

// Opens the main window and starts the simulator on the logged file. It then reads the logger's
// file table and downloads file 0 into a free workspace slot. The tests get that slot's
// data-window grid in cells.
class ReportButtonSimTest : public CommandTest::CommandSimTest {
protected:
    void SetUp() override {
        CommandTest::CommandSimTest::SetUp();
        // The data model is cleared here and again in TearDown, which makes slot 0 the free slot
        // every time.
        GridShared::ResetDataModel(Workspace::get());
        // Every unit gets limits of plus or minus one billion and is marked in use, so the logged
        // values from 100 to 450 pass through unaltered.
        for (auto& unit : UnitManager::Units()) {
            unit.Threshold = 1'000'000'000;
            unit.Min = -1'000'000'000;
            unit.Max = 1'000'000'000;
            unit.InUse = true;
        }
        for (int n = 0; n <= 1000; ++n) LanguageManager::LangText()[n] = QStringLiteral("T%1").arg(n);
        // Messages are recorded instead of shown and answered with 1. The save test expects this
        // vector to stay empty.
        General::SetMessagePresenter([this](const General::MessageRequest& r) {
            messages.push_back(r);
            return uint8_t{1};
        });
        folder.copyData(QStringLiteral("r0001"));
        main = std::make_unique<MDIMain>();
        main->show();

        QString error;
        const auto fixture = SimFixture::parse(QString::fromLatin1(Logged), &error);
        ASSERT_TRUE(fixture.has_value()) << qPrintable(error);
        ASSERT_NO_FATAL_FAILURE(start(*fixture));
        // The default script is installed before the device is queried and its table is read.
        InstallScript(*commands, EncodeScript(SimScriptDescription{}));
        ASSERT_TRUE(DevCommands::GetDeviceInfo(true).ok());
        ASSERT_TRUE(DevScript::ReadDlogTable());
        // The download of file 0 fills the slot it is given, and its Filled result tells
        // OpenInFreeSlot whether the slot was taken.
        slot = GridShared::OpenInFreeSlot(
            Workspace::get(), [](FileSlot& s) { return DevScript::DownloadDlogFile(0, s).Filled; });
        ASSERT_EQ(slot, 0);
        grid = Forms::find<frmGrid>();
        ASSERT_NE(grid, nullptr);
        cells = grid->MSHGridMain[slot];
    }
    // The editor is deleted before the data window and the main window. The message presenter is
    // cleared so that no later test writes into this fixture's vector.
    void TearDown() override {
        if (frmReport* editor = Forms::find<frmReport>()) delete editor;
        if (frmGrid* g = Forms::find<frmGrid>()) delete g;
        main.reset();
        General::SetMessagePresenter({});
        GridShared::ResetDataModel(Workspace::get());
        CommandTest::CommandSimTest::TearDown();
    }

    TestSupport::ProgramFolderScope folder;
    std::unique_ptr<MDIMain> main;
    std::vector<General::MessageRequest> messages;
    // 255 until SetUp stores the slot actually filled.
    uint8_t slot = 255;
    frmGrid* grid = nullptr;
    FlexGrid* cells = nullptr;
};

TEST_P(ReportButtonSimTest, SelectionGoesIntoTheTemplatesFirstGridAndBlocksAndSurvivesASave) {
    // Selects rows 1 to 3 and columns 1 to 2. Tool 1 of the data window then opens the editor on
    // the template with that block pasted.
    GridStreams::SelectBlock(cells, 1, 1, 3, 2);
    grid->imgTools_Click(1);
    frmReport* editor = Forms::find<frmReport>();
    ASSERT_NE(editor, nullptr);
    // The first grid of page 1 must take the selection: the slot as its source and rows 1 to 3 as
    // its range.
    const RptObject& g = Report::get().RptObjs[1][KindGrid];
    ASSERT_TRUE(g.Used);
    EXPECT_EQ(g.SrcTab, slot);
    EXPECT_EQ(g.RowFrom, 1);
    EXPECT_EQ(g.RowTo, 3);
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 2; ++c) {
            // Each pasted value must equal the grid's text as CellTextValue reads it. The non-zero
            // check keeps an empty paste from passing as 0 equal to 0.
            const float shown = ReportEdit::CellTextValue(cells->TextMatrix(r, c), QString());
            EXPECT_NE(shown, 0.0f);
            EXPECT_FLOAT_EQ(Report::get().RptGridData[1][0][r][c], shown) << r << "," << c;
        }
    EXPECT_GE(editor->MSHGridRpt[0]->Rows(), 3) << "the grid shows the rows";
    // The blocks of the grid's group show the selection's statistics.
    int blocks = 0;
    // Only blocks that share the grid's non-zero group are counted. Each must hold the statistics
    // staged in the workspace's report copy and show its caption in its label.
    for (int16_t i = 0; i <= LastIndex(KindInfo); ++i) {
        const RptObject& b = Report::get().RptObjs[1][KindInfo + i];
        if (!b.Used || g.Group == 0 || b.Group != g.Group) continue;
        ++blocks;
        EXPECT_EQ(Report::get().RptInfoStats[1][i], Workspace::get().reportCopy.InfoStats);
        EXPECT_EQ(editor->lblInfoRpt[i]->text(), b.Caption);
    }
    EXPECT_GT(Workspace::get().reportCopy.InfoStats[5], 0.0f) << "the selection's count is staged";
    EXPECT_GT(blocks, 0) << "the template holds blocks in the grid's group";
    EXPECT_FALSE(Report::get().RptSaved) << "the pasted data are a change the editor asks about";

    // Saved with its data and read again, the report is the same.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("run.rpd"));
    ASSERT_TRUE(Report::get().RptSaveFile(file, false));
    // The page and its cells are copied before they are cleared, so that after loading the test
    // compares against what was saved and not against leftovers.
    const Page saved = Report::get().RptObjs[1];
    const auto savedCells = Report::get().RptGridData[1][0];
    // Pages 0 to MaxPage and the pasted cells are emptied, so anything present after the load came
    // from the file.
    Report::get().ClearPages(0, MaxPage);
    Report::get().RptGridData[1][0] = {};
    ASSERT_TRUE(Report::get().RptLoadFile(file, false));
    for (int s = 0; s <= MaxSlot; ++s) {
        EXPECT_EQ(Report::get().RptObjs[1][s].Used, saved[s].Used) << s;
        if (!saved[s].Used) continue;
        EXPECT_EQ(Report::get().RptObjs[1][s].Left, saved[s].Left) << s;
        EXPECT_EQ(Report::get().RptObjs[1][s].RowTo, saved[s].RowTo) << s;
        EXPECT_EQ(Report::get().RptObjs[1][s].SrcTab, saved[s].SrcTab) << s;
        // Every text as it was, line breaks of the blocks' texts among them.
        EXPECT_EQ(Report::get().RptObjs[1][s].Caption, saved[s].Caption) << s;
        EXPECT_EQ(Report::get().RptObjs[1][s].Name, saved[s].Name) << s;
        EXPECT_EQ(Report::get().RptObjs[1][s].UserText, saved[s].UserText) << s;
        EXPECT_EQ(Report::get().RptObjs[1][s].SourceName, saved[s].SourceName) << s;
        EXPECT_EQ(Report::get().RptObjs[1][s].Flags, saved[s].Flags) << s;
    }
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 2; ++c) EXPECT_FLOAT_EQ(Report::get().RptGridData[1][0][r][c], savedCells[r][c]);
    // Saved again, the file is the same byte for byte; nothing was told about either save.
    const QString again = dir.filePath(QStringLiteral("again.rpd"));
    // A second save of the loaded report must match the first byte for byte, which shows the load
    // restored everything the save writes.
    ASSERT_TRUE(Report::get().RptSaveFile(again, false));
    QFile first(file);
    QFile second(again);
    ASSERT_TRUE(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), second.readAll());
    EXPECT_TRUE(messages.empty());
}

TEST_P(ReportButtonSimTest, AGraphInTheSlotIsDrawnInTheTemplatesFirstGraph) {
    GridStreams::SelectBlock(cells, 1, 1, 3, 1);
    // The popup's graph command builds a graph for the selected column. The report button must
    // then draw it into the template's first graph and copy its caption.
    Forms::get<frmGrid>(Workspace::get())->mnuGridCellPopUpGraph_Click();
    ASSERT_TRUE(Workspace::get().slot(slot).GraphInfo.Present);
    grid->imgTools_Click(1);
    frmReport* editor = Forms::find<frmReport>();
    ASSERT_NE(editor, nullptr);
    const RptObject& graph = Report::get().RptObjs[1][KindGraph];
    ASSERT_TRUE(graph.Used);
    EXPECT_EQ(graph.SrcTab, slot);
    EXPECT_EQ(graph.Caption, Workspace::get().reportCopy.CopySource.Caption);
    EXPECT_TRUE(editor->picGraphRpt[0]->isVisible());
    // The editor's selection stays on the grid even though a graph was filled too.
    EXPECT_EQ(editor->RptSelKind, KindGrid);
}

// The button after a report was saved and closed: the template comes in untitled, so a save asks for
// a name and the closed report stays as it was.
TEST_P(ReportButtonSimTest, TheTemplateNeverTakesTheNameOfTheReportClosedBefore) {
    QTemporaryDir dir;
    const QString old = dir.filePath(QStringLiteral("old.rpd"));
    int dialogs = 0;
    QString answer = old;
    // Each dialog counts itself and answers with answer; an empty answer counts as cancelled.
    CommonDialog::SetHandler([&](const CommonDialog::Request&) {
        ++dialogs;
        CommonDialog::Result r;
        r.fileName = answer;
        r.accepted = !answer.isEmpty();
        return r;
    });
    frmReport* editor = Forms::get<frmReport>(Workspace::get(), Report::get());
    // After tools 0 and 13, the dialog's answer names old.rpd and the file exists. Its bytes are
    // kept to check later that nothing rewrites it.
    editor->imgTools_Click(0);
    editor->imgTools_Click(13);
    QFile saved(old);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray before = saved.readAll();
    saved.close();
    editor->imgClose_Click();
    ASSERT_EQ(Forms::find<frmReport>(), nullptr);

    GridStreams::SelectBlock(cells, 1, 1, 3, 2);
    grid->imgTools_Click(1);
    editor = Forms::find<frmReport>();
    ASSERT_NE(editor, nullptr);
    // Language text 360 is the editor's title for an untitled report.
    EXPECT_EQ(editor->lblFormTitle->text(), QStringLiteral("T360"));
    dialogs = 0;
    answer.clear(); // the user cancels the name
    // Tool 12 must ask for a name exactly once. With that answer cancelled, old.rpd must keep its
    // earlier bytes.
    editor->imgTools_Click(12);
    EXPECT_EQ(dialogs, 1);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), before);
    CommonDialog::SetHandler({});
}

// Runs over the USB path only.
INSTANTIATE_TEST_SUITE_P(Paths, ReportButtonSimTest, ::testing::Values(Path::Usb), CommandTest::PathName);

} // namespace
