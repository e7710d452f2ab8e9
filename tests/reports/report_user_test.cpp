// The report editor driven as a user drives it: the main window's report icon, clicks on the tool
// icons, the page buttons, the colour-by-group box and the close icon.
#include "core/LanguageManager.h"
#include "platform/FlexGrid.h"
#include "platform/Label.h"
#include "report_fixture.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>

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
    EXPECT_FALSE(RptObjs[1][KindGraph].Used);

    RptObjs[1][KindText].Flags |= FlagKeep; // kept on the next pages
    QTest::mouseClick(editor->xcmdPageAdd, Qt::LeftButton);
    EXPECT_EQ(editor->lblPages->text(), QStringLiteral("2/2"));
    EXPECT_FALSE(editor->lblTextRpt[0]->isHidden()) << "the kept text";
    EXPECT_TRUE(editor->MSHGridRpt[0]->isHidden());
    QTest::mouseClick(editor->xcmdPageFirst, Qt::LeftButton);
    EXPECT_EQ(editor->lblPages->text(), QStringLiteral("1/2"));
    EXPECT_FALSE(editor->MSHGridRpt[0]->isHidden());

    editor->achkGroupColor->click();
    EXPECT_TRUE(RptGroupColor);
    EXPECT_EQ(editor->lblTextRpt[0]->ForeColor(), 0x8383F5) << "group A";
    editor->achkGroupColor->click();
    EXPECT_FALSE(RptGroupColor);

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
    EXPECT_EQ(RptWinState, 0);
}

// One object of every kind on an A4 page, in the program's English texts; the picture in docs/ is
// this one (written there when TARNOVISTA_DOCS_DIR names the folder).
TEST_F(ReportUserTest, EditorWithAnObjectOfEveryKind) {
    folder.copyData(QStringLiteral("Lang_00.lng"));
    LanguageManager::LoadLanguageFile();
    main->mnuWinReport_Click();
    frmReport* editor = Forms::find<frmReport>();
    ASSERT_TRUE(editor);
    for (int icon = 0; icon < 8; ++icon) QTest::mouseClick(editor->imgTools[icon], Qt::LeftButton);
    struct Place {
        int16_t slot, left, top;
    };
    const Place places[] = {{KindText, 400, 300},    {KindLineX, 400, 800}, {KindLineY, 4700, 1200},
                            {KindBox, 3600, 1200},   {KindGrid, 400, 1200}, {KindGraph, 400, 2500},
                            {KindImage, 3300, 2500}, {KindInfo, 400, 3700}};
    for (const Place& p : places) {
        RptObjs[1][p.slot].Left = p.left;
        RptObjs[1][p.slot].Top = p.top;
    }
    RptObjs[1][KindText].Caption = QStringLiteral("Coating thickness, line 3");
    RptObjs[1][KindText].Flags = FlagBold;
    RptObjs[1][KindLineY].Height = 1000;
    RptObjs[1][KindBox].BackColor = 0xF0E6DC;
    RptObjs[1][KindGrid].Width = 2800;
    RptObjs[1][KindGraph].Width = 2700;
    editor->RptRefreshPage(false);
    for (int16_t kind : Kinds) EXPECT_FALSE(editor->ObjectControl(kind, 0)->isHidden()) << kind;
    EXPECT_EQ(editor->lblTextRpt[0]->text(), QStringLiteral("Coating thickness, line 3"));
    EXPECT_EQ(editor->imgTools[8]->toolTip(), QStringLiteral("New report"));

    const QString docs = qEnvironmentVariable("TARNOVISTA_DOCS_DIR");
    if (!docs.isEmpty()) {
        EXPECT_TRUE(editor->outer()->grab().save(docs + QStringLiteral("/report-editor.png")));
    }
}

} // namespace
