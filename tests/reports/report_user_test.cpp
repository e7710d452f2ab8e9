// The report editor driven as a user drives it: the main window's report icon, clicks on the tool
// icons, the page buttons, the colour-by-group box and the close icon.
#include "core/ConfigManager.h"
#include "core/LanguageManager.h"
#include "core/SettingNames.h"
#include "core/WindowStates.h"
#include "data/Workspace.h"
#include "platform/CommonDialog.h"
#include "platform/FlexGrid.h"
#include "platform/Label.h"
#include "platform/Twips.h"
#include "report_fixture.h"
#include "reports/Report.h"
#include "tools/frmTools.h"

#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <cmath>

using namespace ReportShared;
using namespace ReportTest;

namespace {

class ReportUserTest : public ReportFixture {};

TEST_F(ReportUserTest, BuildsTwoPagesWithTheMouseAndClosesOverThem) {
    main->imgMainTools_Click(4); // the report icon of the main window
    frmReport* editor = Forms::find<frmReport>();
    ASSERT_TRUE(editor);

    // A press frames the icon; the release inside it runs the command.
    QTest::mousePress(editor->imgTools[0], Qt::LeftButton);
    EXPECT_EQ(editor->imgTools[0]->frameShape(), QFrame::Box);
    QTest::mouseRelease(editor->imgTools[0], Qt::LeftButton);
    EXPECT_EQ(editor->imgTools[0]->frameShape(), QFrame::NoFrame);
    EXPECT_FALSE(editor->lblTextRpt[0]->isHidden());
    QTest::mouseClick(editor->imgTools[4], Qt::LeftButton);
    EXPECT_FALSE(editor->MSHGridRpt[0]->isHidden());
    // A press released outside the icon does nothing.
    QTest::mousePress(editor->imgTools[5], Qt::LeftButton);
    QTest::mouseRelease(editor->imgTools[5], Qt::LeftButton, {}, QPoint(-5, -5));
    EXPECT_FALSE(Report::get().RptObjs[1][KindGraph].Used);

    Report::get().RptObjs[1][KindText].Flags |= FlagKeep; // kept on the next pages
    QTest::mouseClick(editor->xcmdPageAdd, Qt::LeftButton);
    EXPECT_EQ(editor->lblPages->text(), QStringLiteral("2/2"));
    EXPECT_FALSE(editor->lblTextRpt[0]->isHidden()) << "the kept text";
    EXPECT_TRUE(editor->MSHGridRpt[0]->isHidden());
    QTest::mouseClick(editor->xcmdPageFirst, Qt::LeftButton);
    EXPECT_EQ(editor->lblPages->text(), QStringLiteral("1/2"));
    EXPECT_FALSE(editor->MSHGridRpt[0]->isHidden());

    editor->achkGroupColor->click();
    EXPECT_TRUE(Report::get().RptGroupColor);
    EXPECT_EQ(editor->lblTextRpt[0]->ForeColor(), 0x8383F5) << "group A";
    editor->achkGroupColor->click();
    EXPECT_FALSE(Report::get().RptGroupColor);

    QTest::mouseClick(editor->xcmdPageNext, Qt::LeftButton);
    answers = {2};
    QTest::mouseClick(editor->xcmdPageDel, Qt::LeftButton);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, QStringLiteral("T506"));
    EXPECT_EQ(editor->lblPages->text(), QStringLiteral("1/1"));
    EXPECT_FALSE(editor->MSHGridRpt[0]->isHidden()) << "page 1 shown again";

    answers = {1};
    QTest::mouseClick(editor->imgClose, Qt::LeftButton);
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_TRUE(Forms::find<frmReport>()) << "kept open";
    answers = {2};
    QTest::mouseClick(editor->imgClose, Qt::LeftButton);
    EXPECT_FALSE(Forms::find<frmReport>());
    EXPECT_EQ(RptWinState(), WinState::NotLoaded);
}

