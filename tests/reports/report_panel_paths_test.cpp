// The tools panel's object page beside the editor as a user reaches it: every path that selects an
// object (the mouse, a new object, a paste, a duplicate, a page turn, a deletion pasted back, the
// data window's report button, the template) leaves the page naming the object its next edit changes;
// a pasted text shows in the page's text box; a language change loads the named object again; the
// report button's blocks count the alarm zones whatever the panel showed.
#include "../data/GridStreams.h"
#include "CaptionFit.h"
#include "core/AlarmLimits.h"
#include "core/TextNumbers.h"
#include "data/GridShared.h"
#include "data/Workspace.h"
#include "datawindow/frmGrid.h"
#include "platform/Clipboard.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "platform/Label.h"
#include "platform/PopupMenu.h"
#include "report_fixture.h"
#include "reports/PropertyPanel.h"
#include "reports/Report.h"
#include "reports/ReportObjectPanel.h"
#include "reports/frmReport.h"
#include "tools/ToolsShared.h"
#include "tools/ToolsTexts.h"
#include "tools/frmTools.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <functional>
#include <optional>

using namespace ReportShared;
using namespace GridStreams;

namespace {

class ReportPanelPathsTest : public ReportTest::ReportFixture {
protected:
    void SetUp() override {
        ReportFixture::SetUp();
        folder.copyData(QStringLiteral("r0001"));
        tools = Forms::get<frmTools>(Workspace::get(), Report::get());
    }

public: // the paths of the table below drive the fixture
    using ReportFixture::open;
    frmReport* editor() { return Forms::find<frmReport>(); }
    // A file of two lines in the data window's first slot: 10, 20, 45 and 30, 5 (alarm limits 0, 8,
    // 40 and 50 make 45 a warning).
    frmGrid* openFile() {
        SetUnit(0, 1, 1, 0);
        Fill(0, {RS(), V(10), V(20), V(45), RS(), V(30), V(5)});
        FileSlot& fs = Workspace::get().slot(0);
        fs.FileInfo.Name = QStringLiteral("FIRST");
        fs.FileInfo.InUse = true;
        Workspace::get().OpenGridCount = 1;
        Workspace::get().CurGridSlot = 0;
        const GridView::Settings zones = Zones();
        const float limits[4] = {zones.low, zones.high, zones.lowWarn, zones.highWarn};
        for (int k = 0; k < 4; ++k) {
            AlarmLimits::get().set(k, limits[k]);
            AlarmLimits::get().setEnabled(k, true);
        }
        return Forms::get<frmGrid>(Workspace::get());
    }
    // The data window's report button over the first line's three readings.
    void reportFromCells() {
        frmGrid* grid = openFile();
        SelectBlock(grid->MSHGridMain[0], 1, 1, 3, 1);
        grid->imgTools_Click(1);
    }
    // The editor closed as the user closes it, over nothing unsaved.
    void closeEditor() {
        Report::get().RptSaved = true;
        if (frmReport* e = editor()) ASSERT_TRUE(e->unloadAtOnce());
    }
    // The data window, its file and the copy gone again.
    static void forgetFile() {
        if (frmGrid* grid = Forms::find<frmGrid>()) delete grid;
        GridShared::ResetDataModel(Workspace::get());
        Workspace::get().reportCopy.Reset();
    }
    static void choose(QComboBox* list, int entry) {
        list->setCurrentIndex(entry - 1);
        emit list->activated(entry - 1);
    }

