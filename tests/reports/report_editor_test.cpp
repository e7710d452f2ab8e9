// The report editor opened offscreen: its load, the objects drawn from their records, pages, the
// close question, the resize rule, the page set-up and the file commands with every answer.
#include "CaptionFit.h"
#include "core/ConfigManager.h"
#include "core/Notices.h"
#include "core/SettingNames.h"
#include "core/WindowStates.h"
#include "data/Workspace.h"
#include "platform/ChartView.h"
#include "platform/Colors.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "platform/Label.h"
#include "platform/Shape.h"
#include "platform/Twips.h"
#include "platform/UpDown.h"
#include "report_fixture.h"
#include "reports/PageSetup.h"
#include "reports/PageSetupPanel.h"
#include "reports/Report.h"
#include "reports/ReportTexts.h"
#include "reports/frmReport.h"
#include "tools/frmTools.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFontMetrics>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>

using namespace ReportShared;
using namespace ReportTest;

namespace {

// Fixture for every editor test here: ReportFixture supplies open(), the queued replies in
// answers, the queued dialog results in files, the records in asked and dialogs, and a scratch
// folder. Texts read as "T" plus their language entry number, which is what the expectations
// compare.
class ReportEditorTest : public ReportFixture {};

// Converts a widget's place inside its parent, and its size, from pixels to twips, so expectations
// can be written in the twips the report uses. Pixel rounding is why most checks allow 15 twips.
QRectF twipsOf(const QWidget* w) {
    return QRectF(Twips::fromPx(w->x()), Twips::fromPx(w->y()), Twips::fromPx(w->width()),
                  Twips::fromPx(w->height()));
}

// Loading clears every object slot and returns the page set-up to its defaults: grid 100, left
// margin 0.7, format 0 with width 210. It leaves alone the copy buffer and the colour-by-group
// choice, both of which outlive one report.
TEST_F(ReportEditorTest, LoadStartsAnEmptyA4PageAndCaptionsEditorAndMenus) {
    // Slots that the load has to clear. They include page index 0 as well as a page beyond the
    // first.
    Report::get().RptObjs[3][5].Used = true; // left from an earlier report
    Report::get().RptObjs[0][40].Used = true;
    Workspace::get().reportCopy.CopySource.Used = true;
    Workspace::get().reportCopy.GridCells[1][1] = 7;
    Report::get().RptGroupColor = true;
    Report::get().RptPageGrid = 300;
    Report::get().RptMarginLeft = 2;
    // open() loads the editor after the stale values have been set, so the checks below show what
    // the load itself reset and what it kept.
    frmReport* editor = open();
    EXPECT_EQ(RptWinState(), WinState::Open);
    EXPECT_FALSE(Report::get().RptObjs[3][5].Used);
    EXPECT_FALSE(Report::get().RptObjs[0][40].Used);
    EXPECT_TRUE(Workspace::get().reportCopy.CopySource.Used) << "the copy and its values survive the load";
    EXPECT_EQ(Workspace::get().reportCopy.GridCells[1][1], 7);
    EXPECT_TRUE(Report::get().RptGroupColor);
    EXPECT_EQ(Report::get().RptPageGrid, 100);
    EXPECT_FLOAT_EQ(Report::get().RptMarginLeft, 0.7f);
    EXPECT_EQ(Report::get().RptPageFormat, 0);
    EXPECT_EQ(Report::get().RptPageWidth, 210);
    EXPECT_EQ(editor->lblPages->text(), QStringLiteral("1/1"));
    EXPECT_EQ(editor->lblFormTitle->text(), QStringLiteral("T360"));
    EXPECT_EQ(editor->imgTools[9]->toolTip(), QStringLiteral("T371"));
    EXPECT_EQ(editor->imgTools[13]->toolTip(), QStringLiteral("T374"));
    EXPECT_EQ(editor->xcmdPageNext->toolTip(), QStringLiteral("T375"));
    EXPECT_EQ(editor->achkGroupColor->text(), QStringLiteral("T382"));
    EXPECT_TRUE(Report::get().RptSaved) << "drawing the page is no change";
    EXPECT_FALSE(Forms::find<frmTools>()) << "the editor opens without the tools panel";

    // Collects the pop-up menu in order, with "-" for each separator, and requires every entry to
    // be visible.
    std::vector<QString> entries;
    for (QAction* a : Forms::get<frmReport>(Workspace::get(), Report::get())->mnuReportPopUp->actions()) {
        entries.push_back(a->isSeparator() ? QStringLiteral("-") : a->text());
        EXPECT_TRUE(a->isVisible());
    }
    EXPECT_EQ(entries, (std::vector<QString>{"T383", "T384", "T385", "T386", "T387", "-", "T388", "T389", "-",
                                             "T390"}));
    EXPECT_TRUE(Forms::get<frmReport>(Workspace::get(), Report::get())->mnuReportPopUpInNext->isCheckable());
    EXPECT_EQ(Forms::get<frmReport>(Workspace::get(), Report::get())->mnuReportPopUpOnPagePaste->text(),
              QStringLiteral("T386"));
}

// Ten texts fill a page's text slots. Nothing is created past them, and a new page has room again.
TEST_F(ReportEditorTest, CreatingObjectsFillsAPageAndNoMore) {
    frmReport* editor = open();
    // Each click on icon 0 creates the next text and selects it, so after ten clicks the selection
    // is index 9.
    for (int k = 0; k < 10; ++k) editor->imgTools_Click(0);
    EXPECT_EQ(editor->RptSelIndex, 9);
    EXPECT_EQ(editor->RptSelKind, KindText);
    EXPECT_TRUE(Forms::find<frmTools>()) << "the property panel is at hand";
    // Moves the selection off the last text. If an eleventh text were created, the selection would
    // jump to it, so an unchanged 3 proves nothing was made.
    editor->RptSelIndex = 3;
    editor->imgTools_Click(0); // an eleventh text
    EXPECT_EQ(editor->RptSelIndex, 3) << "a full page creates nothing";
    // Adding a page moves to the new page, so the next text lands in slot 0 of page 2.
    editor->xcmdPageAdd_Click();
    editor->imgTools_Click(0);
    EXPECT_TRUE(Report::get().RptObjs[2][0].Used) << "another page has room";
    // Only the current page's objects are shown: slot 0 now holds page 2's text, and slot 1 is
    // empty on page 2 even though page 1 still uses it.
    EXPECT_TRUE(editor->lblTextRpt[0]->isVisible());
    EXPECT_FALSE(editor->lblTextRpt[1]->isVisible()) << "only the objects of the page shown";

    // Each icon makes its kind: information block and image are icons 6 and 7.
    const int16_t kinds[8] = {KindText, KindLineX, KindLineY, KindBox,
                              KindGrid, KindGraph, KindInfo,  KindImage};
    // A kind's value is also the slot of its first object in a page's row of RptObjs, which is why
    // RptObjs[2][kinds[icon]] is the object just made. Icon 0 (text) was covered above.
    for (int16_t icon = 1; icon < 8; ++icon) {
        editor->imgTools_Click(icon);
        EXPECT_EQ(editor->RptSelKind, kinds[icon]) << icon;
        EXPECT_TRUE(Report::get().RptObjs[2][kinds[icon]].Used) << icon;
        EXPECT_TRUE(editor->ObjectControl(kinds[icon], 0)->isVisible()) << icon;
    }
    // A new image starts with the editor's built-in picture, both in its label and in its record.
    EXPECT_FALSE(editor->imgRpt[0]->pixmap().isNull()) << "the built-in picture";
    EXPECT_EQ(Report::get().RptObjs[2][KindImage].Picture, frmReport::BuiltInPicture());
}

// Deleting a graph hides its control but keeps its record's settings and data. A graph created
// again in the same slot therefore comes back with Mode 1, PointLast 40 and its data value.
TEST_F(ReportEditorTest, AGraphCreatedWhereOneWasDeletedKeepsItsSettings) {
    frmReport* editor = open();
    editor->imgTools_Click(5);
    Report::get().RptObjs[1][KindGraph].Mode = 1;
    Report::get().RptObjs[1][KindGraph].PointLast = 40;
    Report::get().RptGraphData[1][0][0][3] = 2.5f;
    editor->RptDelObject(KindGraph, 0);
    EXPECT_FALSE(editor->picGraphRpt[0]->isVisible());
    editor->imgTools_Click(5);
    EXPECT_EQ(Report::get().RptObjs[1][KindGraph].Mode, 1);
    EXPECT_EQ(Report::get().RptObjs[1][KindGraph].PointLast, 40);
    EXPECT_EQ(Report::get().RptGraphData[1][0][0][3], 2.5f);
}

// Page p gets a kept text in slot p. Adding a page from page 2 must still append at the end and
// copy only page 5's kept text into page 6, not page 2's.
TEST_F(ReportEditorTest, AddingAPageAppendsItWithTheKeptObjectsOfTheLastPage) {
    frmReport* editor = open();
    for (int p = 1; p <= 5; ++p) {
        // Resets the record before flagging it, so no value from another test leaks into the
        // copied object.
        Report::get().RptObjs[p][p] = RptObject{};
        Report::get().RptObjs[p][p].Used = true;
        Report::get().RptObjs[p][p].Flags = FlagKeep;
        Report::get().RptObjs[p][p].Caption = QStringLiteral("page %1").arg(p);
    }
    Report::get().RptPageCount = 5;
    // The current page sits in the middle, so the check that the new page is 6 proves it was
    // appended and not inserted after page 2.
    editor->RptCurPage = 2;
    editor->xcmdPageAdd_Click();
    EXPECT_EQ(Report::get().RptPageCount, 6);
    EXPECT_EQ(editor->RptCurPage, 6);
    EXPECT_EQ(editor->lblPages->text(), QStringLiteral("6/6"));
    EXPECT_TRUE(Report::get().RptObjs[6][5].Used);
    EXPECT_FALSE(Report::get().RptObjs[6][2].Used);
    EXPECT_TRUE(editor->lblTextRpt[5]->isVisible());
    EXPECT_EQ(editor->lblTextRpt[5]->text(), QStringLiteral("page 5"));

    // At the limit of 50 pages, adding a page does nothing.
    Report::get().RptPageCount = 50;
    editor->RptCurPage = 50;
    editor->xcmdPageAdd_Click();
    EXPECT_EQ(Report::get().RptPageCount, 50) << "no page beyond 50";
}

// The page delete asks first. Reply 1 refuses and reply 2 agrees; after page 3 of 5 is deleted,
// the editor shows page 2 of 4.
TEST_F(ReportEditorTest, DeletingAPageAsksFirst) {
    frmReport* editor = open();
    editor->xcmdPageDel_Click();
    EXPECT_TRUE(asked.empty()) << "the only page is never deleted";
    // Four added pages make 5, with page 5 current; two steps back reach page 3.
    for (int k = 0; k < 4; ++k) editor->xcmdPageAdd_Click();
    editor->xcmdPagePrev_Click();
    editor->xcmdPagePrev_Click();
    ASSERT_EQ(editor->RptCurPage, 3);
    answers = {1};
    editor->xcmdPageDel_Click();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, QStringLiteral("T379"));
    EXPECT_EQ(asked[0].text, QStringLiteral("T506"));
    EXPECT_EQ(Report::get().RptPageCount, 5) << "refused";
    answers = {2};
    editor->xcmdPageDel_Click();
    EXPECT_EQ(Report::get().RptPageCount, 4);
    EXPECT_EQ(editor->RptCurPage, 2);
    EXPECT_EQ(editor->lblPages->text(), QStringLiteral("2/4"));
}