// Where a user sees what appears: the editor opened for the first time stands beside the tools
// panel, not over its property page (a place kept from an earlier run stands); a new object at the
// page's top left corner stands in front of a block already there.
TEST_F(ReportUserTest, TheEditorAndANewObjectAppearWhereTheyAreSeen) {
    frmTools* tools = Forms::get<frmTools>(Workspace::get(), Report::get());
    frmReport* editor = open();
    EXPECT_FALSE(editor->rectTwips().intersects(tools->rectTwips()))
        << "editor " << editor->rectTwips().left() << ", panel " << tools->rectTwips().right();
    QTest::mouseClick(editor->imgTools[6], Qt::LeftButton); // an information block at the corner
    QTest::mouseClick(editor->imgTools[0], Qt::LeftButton); // then a text
    QWidget* top = editor->picPage->childAt(Twips::toPx(100), Twips::toPx(100));
    ASSERT_TRUE(top);
    EXPECT_TRUE(top == editor->lblTextRpt[0] || editor->lblTextRpt[0]->isAncestorOf(top));
    answers = {2};
    editor->imgClose_Click();
    ASSERT_FALSE(Forms::find<frmReport>());

    ConfigManager::CfgWinRect()[CfgR::ReportLeft] = 300;
    ConfigManager::CfgWinRect()[CfgR::ReportTop] = 450;
    ConfigManager::CfgWinRect()[CfgR::ReportWidth] = 9600;
    ConfigManager::CfgWinRect()[CfgR::ReportHeight] = 9300;
    editor = open();
    EXPECT_NEAR(editor->rectTwips().left(), 300, 15);
    EXPECT_NEAR(editor->rectTwips().top(), 450, 15);
}