    frmTools* tools = nullptr;
};

// One rule over every path that selects an object: after it, the page names an object of the page
// shown, and a colour chosen on the page changes that object and no other.
TEST_F(ReportPanelPathsTest, ThePageNamesTheObjectItsEditsChangeOnEveryPath) {
    using Path = std::function<void(ReportPanelPathsTest&)>;
    const auto create = [](ReportPanelPathsTest& t, int icon) {
        t.open()->imgTools_Click(static_cast<int16_t>(icon));
    };
    const struct Row {
        const char* name;
        Path path;
    } rows[] = {
        {"left press on another object",
         [&](ReportPanelPathsTest& t) {
             create(t, 0);
             create(t, 4);
             t.editor()->Object_MouseDown(KindText, 0, 1, 0, 5, 5);
         }},
        {"right press on another object",
         [&](ReportPanelPathsTest& t) {
             create(t, 0);
             create(t, 4);
             PopupMenu::SetHandler([](QMenu*) {});
             t.editor()->Object_MouseDown(KindText, 0, 2, 0, 5, 5);
             PopupMenu::SetHandler({});
         }},
        {"new object", [&](ReportPanelPathsTest& t) { create(t, 5); }},
        {"paste of a copied object",
         [&](ReportPanelPathsTest& t) {
             create(t, 0);
             create(t, 6);
             t.editor()->Object_MouseDown(KindText, 0, 1, 0, 5, 5);
             t.editor()->mnuReportPopUpCopy->trigger();
             t.editor()->Object_MouseDown(KindInfo, 0, 1, 0, 5, 5);
             t.editor()->mnuReportPopUpPaste->trigger();
         }},
        {"duplicate",
         [&](ReportPanelPathsTest& t) {
             create(t, 4);
             create(t, 0);
             t.editor()->Object_MouseDown(KindGrid, 0, 1, 0, 5, 5);
             t.editor()->mnuReportPopUpDup->trigger();
         }},
        {"deletion pasted back",
         [&](ReportPanelPathsTest& t) {
             create(t, 0);
             create(t, 4);
             t.editor()->mnuReportPopUpCopy->trigger();
             t.editor()->mnuReportPopUpDel->trigger();
             t.editor()->mnuReportPopUpPaste->trigger();
         }},
        {"page turn",
         [&](ReportPanelPathsTest& t) {
             create(t, 0);
             create(t, 4);
             t.editor()->xcmdPageAdd_Click();
             create(t, 0);
             create(t, 4);
             t.editor()->Object_MouseDown(KindText, 0, 1, 0, 5, 5);
             t.editor()->xcmdPageFirst_Click();
         }},
        {"template",
         [&](ReportPanelPathsTest& t) {
             create(t, 4);
             t.editor()->imgTools_Click(9);
         }},
        {"report button over cells", [](ReportPanelPathsTest& t) { t.reportFromCells(); }},
        {"report button over a graph",
         [](ReportPanelPathsTest& t) {
             frmGrid* grid = t.openFile();
             SelectBlock(grid->MSHGridMain[0], 1, 1, 3, 1);
             grid->mnuGridCellPopUpGraph_Click();
             ASSERT_TRUE(Workspace::get().slot(0).GraphInfo.Present);
             grid->imgTools_Click(1);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        closeEditor();
        Report::get().ClearPages(0, MaxPage);
        tools->reportObject->ReloadRptTool();
        ASSERT_NO_FATAL_FAILURE(row.path(*this));
        frmReport* shown = editor();
        ASSERT_TRUE(shown);
        Page& page = Report::get().RptObjs[shown->RptCurPage];
        ASSERT_TRUE(tools->reportObject->txtObjName->isEnabled()) << "the page names an object";
        const QString named = tools->reportObject->txtObjName->text();
        ASSERT_TRUE(tools->reportObject->scmbObjForeColor->isEnabled());
        const Page before = page;
        // Grey, or black for an object that is grey already.
        choose(tools->reportObject->scmbObjForeColor,
               tools->reportObject->scmbObjForeColor->currentIndex() == 2 ? 1 : 3);
        std::vector<QString> changed;
        for (int s = 0; s <= MaxSlot; ++s)
            if (page[s].ForeColor != before[s].ForeColor) changed.push_back(page[s].Name);
        ASSERT_EQ(changed.size(), 1u) << "one object changed";
        EXPECT_EQ(changed[0], named) << "the object the page names";
        int sameName = 0;
        for (int s = 0; s <= MaxSlot; ++s) sameName += page[s].Used && page[s].Name == named;
        EXPECT_EQ(sameName, 1) << "the name says which object";
        forgetFile();
    }
}

// "Paste data" of the clipboard's text into a text object: the page shows it and so does the
// panel's text box, whose next edit changes that text.
TEST_F(ReportPanelPathsTest, APastedTextShowsInTheTextBox) {
    frmReport* e = open();
    e->imgTools_Click(0);
    RptObject& text = Report::get().RptObjs[1][KindText];
    Clipboard::SetText(QStringLiteral("pasted line"));
    e->mnuReportPopUpPasteData->trigger();
    EXPECT_EQ(text.Caption, QStringLiteral("pasted line"));
    EXPECT_EQ(e->lblTextRpt[0]->text(), QStringLiteral("pasted line"));
    EXPECT_EQ(tools->reportObject->txtString->toPlainText(), QStringLiteral("pasted line"));
    tools->reportObject->txtString->moveCursor(QTextCursor::End);
    tools->reportObject->txtString->insertPlainText(QStringLiteral("!"));
    EXPECT_EQ(text.Caption, QStringLiteral("pasted line!"));
}

// After a language change the page names the object it names before, with the lists and captions
// of its kind in the new language.
TEST_F(ReportPanelPathsTest, ALanguageChangeLoadsTheNamedObjectAgain) {
    frmReport* e = open();
    e->imgTools_Click(0);
    RptObject& text = Report::get().RptObjs[1][KindText];
    text.BackColor = 0xFFFFFF;
    text.Mode = 3;
    tools->reportObject->LoadRptTool(KindText, 0);
    for (int n = 0; n <= 1000; ++n) LanguageManager::LangText()[n] = QStringLiteral("L%1").arg(n);
    if (frmTools* open = Forms::find<frmTools>()) ToolsTexts::ApplyToolsTexts(*open);
    EXPECT_EQ(tools->reportObject->txtObjName->text(), text.Name);
    EXPECT_TRUE(tools->reportObject->txtObjName->isEnabled());
    ASSERT_EQ(tools->reportObject->scmbObjBackColor->count(), 5) << "the list with the transparent entry";
    EXPECT_EQ(tools->reportObject->scmbObjBackColor->currentText(), QStringLiteral("L266")) << "white";
    ASSERT_EQ(tools->reportObject->scmbInfoType->count(), 3) << "the alignments";
    EXPECT_EQ(tools->reportObject->scmbInfoType->currentText(), QStringLiteral("L272"));
    EXPECT_EQ(tools->reportObject->lblObjectProp[4]->text(), QStringLiteral("L254"));
    EXPECT_EQ(tools->reportObject->lblObjectProp[5]->text(), QStringLiteral("L255"));
    EXPECT_EQ(tools->reportObject->achkInfoData[1]->text(), QStringLiteral("L257"));
    // A page that names no object keeps the no-object text.
    e->mnuReportPopUpDel->trigger();
    if (frmTools* open = Forms::find<frmTools>()) ToolsTexts::ApplyToolsTexts(*open);
    EXPECT_EQ(tools->reportObject->txtObjName->text(), QStringLiteral("L88"));
    EXPECT_FALSE(tools->reportObject->txtObjName->isEnabled());
}

// The report button's statistics block switched to alarm-zone counts counts the copied readings in
// their zones, whichever tab the tools panel showed at the selection, and whether it was open.
TEST_F(ReportPanelPathsTest, TheReportButtonsBlocksCountTheZonesOfTheCopiedCells) {
    for (const bool panelOpen : {true, false}) {
        SCOPED_TRACE(panelOpen ? "panel open on its report group" : "panel closed");
        if (!panelOpen && Forms::find<frmTools>()) Forms::find<frmTools>()->unload();
        reportFromCells();
        ASSERT_TRUE(editor());
        const auto& zones = Workspace::get().reportCopy.InfoAlarms;
        EXPECT_EQ(zones[0], 2) << "normal";
        EXPECT_EQ(zones[1], 1) << "warning";
        EXPECT_EQ(zones[6], 3) << "total";
        // The template's statistics block, in the grid's group, in the mode of the zone counts.
        int16_t block = -1;
        for (int16_t i = 0; i <= LastIndex(KindInfo); ++i)
            if (Report::get().RptObjs[1][KindInfo + i].Name == QStringLiteral("Statistics")) block = i;
        ASSERT_GE(block, 0);
        EXPECT_EQ(Report::get().RptInfoAlarms[1][block][0], 2);
        EXPECT_EQ(Report::get().RptInfoAlarms[1][block][6], 3);
        EXPECT_EQ(Report::get().RptInfoStats[1][block][5], 3) << "the count beside them";
        // The slot's own zone figures, which the panel's zone page shows, stay as they were.
        EXPECT_EQ(Workspace::get().slot(0).AlarmStatsNum[6], 0);
        closeEditor();
        forgetFile();
    }
}

// Colouring by group stays in force from one opening of the editor to the next; its box says so,
// and its first click turns it off.
TEST_F(ReportPanelPathsTest, TheColourByGroupBoxShowsWhatIsInForce) {
    frmReport* e = open();
    e->achkGroupColor->click();
    ASSERT_TRUE(Report::get().RptGroupColor);
    e->imgClose_Click();
    ASSERT_FALSE(editor());
    e = open();
    EXPECT_TRUE(Report::get().RptGroupColor);
    EXPECT_TRUE(e->achkGroupColor->isChecked());
    e->achkGroupColor->click();
    EXPECT_FALSE(Report::get().RptGroupColor);
}

} // namespace

namespace {

// The graph's six checks (Bottom labels among them) at a 9 and a 12 point desktop font: each shown
// and reached by a click on its centre, and the click changes its bit.
class GraphChecksAtFontSizes : public ReportTest::ReportFixture,
                               public ::testing::WithParamInterface<double> {
protected:
    void SetUp() override {
        font.emplace(GetParam());
        ReportFixture::SetUp();
    }
    void TearDown() override {
        ReportFixture::TearDown();
        font.reset();
    }
    std::optional<CaptionFit::FontScope> font;
};

TEST_P(GraphChecksAtFontSizes, EveryCheckIsReachable) {
    folder.copyData(QStringLiteral("Lang_00.lng"));
    LanguageManager::LoadLanguageFile();
    if (frmTools* open = Forms::find<frmTools>()) ToolsTexts::ApplyToolsTexts(*open);
    frmTools* tools = Forms::get<frmTools>(Workspace::get(), Report::get());
    frmReport* e = open();
    e->imgTools_Click(5);
    RptObject& graph = Report::get().RptObjs[1][KindGraph];
    QWidget* top = tools->window();
    for (int k = 0; k < 6; ++k) {
        QCheckBox* box = tools->reportObject->achkInfoData[k];
        SCOPED_TRACE(box->text().toStdString());
        ASSERT_FALSE(box->isHidden());
        const QPoint centre = box->mapTo(top, box->rect().center());
        ASSERT_EQ(top->childAt(centre), box) << "a click on its centre reaches it";
        const int32_t before = graph.GraphFlags;
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        EXPECT_EQ(graph.GraphFlags ^ before, PropertyPanel::GraphCheckBits[static_cast<size_t>(k)]);
    }
}

INSTANTIATE_TEST_SUITE_P(Points, GraphChecksAtFontSizes, ::testing::Values(9.0, 12.0),
                         [](const ::testing::TestParamInfo<double>& info) {
                             return std::to_string(static_cast<int>(info.param)) + "pt";
                         });

} // namespace