// A report of one page has no page to delete: however it came to one page, the delete button is
// shown unavailable with its tip saying why, and takes its own tip back with a second page.
TEST_F(ReportEditorTest, OnOnePageTheDeleteButtonIsUnavailableAndSaysWhy) {
    // All three paths run in turn on the same editor. Each one starts where the previous one left
    // the report, with a single page.
    frmReport* editor = open();
    struct Path {
        const char* name;
        std::function<void()> reach;
    };
    const Path paths[] = {
        {"as the editor opens", [] {}},
        {"after the second page is deleted",
         [&] {
             // Adds a second page and deletes it with an agreeing reply, which brings the report
             // back to one page by deletion.
             editor->xcmdPageAdd_Click();
             answers = {2};
             editor->xcmdPageDel_Click();
         }},
        {"after the texts are put on again", [&] { ReportTexts::ApplyReportTexts(*editor); }},
    };
    for (const Path& p : paths) {
        SCOPED_TRACE(p.name);
        // After each path the button must be disabled, must show tip T794, and must ask nothing
        // even when a real mouse click reaches it.
        p.reach();
        ASSERT_EQ(Report::get().RptPageCount, 1);
        EXPECT_FALSE(editor->xcmdPageDel->isEnabled());
        EXPECT_EQ(editor->xcmdPageDel->toolTip(), QStringLiteral("T794"));
        asked.clear();
        QTest::mouseClick(editor->xcmdPageDel, Qt::LeftButton);
        EXPECT_TRUE(asked.empty());
    }
    // A second page enables the button again and restores its own tip.
    editor->xcmdPageAdd_Click();
    EXPECT_TRUE(editor->xcmdPageDel->isEnabled());
    EXPECT_EQ(editor->xcmdPageDel->toolTip(), QStringLiteral("T379"));
}

// Three added pages give 4 pages with page 4 current. Next on the last page and Prev on the first
// stay where they are, and the counter label follows every step.
TEST_F(ReportEditorTest, PageButtonsStopAtTheEnds) {
    frmReport* editor = open();
    for (int k = 0; k < 3; ++k) editor->xcmdPageAdd_Click();
    struct Step {
        void (frmReport::*button)();
        int16_t page;
    };
    const Step steps[] = {{&frmReport::xcmdPageNext_Click, 4}, {&frmReport::xcmdPageFirst_Click, 1},
                          {&frmReport::xcmdPagePrev_Click, 1}, {&frmReport::xcmdPageNext_Click, 2},
                          {&frmReport::xcmdPageLast_Click, 4}, {&frmReport::xcmdPagePrev_Click, 3}};
    for (const Step& s : steps) {
        (editor->*s.button)();
        EXPECT_EQ(editor->RptCurPage, s.page);
        EXPECT_EQ(editor->lblPages->text(), QStringLiteral("%1/4").arg(s.page));
    }
}