// One object of every kind on an A4 page, in the program's English texts, with data: a grid with
// headers, a graph of bars, a line, a stair area and joined bars, and blocks of page number,
// thresholds, statistics and source. The picture in docs/ is this one (written there when
// TARNOVISTA_DOCS_DIR names the folder).
TEST_F(ReportUserTest, EditorWithAnObjectOfEveryKind) {
    folder.copyData(QStringLiteral("Lang_00.lng"));
    LanguageManager::LoadLanguageFile();
    ConfigManager::CfgSingle()[CfgS::LowAlarm] = 15;
    ConfigManager::CfgSingle()[CfgS::HighAlarm] = 40;
    main->mnuWinReport_Click();
    frmReport* editor = Forms::find<frmReport>();
    ASSERT_TRUE(editor);
    for (int icon = 0; icon < 8; ++icon) QTest::mouseClick(editor->imgTools[icon], Qt::LeftButton);
    for (int more = 0; more < 3; ++more) {
        QTest::mouseClick(editor->imgTools[5], Qt::LeftButton); // graphs 1..3
        QTest::mouseClick(editor->imgTools[6], Qt::LeftButton); // blocks 1..3
    }
    struct Place {
        int16_t slot, left, top, width, height;
    };
    const Place places[] = {{KindText, 400, 250, 4000, 400},        {KindLineX, 400, 700, 5100, 2},
                            {KindLineY, 3500, 900, 2, 1500},        {KindBox, 3650, 900, 1850, 1500},
                            {KindGrid, 400, 900, 2900, 1500},       {KindImage, 4700, 6350, 800, 800},
                            {KindGraph + 0, 400, 2600, 2500, 1800}, {KindGraph + 1, 3000, 2600, 2500, 1800},
                            {KindGraph + 2, 400, 4500, 2500, 1800}, {KindGraph + 3, 3000, 4500, 2500, 1800},
                            {KindInfo + 0, 3750, 950, 1700, 255},   {KindInfo + 1, 3750, 1250, 1700, 500},
                            {KindInfo + 2, 3750, 1800, 1700, 500},  {KindInfo + 3, 400, 6400, 4000, 255}};
    for (const Place& p : places) {
        RptObject& r = Report::get().RptObjs[1][p.slot];
        r.Left = p.left, r.Top = p.top, r.Width = p.width, r.Height = p.height;
    }
    Report::get().RptObjs[1][KindText].Caption = QStringLiteral("Coating thickness, line 3");
    Report::get().RptObjs[1][KindText].Flags = FlagBold;
    Report::get().RptObjs[1][KindBox].BackColor = 0xF0E6DC;

    RptObject& grid = Report::get().RptObjs[1][KindGrid];
    grid.SrcTab = 0;
    grid.RowFrom = 1, grid.RowTo = 8, grid.ColFrom = 1, grid.ColTo = 5;
    grid.Flags |= FlagGridHeaders;
    for (int row = 1; row <= 8; ++row)
        for (int col = 1; col <= 5; ++col)
            Report::get().RptGridData[1][0][row][col] =
                row == 4 && col == 2 ? NoValueCell : 20.0f + row * 1.5f + col * 0.25f;

    const uint8_t modes[4] = {1, 2, 4, 5};
    const int32_t looks[4] = {0x10000 | 0x8 | 0x100, 0x8000 | 0x20 | 0x100, 0x4000 | 0x2000 | 0x8 | 0x40,
                              0x100};
    for (int16_t g = 0; g < 4; ++g) {
        RptObject& r = Report::get().RptObjs[1][KindGraph + g];
        r.Mode = modes[g];
        r.GraphFlags = looks[g];
        r.Items = 2;
        r.PointLast = 19;
        r.AxisMax = 60;
        r.AxisMin = 0;
        r.UserText = QStringLiteral("#####");
        Report::get().RptInfoStats[1][g][2] = 28;
        Report::get().RptInfoVals[1][g][0] = 15;
        Report::get().RptInfoVals[1][g][1] = 40;
        for (int k = 0; k <= 19; ++k) {
            Report::get().RptGraphData[1][g][0][k] = k == 12 ? 0 : 25 + 20 * std::sin(k * 0.45f + g);
            Report::get().RptGraphData[1][g][1][k] = static_cast<float>(k + 1);
        }
    }

    const uint8_t blockModes[4] = {1, 3, 4, 7};
    const uint8_t blockItems[4] = {2, 3, 7, 1};
    for (int16_t b = 0; b < 4; ++b) {
        RptObject& r = Report::get().RptObjs[1][KindInfo + b];
        r.Mode = blockModes[b];
        r.Items = blockItems[b];
        r.Flags |= FlagInfoTitles | (b == 1 || b == 2 ? FlagInfoStacked : 0);
        r.SourceName = QStringLiteral("line3.wxx");
        Report::get().RptInfoVals[1][b][0] = 15;
        Report::get().RptInfoVals[1][b][1] = 40;
        Report::get().RptInfoStats[1][b][0] = 21.75f;
        Report::get().RptInfoStats[1][b][1] = 33.25f;
        Report::get().RptInfoStats[1][b][2] = 27.5f;
    }
    editor->RptRefreshPage(false);
    for (int16_t kind : Kinds) EXPECT_FALSE(editor->ObjectControl(kind, 0)->isHidden()) << kind;
    EXPECT_EQ(editor->lblTextRpt[0]->text(), QStringLiteral("Coating thickness, line 3"));
    EXPECT_EQ(editor->imgTools[8]->toolTip(), QStringLiteral("New report"));
    EXPECT_EQ(editor->MSHGridRpt[0]->Rows(), 9);
    EXPECT_EQ(editor->lblInfoRpt[1]->text(), QStringLiteral("Low alarm:  15\r\nHigh alarm:  40"));

    const QString docs = qEnvironmentVariable("TARNOVISTA_DOCS_DIR");
    if (!docs.isEmpty()) {
        EXPECT_TRUE(editor->outer()->grab().save(docs + QStringLiteral("/report-editor.png")));
        // The same page printed, with a second page, to report-print.pdf (its first page, turned
        // into a picture, is docs/report-print.png).
        editor->xcmdPageAdd_Click();
        editor->imgTools_Click(0);
        Report::get().RptObjs[2][KindText].Caption = QStringLiteral("Page two");
        editor->RptRefreshPage(false);
        CommonDialog::SetHandler([&docs](const CommonDialog::Request& r) {
            CommonDialog::Result result;
            if (!r.printer) return result;
            r.printer->setOutputFormat(QPrinter::PdfFormat);
            r.printer->setOutputFileName(docs + QStringLiteral("/report-print.pdf"));
            result.accepted = true;
            return result;
        });
        editor->PrintReport();
        EXPECT_TRUE(QFile::exists(docs + QStringLiteral("/report-print.pdf")));
    }
}

} // namespace