// The close question depends on the content, not on the saved flag. Reply 1 keeps the editor open
// and sets RptCloseCancel to 1; reply 2 closes it.
TEST_F(ReportEditorTest, CloseAsksOnlyOverUnsavedContent) {
    // The editor's answer to the last close; an editor that is gone closed.
    const auto closeCancel = [](const QPointer<frmReport>& e) { return e ? e->RptCloseCancel : int16_t{0}; };
    QPointer<frmReport> first = open();
    // The report is marked unsaved, yet it is empty, so closing must still ask nothing.
    Report::get().RptSaved = false;
    EXPECT_TRUE(first->unload()) << "an empty report closes without a question";
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(RptWinState(), WinState::NotLoaded);
    EXPECT_EQ(closeCancel(first), 0);

    QPointer<frmReport> editor = open();
    // Icon 3 creates a box, which gives the report content the close has to ask about.
    editor->imgTools_Click(3);
    answers = {1};
    editor->imgClose_Click();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].kind, General::MessageKind::Warning | General::MessageKind::ExtraButton);
    EXPECT_EQ(asked[0].title, QStringLiteral("T920"));
    EXPECT_EQ(asked[0].text, QStringLiteral("T507"));
    EXPECT_EQ(asked[0].extraCaption, QStringLiteral("T53"));
    EXPECT_EQ(asked[0].closeCaption, QStringLiteral("T52"));
    EXPECT_EQ(editor->RptCloseCancel, 1);
    EXPECT_TRUE(Forms::find<frmReport>());
    EXPECT_EQ(RptWinState(), WinState::Open);
    // While the editor still holds the unsaved box, the main window's query asks again (the second
    // question) and returns true, which means the program's exit is held back too.
    EXPECT_TRUE(main->QueryUnload()) << "the program's exit is cancelled as well";
    EXPECT_EQ(asked.size(), 2u);

    answers = {2};
    editor->imgClose_Click();
    EXPECT_FALSE(Forms::find<frmReport>());
    EXPECT_EQ(RptWinState(), WinState::NotLoaded);
    EXPECT_EQ(closeCancel(editor), 0);
    // Closing does not clear the records; the box is still there until a later load clears it.
    EXPECT_TRUE(Report::get().RptObjs[1][KindBox].Used) << "the report stays in memory until the next load";
}

// Each case pairs a requested size with the size the editor ends at, rounded through whole pixels.
// For example, 9570 by 5000 comes back 9570 by 9350. The close icon must stay 520 twips from the
// right edge, and the background shape must stay 1900 twips narrower than the editor.
TEST_F(ReportEditorTest, ResizeKeepsTheEditorWithinItsLimits) {
    frmReport* editor = open();
    struct Case {
        QSizeF asked, expected;
    };
    const Case cases[] = {
        {{9570, 5000}, {9570, 9350}}, {{5000, 9300}, {8805, 9300}}, {{12000, 12000}, {12000, 9350}}};
    for (const Case& c : cases) {
        editor->setRectTwips(QRectF(editor->rectTwips().topLeft(), c.asked));
        const QSizeF size = editor->rectTwips().size();
        EXPECT_EQ(size.width(), Twips::fromPx(Twips::toPx(c.expected.width()))) << c.asked.width();
        EXPECT_EQ(size.height(), Twips::fromPx(Twips::toPx(c.expected.height()))) << c.asked.height();
        EXPECT_NEAR(twipsOf(editor->imgClose).left(), size.width() - 520, 15);
        EXPECT_NEAR(twipsOf(editor->ShpBack).width(), size.width() - 1900, 15);
    }
}

// Every format draws the page 8415 twips high, with a width of 8415 divided by the format's
// height-to-width ratio, for example 8415 / 1.4142 ≈ 5950 for format 0. The shadow matches the
// page size.
TEST_F(ReportEditorTest, PageFormatsDrawPageShadowAndMarginFrame) {
    frmReport* editor = open();
    const double ratio[3] = {1.4142, 1.292, 1.528};
    for (int16_t format = 0; format < 3; ++format) {
        Report::get().RptMarginTop = 1;
        Report::get().RptMarginLeft = 2;
        PageSetupPanel::aoptPageFormat_Click(Report::get(), format);
        EXPECT_EQ(Report::get().RptPageFormat, format);
        const QRectF page = twipsOf(editor->picPage);
        EXPECT_NEAR(page.height(), 8415, 15);
        EXPECT_NEAR(page.width(), 8415 / ratio[format], 15) << format;
        EXPECT_EQ(editor->shpShadow->size(), editor->picPage->size());
        // Twips per page millimetre. For a page 297 high, s ≈ 28.3, so a 1 cm top margin puts the
        // frame about 283 twips down and a 2 cm left margin about 567 twips in.
        const double s = 8415.0 / Report::get().RptPageHeight;
        EXPECT_NEAR(twipsOf(editor->shpMargin).top(), 10 * s, 15) << format;
        EXPECT_NEAR(twipsOf(editor->shpMargin).left(), 20 * s, 15) << format;
    }
    // Choosing a format through the panel's handler from code must not open the tools panel.
    EXPECT_FALSE(Forms::find<frmTools>()) << "a format chosen from code opens no panel";
    const QSize before = editor->picPage->size();
    // An out-of-range format leaves the page drawn at the size it already had.
    Report::get().RptPageFormat = 7;
    editor->DrawPage();
    EXPECT_EQ(editor->picPage->size(), before);
}

// What UpdateObject gives each kind's control.
TEST_F(ReportEditorTest, UpdateObjectSetsEachKindFromItsRecord) {
    // Creates one object of each kind on page 1. Each check then sets a record field and calls
    // UpdateObject to see how the control follows it.
    frmReport* editor = open();
    for (int16_t icon = 0; icon < 8; ++icon) editor->imgTools_Click(icon);
    RptObject& text = Report::get().RptObjs[1][KindText];
    // A background of -1 draws the text transparent.
    text.BackColor = -1;
    text.ForeColor = 0x0000FF;
    text.Mode = 3;
    text.Flags = FlagBold | FlagItalic | FlagBorder;
    text.Group = 2;
    editor->UpdateObject(KindText, 0);
    Label* t = editor->lblTextRpt[0];
    EXPECT_FALSE(t->Opaque());
    EXPECT_EQ(t->ForeColor(), 0x0000FF);
    EXPECT_EQ(t->Alignment(), 2);
    EXPECT_DOUBLE_EQ(t->font().pointSizeF(), 6.5);
    EXPECT_TRUE(t->font().bold() && t->font().italic() && !t->font().underline());
    EXPECT_EQ(t->BorderStyle(), 1);
    // The tip joins the kind's text, the slot index and the group's entry.
    EXPECT_EQ(t->toolTip(), QStringLiteral("T361 0 - T264: B"));
    // The default text's place and size, after rounding through whole pixels.
    EXPECT_EQ(twipsOf(t), QRectF(15, 15, 4005, 405)) << "twips in whole pixels";
    text.Mode = 7;
    editor->UpdateObject(KindText, 0);
    EXPECT_EQ(t->Alignment(), 0) << "an alignment out of range draws left";

    // A horizontal line's FontSize sets its thickness: 4 gives 60 twips. The vertical line keeps
    // its default 30 twips.
    Report::get().RptObjs[1][KindLineX].FontSize = 4;
    editor->UpdateObject(KindLineX, 0);
    EXPECT_EQ(editor->lblLineXRpt[0]->height(), Twips::toPx(60));
    EXPECT_EQ(editor->lblLineXRpt[0]->toolTip(), QStringLiteral("T273 0"));
    EXPECT_EQ(editor->lblLineYRpt[0]->width(), Twips::toPx(30));

    EXPECT_FALSE(editor->lblBoxRpt[0]->Opaque()) << "a white box is transparent";
    Report::get().RptObjs[1][KindBox].BackColor = 0x00FF00;
    editor->UpdateObject(KindBox, 0);
    EXPECT_TRUE(editor->lblBoxRpt[0]->Opaque());

    RptObject& grid = Report::get().RptObjs[1][KindGrid];
    // The grid's row height and column width follow its FontSize, and are read back after pixel
    // rounding. FontSize 1 gives a data row height of 0.
    grid.FontSize = 9;
    editor->UpdateObject(KindGrid, 0);
    EXPECT_NEAR(editor->MSHGridRpt[0]->RowHeight(1), 96, 15) << "read back in whole pixels";
    EXPECT_NEAR(editor->MSHGridRpt[0]->ColWidth(0), 384, 15);
    grid.FontSize = 1;
    editor->UpdateObject(KindGrid, 0);
    EXPECT_EQ(editor->MSHGridRpt[0]->RowHeight(1), 0);

    RptObject& block = Report::get().RptObjs[1][KindInfo];
    // Unlike a box, a white block stays opaque.
    block.BackColor = 0xFFFFFF;
    editor->UpdateObject(KindInfo, 0);
    EXPECT_TRUE(editor->lblInfoRpt[0]->Opaque()) << "white is opaque white for a block";
    EXPECT_DOUBLE_EQ(editor->lblInfoRpt[0]->font().pointSizeF(), 5.5);
    EXPECT_EQ(editor->lblInfoRpt[0]->text(), QStringLiteral(" 1")) << "a new block numbers its page";

    // On an image, FlagBold makes the label scale its picture.
    Report::get().RptObjs[1][KindImage].Flags = FlagBold;
    editor->UpdateObject(KindImage, 0);
    EXPECT_TRUE(editor->imgRpt[0]->hasScaledContents());
    EXPECT_EQ(editor->imgRpt[0]->toolTip(), QStringLiteral("T333 0"));

    // The chart fills its frame's inside, and draws four series: the graph itself, its mean and
    // its alarm lines.
    EXPECT_EQ(editor->TChartRpt[0]->geometry(), editor->picGraphRpt[0]->contentsRect());
    EXPECT_EQ(editor->picGraphRpt[0]->frameShape(), QFrame::Box);
    EXPECT_EQ(editor->TChartRpt[0]->chart().seriesCount(), 4) << "the graph, its mean and alarm lines";
    EXPECT_EQ(editor->picGraphRpt[0]->toolTip(), QStringLiteral("T280 0 - T264: A"));
}

// With colour by group on, texts, grids, graphs and blocks take their group's colour, except that
// group 0 keeps the record's colours for a grid and draws a text black. Lines are never
// recoloured, and a recoloured grid shows a white background. Turning the option off restores
// every record colour.
TEST_F(ReportEditorTest, ColourByGroupRecoloursTextsGridsGraphsAndBlocksOnly) {
    frmReport* editor = open();
    for (int16_t icon = 0; icon < 8; ++icon) editor->imgTools_Click(icon);
    // A second grid lands in slot KindGrid + 1. It is put in group 0 so that its own colours show
    // through.
    editor->imgTools_Click(4); // a second grid, in group 0
    Report::get().RptObjs[1][KindGrid + 1].Group = 0;
    Report::get().RptObjs[1][KindGrid + 1].ForeColor = 0x111111;
    Report::get().RptObjs[1][KindGrid + 1].BackColor = 0x222222;
    Report::get().RptObjs[1][KindGrid].Group = 3;
    Report::get().RptObjs[1][KindGrid].BackColor = 0x333333;
    Report::get().RptObjs[1][KindText].Group = 0;
    Report::get().RptObjs[1][KindText].ForeColor = 0x0000FF;
    Report::get().RptObjs[1][KindLineX].ForeColor = 0x00FF00;
    Report::get().RptObjs[1][KindGraph].Group = 2;
    Report::get().RptGroupColor = true;
    editor->RptRefreshPage(false);
    EXPECT_EQ(editor->lblTextRpt[0]->ForeColor(), 0) << "group 0 draws black";
    EXPECT_EQ(editor->lblInfoRpt[0]->ForeColor(), 0x8383F5);
    EXPECT_EQ(editor->MSHGridRpt[0]->ForeColor(), 0x16F597);
    EXPECT_EQ(editor->MSHGridRpt[0]->BackColor(), 0xFFFFFF) << "the background stays as it was";
    EXPECT_EQ(editor->MSHGridRpt[1]->ForeColor(), 0x111111);
    EXPECT_EQ(editor->MSHGridRpt[1]->BackColor(), 0x222222);
    // Graph colours are compared through Colors::FromBgr, because the record colours are stored as
    // BGR numbers.
    EXPECT_EQ(editor->TChartRpt[0]->chart().panelColor, Colors::FromBgr(0xF98B42));
    EXPECT_EQ(editor->lblLineXRpt[0]->BackColor(), 0x00FF00);
    Report::get().RptGroupColor = false;
    editor->RptRefreshPage(false);
    EXPECT_EQ(editor->lblTextRpt[0]->ForeColor(), 0x0000FF);
    EXPECT_EQ(editor->MSHGridRpt[0]->BackColor(), 0x333333);
}

// UpdateObject and RptRefreshPage only draw. None of these calls, including a free slot and a kind
// value with no kind, may clear RptSaved.
TEST_F(ReportEditorTest, DrawingIsNoChange) {
    frmReport* editor = open();
    editor->imgTools_Click(0);
    Report::get().RptSaved = true;
    editor->UpdateObject(KindText, 0);
    // A free slot's control is kept hidden.
    editor->UpdateObject(KindText, 4); // a free slot
    EXPECT_FALSE(editor->lblTextRpt[4]->isVisible());
    editor->UpdateObject(33, 0); // no kind
    editor->RptRefreshPage(false);
    editor->RptRefreshPage(true);
    EXPECT_TRUE(Report::get().RptSaved);
}

// Stacking is read as the index among picPage's children, where a lower index is further back. A
// new box goes behind the texts but stays in front of the margin frame.
TEST_F(ReportEditorTest, BoxesGoBehindAndMoveZStacksControls) {
    frmReport* editor = open();
    editor->imgTools_Click(0);
    editor->imgTools_Click(3);
    // Looks up a widget's position among the page's children; a missing widget gives -1.
    const auto order = [editor](QWidget* w) { return editor->picPage->children().indexOf(w); };
    EXPECT_LT(order(editor->lblBoxRpt[0]), order(editor->lblTextRpt[0]));
    EXPECT_LT(order(editor->shpMargin), order(editor->lblBoxRpt[0]));
    // RptMoveZ with true brings an object to the front, and with false sends it to the back. Even
    // at the back it stays in front of the margin frame, which keeps index 0.
    editor->RptMoveZ(KindBox, 0, true);
    EXPECT_GT(order(editor->lblBoxRpt[0]), order(editor->lblTextRpt[0]));
    editor->RptMoveZ(KindText, 0, false);
    EXPECT_LT(order(editor->lblTextRpt[0]), order(editor->lblBoxRpt[0]));
    EXPECT_EQ(order(editor->shpMargin), 0);
}

// The page set-up on the tools panel, in the user's decimal comma.
class PageSetupTest : public ReportEditorTest {
protected:
    // Puts a German locale in place for the whole test, so the margin boxes show and read a
    // decimal comma. The scope restores the previous locale when the fixture ends.
    TestSupport::LocaleScope german{QLocale(QLocale::German)};
};

// Typing a margin stores it at once and moves the editor's frame. A value above 4 shows red and is
// not stored until the box loses focus, which clamps it to 4. Text with no number stores nothing
// while typing and becomes 0 on leaving.
TEST_F(PageSetupTest, MarginBoxesFrameAndStoredMarginAgree) {
    frmReport* editor = open();
    frmTools* tools = Forms::get<frmTools>(Workspace::get(), Report::get());
    QLineEdit* top = tools->pageSetup->txtMargin[2];
    const auto frameTop = [editor] { return twipsOf(editor->shpMargin).top(); };
    // Twips per millimetre of an A4 page 297 high. A 3.5 cm margin is 35 mm, about 991 twips.
    const double s = 8415.0 / 297;
    top->setText(QStringLiteral("3,5"));
    EXPECT_FLOAT_EQ(Report::get().RptMarginTop, 3.5f);
    EXPECT_NEAR(frameTop(), 35 * s, 15);
    tools->pageSetup->txtMargin_LostFocus(2);
    EXPECT_FLOAT_EQ(Report::get().RptMarginTop, 3.5f) << "leaving keeps what the frame shows";
    EXPECT_EQ(top->text(), QStringLiteral("3,5"));

    top->setText(QStringLiteral("4,25"));
    EXPECT_EQ(top->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_FLOAT_EQ(Report::get().RptMarginTop, 3.5f);
    tools->pageSetup->txtMargin_LostFocus(2);
    EXPECT_FLOAT_EQ(Report::get().RptMarginTop, 4);
    EXPECT_EQ(top->text(), QStringLiteral("4,0"));
    EXPECT_NEAR(frameTop(), 40 * s, 15);
    EXPECT_EQ(top->palette().color(QPalette::Text), QColor(Qt::black));

    top->setText(QStringLiteral("abc"));
    EXPECT_FLOAT_EQ(Report::get().RptMarginTop, 4) << "no number is ignored while typing";
    tools->pageSetup->txtMargin_LostFocus(2);
    EXPECT_FLOAT_EQ(Report::get().RptMarginTop, 0);
    EXPECT_EQ(top->text(), QStringLiteral("0,0"));

    // The box keeps at most four characters, so "1,23456" becomes "1,23" and stores 1.23.
    top->setText(QStringLiteral("1,23456"));
    EXPECT_EQ(top->text(), QStringLiteral("1,23")) << "cut to four characters";
    EXPECT_FLOAT_EQ(Report::get().RptMarginTop, 1.23f);

    QLineEdit* left = tools->pageSetup->txtMargin[0];
    // The arrows step by 0.1 and clamp to the range. 0.05 minus 0.1 stops at 0, and 3.95 plus 0.1
    // stops at 4, shown as "4,0".
    left->setText(QStringLiteral("0,05"));
    tools->pageSetup->udMargin[0]->stepBy(-1);
    EXPECT_EQ(left->text(), QStringLiteral("0"));
    EXPECT_FLOAT_EQ(Report::get().RptMarginLeft, 0);
    left->setText(QStringLiteral("3,95"));
    tools->pageSetup->udMargin[0]->stepBy(1);
    EXPECT_EQ(left->text(), QStringLiteral("4,0"));
    EXPECT_FLOAT_EQ(Report::get().RptMarginLeft, 4);
    EXPECT_NEAR(twipsOf(editor->shpMargin).left(), 40 * s, 15);
}

// The page set-up's small page shows the margins, in proportion to the page; margins read from a
// file beyond the page's edge draw no frame past it, there or in the editor.
TEST_F(PageSetupTest, TheSmallPageAndTheEditorShowTheMarginsWithinThePage) {
    frmReport* editor = open();
    frmTools* tools = Forms::get<frmTools>(Workspace::get(), Report::get());
    // shpPage[1] is the panel's small page and shpPage[2] its margin frame. A 4 cm left margin
    // moves the frame 40/210 of the small page's width away from where a zero margin puts it.
    const QRectF small = twipsOf(tools->pageSetup->shpPage[1]);
    const auto frame = [tools] { return twipsOf(tools->pageSetup->shpPage[2]); };
    tools->pageSetup->txtMargin[0]->setText(QStringLiteral("0"));
    const double edge = frame().left();
    tools->pageSetup->txtMargin[0]->setText(QStringLiteral("4"));
    EXPECT_NEAR(frame().left() - edge, 40 * small.width() / 210, 15) << "4 cm of 21 cm";
    tools->pageSetup->txtMargin[2]->setText(QStringLiteral("2"));
    EXPECT_NEAR(frame().top() - small.top(), 20 * small.height() / 297, 15);
    // Margins a report file brought, beyond the page on every side.
    for (int i = 0; i < 4; ++i) PageSetup::Margin(Report::get(), i) = -3;
    emit Notices::get().reportPageSetupChanged();
    editor->DrawMargin();
    const QRectF page(QPointF(0, 0), twipsOf(editor->picPage).size());
    // Both frames must stay inside their page, within one pixel of rounding.
    EXPECT_TRUE(page.adjusted(-15, -15, 15, 15).contains(twipsOf(editor->shpMargin)));
    EXPECT_TRUE(small.adjusted(-15, -15, 15, 15).contains(frame()));
}

// The grid box takes four characters. A value over 1000 shows red and is not stored. The arrows
// step by 10 and stop at 1000, so 995 steps up to 1000, and 1000 steps down to 990.
TEST_F(PageSetupTest, PageGridBoxAndArrows) {
    open();
    frmTools* tools = Forms::get<frmTools>(Workspace::get(), Report::get());
    QLineEdit* box = tools->pageSetup->txtPageGrid;
    box->setText(QStringLiteral("12345"));
    EXPECT_EQ(box->text(), QStringLiteral("1234"));
    EXPECT_EQ(box->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_EQ(Report::get().RptPageGrid, 100);
    box->setText(QStringLiteral("990"));
    EXPECT_EQ(Report::get().RptPageGrid, 990);
    tools->pageSetup->udPageGrid->stepBy(1);
    EXPECT_EQ(Report::get().RptPageGrid, 1000);
    tools->pageSetup->udPageGrid->stepBy(1);
    EXPECT_EQ(Report::get().RptPageGrid, 1000);
    EXPECT_EQ(box->text(), QStringLiteral("1000"));
    box->setText(QStringLiteral("995"));
    tools->pageSetup->udPageGrid->stepBy(1);
    EXPECT_EQ(Report::get().RptPageGrid, 1000) << "the up arrow stops at 1000";
    EXPECT_EQ(box->palette().color(QPalette::Text), QColor(Qt::black));
    tools->pageSetup->udPageGrid->stepBy(-1);
    EXPECT_EQ(Report::get().RptPageGrid, 990);
}

TEST_F(PageSetupTest, WithTheEditorClosedValuesAreStoredAndNothingOpens) {
    // The panel is opened with no editor loaded. Its defaults show format 0 and a right margin of
    // "0,7".
    frmTools* tools = Forms::get<frmTools>(Workspace::get(), Report::get());
    EXPECT_TRUE(tools->pageSetup->aoptPageFormat[0]->isChecked());
    EXPECT_EQ(tools->pageSetup->txtMargin[1]->text(), QStringLiteral("0,7"));
    tools->pageSetup->aoptPageFormat[2]->click();
    EXPECT_EQ(Report::get().RptPageFormat, 2);
    tools->pageSetup->txtMargin[1]->setText(QStringLiteral("2,5"));
    EXPECT_FLOAT_EQ(Report::get().RptMarginRight, 2.5f);
    // The bottom margin starts at 0.7, so one step up stores 0.8.
    tools->pageSetup->udMargin[3]->stepBy(1);
    EXPECT_FLOAT_EQ(Report::get().RptMarginBottom, 0.8f);
    EXPECT_FALSE(Forms::find<frmReport>());
    EXPECT_EQ(RptWinState(), WinState::NotLoaded);
    EXPECT_FALSE(tools->pageSetup->picPageUnit->isVisible());

    // The editor opens on the page set-up chosen, and the panel shows it.
    open();
    EXPECT_EQ(Report::get().RptPageFormat, 2);
    EXPECT_EQ(Report::get().RptPageHeight, 330);
    EXPECT_TRUE(tools->pageSetup->aoptPageFormat[2]->isChecked());
    EXPECT_EQ(tools->pageSetup->txtMargin[1]->text(), QStringLiteral("2,5"));
    EXPECT_FLOAT_EQ(Report::get().RptMarginRight, 2.5f);
    EXPECT_FLOAT_EQ(Report::get().RptMarginBottom, 0.8f);
    EXPECT_TRUE(Report::get().RptSaved);
    // Chosen once: closed without a new choice, the next editor starts on A4 again.
    Forms::find<frmReport>()->unload();
    open();
    EXPECT_EQ(Report::get().RptPageFormat, 0);
    EXPECT_TRUE(tools->pageSetup->aoptPageFormat[0]->isChecked());
    EXPECT_EQ(tools->pageSetup->txtMargin[1]->text(), QStringLiteral("0,7"));
    EXPECT_FLOAT_EQ(Report::get().RptMarginRight, 0.7f);
}

// A margin is typed with a comma or a point, in either locale: both are its decimal sign.
TEST_F(ReportEditorTest, MarginBoxesTakeACommaOrAPointInEveryLocale) {
    frmTools* tools = Forms::get<frmTools>(Workspace::get(), Report::get());
    for (const QLocale& locale :
         {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German)}) {
        TestSupport::LocaleScope scope(locale);
        for (const char* typed : {"2,5", "2.5"}) {
            QLineEdit* box = tools->pageSetup->txtMargin[1];
            // Storing 1 first means the 2.5 checked after it can only come from this round's
            // typing.
            box->setText(QStringLiteral("1"));
            box->setText(QString::fromLatin1(typed));
            EXPECT_FLOAT_EQ(Report::get().RptMarginRight, 2.5f) << typed << " " << qPrintable(locale.name());
            tools->pageSetup->txtMargin_LostFocus(1);
            EXPECT_FLOAT_EQ(Report::get().RptMarginRight, 2.5f) << typed << " " << qPrintable(locale.name());
            EXPECT_EQ(box->text(), QString::fromLatin1(typed)) << "leaving keeps the text";
            tools->pageSetup->udMargin[1]->stepBy(1);
            EXPECT_FLOAT_EQ(Report::get().RptMarginRight, 2.6f) << typed << " " << qPrintable(locale.name());
        }
    }
}

// The tools panel opened after the editor read a report shows that report's page set-up, and its
// arrows step from there.
TEST_F(PageSetupTest, PanelOpenedAfterAReportWasReadShowsItsSetUp) {
    Report::get().RptPageFormat = 1;
    Report::get().RptMarginLeft = 1.5f;
    Report::get().RptMarginTop = 2.25f;
    Report::get().RptPageGrid = 35;
    const QString file = folder.file(QStringLiteral("letter.rpd"));
    ASSERT_TRUE(Report::get().RptSaveFile(file, false));
    // No reply is queued: the fresh report has nothing unsaved, so the open asks no question
    // before its dialog.
    frmReport* editor = open(); // starts on A4, 0.7 cm, 100
    EXPECT_EQ(Report::get().RptPageGrid, 100);
    files = {file};
    editor->imgTools_Click(10);
    ASSERT_EQ(Report::get().RptPageGrid, 35);
    // The tools panel is created only here, after the read, so its first display has to come from
    // the report's current values.
    ASSERT_FALSE(Forms::find<frmTools>()) << "the panel opens only now";
    frmTools* tools = Forms::get<frmTools>(Workspace::get(), Report::get());
    EXPECT_TRUE(tools->pageSetup->aoptPageFormat[1]->isChecked());
    EXPECT_FALSE(tools->pageSetup->aoptPageFormat[0]->isChecked());
    EXPECT_EQ(tools->pageSetup->txtMargin[0]->text(), QStringLiteral("1,5"));
    EXPECT_EQ(tools->pageSetup->txtMargin[2]->text(), QStringLiteral("2,25"));
    EXPECT_EQ(tools->pageSetup->txtMargin[1]->text(), QStringLiteral("0,7"));
    EXPECT_EQ(tools->pageSetup->txtPageGrid->text(), QStringLiteral("35"));
    // Showing them wrote nothing.
    EXPECT_EQ(Report::get().RptPageFormat, 1);
    EXPECT_FLOAT_EQ(Report::get().RptMarginLeft, 1.5f);
    EXPECT_EQ(Report::get().RptPageGrid, 35);
    // The arrows step from the values that were read: 1.5 to 1.6 and 35 to 45.
    tools->pageSetup->udMargin[0]->stepBy(1);
    EXPECT_FLOAT_EQ(Report::get().RptMarginLeft, 1.6f);
    tools->pageSetup->udPageGrid->stepBy(1);
    EXPECT_EQ(Report::get().RptPageGrid, 45);
}

// The smallest report file: an empty report's page set-up and no object.
QByteArray EmptyReportFile() {
    // Reads the golden file from the source tree. If it cannot be opened, the result is an empty
    // array.
    QFile f(QStringLiteral(TARNOVISTA_SOURCE_DIR "/tests/reports/golden/empty.rpt"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file commands with each answer.
class ReportFilesTest : public ReportEditorTest {
protected:
    // A report with content that is not saved, under a file title.
    frmReport* withContent() {
        // Builds the state that expectUnchanged checks. There is a text on page 1 and a second
        // page, so the report is unsaved; the report and the settings point at "/old/" under the
        // title "old.rpd". The title label is set by hand because writing these fields directly
        // does not redraw it.
        frmReport* editor = open();
        editor->imgTools_Click(0);
        editor->xcmdPageAdd_Click();
        Report::get().RptFileTitle = QStringLiteral("old.rpd");
        Report::get().RptFolder = QStringLiteral("/old/");
        ConfigManager::CfgText()[CfgT::ReportFolder] = QStringLiteral("/old/");
        editor->lblFormTitle->setText(Report::get().WindowTitle());
        return editor;
    }
    void expectUnchanged(frmReport* editor) {
        EXPECT_EQ(Report::get().RptPageCount, 2);
        EXPECT_TRUE(Report::get().RptObjs[1][0].Used);
        EXPECT_EQ(Report::get().RptFileTitle, QStringLiteral("old.rpd"));
        EXPECT_EQ(Report::get().RptFolder, QStringLiteral("/old/"));
        EXPECT_EQ(ConfigManager::CfgText()[CfgT::ReportFolder], QStringLiteral("/old/"));
        EXPECT_EQ(editor->lblFormTitle->text(), QStringLiteral("T360 : old.rpd"));
        EXPECT_FALSE(Report::get().RptSaved);
    }
};

// The new command asks first about the unsaved report, then asks to confirm the new report. Only
// two agreeing replies clear the pages, the title and the grids. Grid values are not part of the
// layout and survive.
TEST_F(ReportFilesTest, NewAsksTwiceAndChangesNothingUnlessBothAgree) {
    struct Case {
        const char* name;
        std::deque<uint8_t> answers;
        bool cleared;
    };
    const Case cases[] = {
        {"unsaved kept", {1}, false}, {"new refused", {2, 1}, false}, {"both agreed", {2, 2}, true}};
    for (const Case& c : cases) {
        frmReport* editor = withContent();
        // A grid value and seven shown grid rows mark what a cleared report must reset (the rows)
        // and what it must keep (the value).
        Report::get().RptGridData[1][0][1][1] = 5;
        editor->MSHGridRpt[0]->SetRows(7);
        answers = c.answers;
        asked.clear();
        editor->imgTools_Click(8);
        EXPECT_EQ(asked.size(), c.answers.size()) << c.name;
        if (!c.cleared) {
            expectUnchanged(editor);
            EXPECT_EQ(editor->MSHGridRpt[0]->Rows(), 7) << c.name;
        } else {
            EXPECT_EQ(asked[1].title, QStringLiteral("T508"));
            EXPECT_EQ(asked[1].text, QStringLiteral("T505"));
            EXPECT_EQ(Report::get().RptPageCount, 1);
            EXPECT_FALSE(Report::get().RptObjs[1][0].Used);
            EXPECT_FALSE(editor->lblTextRpt[0]->isVisible());
            EXPECT_TRUE(Report::get().RptFileTitle.isEmpty());
            EXPECT_EQ(editor->lblFormTitle->text(), QStringLiteral("T360"));
            EXPECT_EQ(editor->lblPages->text(), QStringLiteral("1/1"));
            EXPECT_EQ(editor->MSHGridRpt[0]->Rows(), 2) << "grids emptied";
            EXPECT_TRUE(Report::get().RptSaved);
            EXPECT_EQ(Report::get().RptGridData[1][0][1][1], 5) << "values are not the report's layout";
        }
        // Each case starts over from a fresh fixture state. After ResetAll, the language texts are
        // filled again as "T" plus their number, because the expectations compare against those.
        delete editor;
        ResetAll();
        for (int n = 0; n <= 1000; ++n) LanguageManager::LangText()[n] = QStringLiteral("T%1").arg(n);
    }
}

// The template command reads "r0001" from the program folder. It changes nothing when the file is
// missing or the unsaved question is refused, and reading it leaves the report untitled and saved.
TEST_F(ReportFilesTest, TemplateChangesTheReportOnlyWhenItIsRead) {
    frmReport* editor = withContent();
    answers = {2};
    // The unsaved question is agreed to here, yet with no template file present the report must
    // stay as it was.
    editor->imgTools_Click(9); // no template in the program folder
    expectUnchanged(editor);
    folder.write(QStringLiteral("r0001"), EmptyReportFile());
    answers = {1};
    editor->imgTools_Click(9);
    expectUnchanged(editor);
    answers = {2};
    editor->imgTools_Click(9);
    EXPECT_TRUE(Report::get().RptFileTitle.isEmpty());
    EXPECT_EQ(editor->lblFormTitle->text(), QStringLiteral("T360"));
    EXPECT_TRUE(Report::get().RptSaved);
    EXPECT_EQ(Report::get().RptPageCount, 1);
    EXPECT_EQ(editor->lblPages->text(), QStringLiteral("1/1"));
}

// Refusing the unsaved question, cancelling the dialog, choosing another ending and choosing a
// missing file all leave the report as it was. An open that got as far as the dialog showed it
// once, starting in the report folder with its filter.
TEST_F(ReportFilesTest, OpenReadsOnlyReportEndingsAndChangesNothingOtherwise) {
    frmReport* editor = withContent();
    const QString rpd = folder.file(QStringLiteral("Week.Rpd"));
    folder.write(QStringLiteral("Week.Rpd"), EmptyReportFile());
    folder.write(QStringLiteral("notes.txt"), QByteArray("x"));
    struct Case {
        const char* name;
        std::deque<uint8_t> answers;
        QString file;
    };
    // An empty file name stands for a cancelled dialog.
    const Case unchanged[] = {{"unsaved kept", {1}, rpd},
                              {"cancelled", {2}, QString()},
                              {"other ending", {2}, folder.file(QStringLiteral("notes.txt"))},
                              {"missing file", {2}, folder.file(QStringLiteral("gone.rpt"))}};
    for (const Case& c : unchanged) {
        answers = c.answers;
        files = {c.file};
        dialogs.clear();
        editor->imgTools_Click(10);
        expectUnchanged(editor);
        if (c.answers.front() == 2) {
            ASSERT_EQ(dialogs.size(), 1u) << c.name;
            EXPECT_EQ(dialogs[0].initDir, QStringLiteral("/old/"));
            EXPECT_EQ(dialogs[0].filter, QStringLiteral("T393;;T394;;T43"));
        }
    }
    // "Week.Rpd" is read even with its mixed case. The folder, with a trailing slash, becomes both
    // the report's folder and the stored report folder.
    answers = {2};
    files = {rpd};
    editor->imgTools_Click(10);
    EXPECT_EQ(Report::get().RptFileTitle, QStringLiteral("Week.Rpd"));
    EXPECT_EQ(Report::get().RptFolder, folder.path() + QLatin1Char('/'));
    EXPECT_EQ(ConfigManager::CfgText()[CfgT::ReportFolder], Report::get().RptFolder);
    EXPECT_EQ(editor->lblFormTitle->text(), QStringLiteral("T360 : Week.Rpd"));
    EXPECT_TRUE(Report::get().RptSaved);
}

// A name with another ending is refused and told; one without an ending takes the report's (the
// chosen type's, the save-endings table of the main window's tests).
TEST_F(ReportFilesTest, SaveNeedsAReportEndingAndTellsWhyNot) {
    // Save uses the stored title without a dialog only when that title is long enough. "a.rp"
    // opens the dialog, which refuses the ".txt" name, shows T395 and writes no file; a name with
    // no ending takes ".rpd".
    frmReport* editor = withContent();
    Report::get().RptFileTitle = QStringLiteral("a.rp"); // four characters: the dialog asks
    files = {folder.file(QStringLiteral("plain.txt"))};
    editor->imgTools_Click(12);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].kind, CommonDialog::Kind::Save);
    EXPECT_EQ(Report::get().RptFileTitle, QStringLiteral("a.rp")) << "nothing saved";
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().text, QStringLiteral("T395"));
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("plain.txt"))));
    files = {folder.file(QStringLiteral("plain"))};
    editor->imgTools_Click(12);
    EXPECT_EQ(Report::get().RptFileTitle, QStringLiteral("plain.rpd"))
        << "the ending of the type listed first";
    EXPECT_TRUE(QFileInfo::exists(folder.file(QStringLiteral("plain.rpd"))));
    dialogs.clear();

    // A title of five characters is saved without the dialog, and the window title shows it.
    Report::get().RptFileTitle = QStringLiteral("b.rpd"); // five characters: no dialog
    asked.clear();
    editor->imgTools_Click(12);
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(Report::get().RptFileTitle, QStringLiteral("b.rpd"));
    EXPECT_EQ(editor->lblFormTitle->text(), QStringLiteral("T360 : b.rpd"));

    // Save as always opens the dialog. Its upper-case ".RPT" name is accepted, and an empty result
    // changes nothing.
    files = {folder.file(QStringLiteral("c.RPT"))};
    editor->imgTools_Click(13); // save as always asks
    EXPECT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(Report::get().RptFileTitle, QStringLiteral("c.RPT"));
    EXPECT_EQ(Report::get().RptFolder, folder.path() + QLatin1Char('/'));
    files = {QString()};
    editor->imgTools_Click(13);
    EXPECT_EQ(Report::get().RptFileTitle, QStringLiteral("c.RPT")) << "a cancelled dialog changes nothing";
}

// A save as that fails keeps the report's name, its folder and the report folder: the report is
// still named after the file it came from, which the next save writes.
TEST_F(ReportFilesTest, AFailedSaveAsKeepsTheReportsName) {
    // The chosen name points into a folder that does not exist, so the write fails, the failure is
    // reported, and the name, the folders and the unsaved state stay as withContent left them.
    frmReport* editor = withContent();
    files = {folder.file(QStringLiteral("missing/new.rpd"))}; // a folder that does not exist
    editor->imgTools_Click(13);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_FALSE(asked.empty()) << "the failure is told";
    expectUnchanged(editor);
}

// A report saved and closed leaves nothing of itself to the next editor: the next report is
// untitled, so a save asks for its name and never writes over the closed report, the template
// included.
TEST_F(ReportFilesTest, AClosedReportIsNotWhereTheNextReportIsSaved) {
    // A copy of the template sits in the scratch folder. Its bytes and those of the saved
    // "two.rpd" are kept so the loop can prove neither file is written again.
    folder.copyData(QStringLiteral("r0001"));
    frmReport* editor = open();
    editor->imgTools_Click(0);
    editor->imgTools_Click(3);
    files = {folder.file(QStringLiteral("two.rpd"))};
    editor->imgTools_Click(13);
    const QByteArray two = folder.read(QStringLiteral("two.rpd"));
    ASSERT_FALSE(two.isEmpty());
    const QByteArray layout = folder.read(QStringLiteral("r0001"));
    // The save as marked the report saved, so this close asks nothing.
    editor->imgClose_Click();
    ASSERT_FALSE(Forms::find<frmReport>());

    // -1 means a fresh page with no icon clicked; 9 loads the template first. Both must leave an
    // untitled report whose save opens the dialog.
    for (int icon : {-1, 9}) { // a fresh page, the template
        SCOPED_TRACE(icon);
        editor = open();
        if (icon >= 0) editor->imgTools_Click(static_cast<int16_t>(icon));
        EXPECT_EQ(editor->lblFormTitle->text(), QStringLiteral("T360"));
        editor->imgTools_Click(0);
        dialogs.clear();
        files = {QString()}; // the user cancels the name
        editor->imgTools_Click(12);
        EXPECT_EQ(dialogs.size(), 1u) << "an untitled report asks for its name";
        EXPECT_EQ(folder.read(QStringLiteral("two.rpd")), two);
        EXPECT_EQ(folder.read(QStringLiteral("r0001")), layout);
        // Marks the report saved, so the close asks nothing and the next round starts from a
        // closed editor.
        Report::get().RptSaved = true;
        editor->imgClose_Click();
        ASSERT_FALSE(Forms::find<frmReport>());
    }
}

// Opening a file that is no report (random bytes named .rpd) says so and leaves the report, its
// name and its page set-up as they were.
TEST_F(ReportFilesTest, ADamagedReportIsToldAndChangesNothing) {
    // The noise file must fail to read and leave everything alone, down to the margin, the grid
    // and the page counter at "2/2".
    frmReport* editor = withContent();
    Report::get().RptMarginLeft = 1.5f;
    Report::get().RptPageGrid = 120;
    QByteArray noise;
    uint32_t seed = 12345;
    // A fixed linear congruential sequence. Each step keeps the top byte of the new seed, which
    // gives the same 4096 bytes on every run.
    for (int k = 0; k < 4096; ++k) {
        seed = seed * 1103515245u + 12345u;
        noise += static_cast<char>(seed >> 24);
    }
    folder.write(QStringLiteral("noise.rpd"), noise);
    answers = {2};
    files = {folder.file(QStringLiteral("noise.rpd"))};
    asked.clear();
    editor->imgTools_Click(10);
    expectUnchanged(editor);
    EXPECT_FLOAT_EQ(Report::get().RptMarginLeft, 1.5f);
    EXPECT_EQ(Report::get().RptPageGrid, 120);
    EXPECT_EQ(editor->lblPages->text(), QStringLiteral("2/2"));
    ASSERT_EQ(asked.size(), 2u); // the unsaved report's question, then the damage
    // The damage message starts with T398 and a CRLF. The test prints the full text when this
    // check fails.
    EXPECT_TRUE(asked[1].text.startsWith(QStringLiteral("T398\r\n"))) << asked[1].text.toStdString();
}

} // namespace

namespace {
// The height in pixels of the dark ink (darker than mid-grey) within `band` of a picture, 0 for none.
int InkHeight(const QImage& picture, const QRect& band) {
    // top and bottom are the first and last rows holding ink, with -1 meaning none yet.
    int top = -1, bottom = -1;
    for (int y = band.top(); y <= band.bottom(); ++y)
        for (int x = band.left(); x <= band.right(); ++x)
            if (qGray(picture.pixel(x, y)) < 100) {
                if (top < 0) top = y;
                bottom = y;
                break;
            }
    return top < 0 ? 0 : bottom - top + 1;
}
} // namespace

// A data grid with its header row shows the column numbers whole, as paper prints them, and its
// values whole in their rows, at each desktop font and at the grid's own font sizes.
TEST_F(ReportEditorTest, AGridShowsItsHeaderAndCellsWhole) {
    // Each desktop font size in CaptionFit::Sizes opens its own editor under a scoped font, and
    // each grid font size is tried inside it. Values 10r + c, such as 11 to 33, fill a 3 by 3 grid
    // with header row and row numbers.
    for (const double points : CaptionFit::Sizes) {
        const CaptionFit::FontScope font(points);
        frmReport* editor = open();
        editor->imgTools_Click(4);
        RptObject& grid = Report::get().RptObjs[1][KindGrid];
        grid.SrcTab = 0;
        grid.RowFrom = 1, grid.RowTo = 3, grid.ColFrom = 1, grid.ColTo = 3;
        grid.Flags |= FlagGridHeaders | FlagCountFromOne;
        grid.Width = 3000;
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 3; ++c) Report::get().RptGridData[1][0][r][c] = 10.0f * r + c;
        for (const int16_t size : {11, 9, 14}) {
            SCOPED_TRACE(
                QStringLiteral("%1 points at a desktop font of %2").arg(size).arg(points).toStdString());
            grid.FontSize = size;
            editor->UpdateObject(KindGrid, 0);
            FlexGrid* shown = editor->MSHGridRpt[0];
            // Lets the grid lay itself out before it is grabbed, so the picture shows the updated
            // font size.
            QApplication::processEvents();
            const QImage picture = shown->grab().toImage();
            const QFontMetrics metrics(shown->FontFixed());
            // The ink height of all ten digits in the grid's font. The header and the value row
            // must each show at least that much, less one pixel of rounding.
            const int digits = metrics.tightBoundingRect(QStringLiteral("0123456789")).height();
            // The header row (above the first row of values), right of the row numbers' column, inside
            // the grid's border.
            const int edge = shown->frameWidth();
            // Row heights and the row-number column width are in twips, so they are converted to
            // pixels to place the bands within the grabbed picture.
            const int headerHeight = Twips::toPx(shown->RowHeight(0));
            const int rowHeight = Twips::toPx(shown->RowHeight(1));
            const int left = edge + Twips::toPx(shown->ColWidth(0));
            const int width = picture.width() - edge - left;
            // The picture must hold both bands inside its border, or the band checks below would
            // read outside it.
            ASSERT_GT(picture.height(), 2 * edge + headerHeight + rowHeight);
            EXPECT_GE(InkHeight(picture, QRect(left, edge, width, headerHeight)), digits - 1)
                << "the column numbers whole";
            EXPECT_GE(InkHeight(picture, QRect(left, edge + headerHeight, width, rowHeight)), digits - 1)
                << "the values whole";
        }
        // Each desktop font gets a new editor, opened under that font's scope.
        delete editor;
    }
}
