// The editor driven with the mouse as a user drives it: moving and resizing objects of each kind,
// the pop-up menus and their entries, the grid's double click, copy and paste.
#include "core/LanguageManager.h"
#include "core/TextNumbers.h"
#include "data/Workspace.h"
#include "platform/ChartView.h"
#include "platform/Clipboard.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "platform/Label.h"
#include "platform/PopupMenu.h"
#include "platform/Twips.h"
#include "report_fixture.h"
#include "reports/PageSetupPanel.h"
#include "reports/Report.h"
#include "reports/frmReport.h"
#include "tools/frmTools.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTemporaryDir>
#include <functional>

using namespace ReportShared;

namespace {

// Drives the editor through its controls; each menu the editor pops up is recorded in popped, and
// SetUp opens the editor of the current workspace and report.
class ReportMouseTest : public ReportTest::ReportFixture {
protected:
    void SetUp() override {
        ReportFixture::SetUp();
        // The fixture's main window is dropped and a new one is built after PopupMenu::SetHandler,
        // so the window in use is created with the recording handler already in place.
        main.reset();
        MDIMain::Services s = MDIMain::DefaultServices();
        PopupMenu::SetHandler([this](QMenu* menu) { popped.push_back(menu); });
        main = std::make_unique<MDIMain>(s);
        main->show();
        // The main window puts in its own message window: the test answers again.
        General::SetMessagePresenter([this](const General::MessageRequest& r) {
            asked.push_back(r);
            // Every question gets answer 1, the close button in the fixture's numbering; asked
            // keeps each request for the checks.
            return uint8_t{1};
        });
        editor = open();
    }
    static void send(QWidget* w, QEvent::Type type, QPoint px, Qt::MouseButton button,
                     Qt::MouseButtons held) {
        ReportTest::SendMouse(w, type, px, button, held);
    }
    // Hover at `from`, press the left button, move by `by`, release: all in pixels of the control.
    static void drag(QWidget* w, QPoint from, QPoint by) { ReportTest::Drag(w, from, {by}); }
    // A click with any button: press and release at the same point, by default 2,2 pixels from the
    // control's top-left corner.
    static void press(QWidget* w, Qt::MouseButton button, QPoint at = QPoint(2, 2)) {
        send(w, QEvent::MouseButtonPress, at, button, button);
        send(w, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
    }
    // A reference to the slot on the editor's current page, so the checks see what the editor
    // writes into it.
    RptObject& rec(int16_t kind, int16_t index) {
        return Report::get().RptObjs[editor->RptCurPage][kind + index];
    }

    frmReport* editor = nullptr;
    std::vector<QMenu*> popped;
};

// Icons 0, 3, 4, 5, 6 and 7 create a text, box, grid, graph, block and image at index 0; each
// object is then moved and resized by dragging its control.
TEST_F(ReportMouseTest, DragMovesAndResizesEveryKindAndMarksTheReportUnsaved) {
    struct Case {
        int icon;
        int16_t kind;
    };
    const Case cases[] = {{0, KindText},  {3, KindBox},  {4, KindGrid},
                          {5, KindGraph}, {6, KindInfo}, {7, KindImage}};
    for (const Case& c : cases) {
        editor->imgTools_Click(static_cast<int16_t>(c.icon));
        QWidget* control = editor->ObjectControl(c.kind, 0);
        ASSERT_TRUE(control->isVisible()) << c.kind;
        // Set to saved before the drag, so the check below shows that the drag itself cleared it.
        Report::get().RptSaved = true;
        // Move: grabbed in the middle, dragged 20 pixels right and down; the place snaps to the grid.
        const QPoint mid(control->width() / 2, control->height() / 2);
        const int16_t left = rec(c.kind, 0).Left;
        drag(control, mid, QPoint(20, 20));
        EXPECT_EQ(editor->RptSelKind, c.kind);
        EXPECT_GT(rec(c.kind, 0).Left, left) << c.kind;
        // The record takes the snapped place itself, which the control shows rounded to pixels.
        EXPECT_EQ(rec(c.kind, 0).Left % Report::get().RptPageGrid, 0) << c.kind;
        // The control's x is the record's snapped Left converted from twips to pixels, so record
        // and control agree.
        EXPECT_EQ(control->x(), Twips::toPx(rec(c.kind, 0).Left)) << c.kind;
        EXPECT_FALSE(Report::get().RptSaved) << c.kind;
        // Resize by the corner: the record takes the snapped size at the release.
        const QSize before = control->size();
        // Grabbed 2 pixels inside the bottom-right corner, where a drag resizes instead of moving,
        // then dragged 30 pixels each way.
        drag(control, QPoint(control->width() - 2, control->height() - 2), QPoint(30, 30));
        EXPECT_GT(control->width(), before.width()) << c.kind;
        EXPECT_GT(control->height(), before.height()) << c.kind;
        EXPECT_EQ(rec(c.kind, 0).Width % Report::get().RptPageGrid, 0) << c.kind;
        EXPECT_EQ(rec(c.kind, 0).Height % Report::get().RptPageGrid, 0) << c.kind;
        EXPECT_EQ(control->width(), Twips::toPx(rec(c.kind, 0).Width)) << c.kind;
        EXPECT_EQ(control->height(), Twips::toPx(rec(c.kind, 0).Height)) << c.kind;
        // A graph's chart follows the size of its holder control.
        if (c.kind == KindGraph) {
            EXPECT_EQ(editor->TChartRpt[0]->size(), control->size());
        }
    }
}

// Icon 1 makes a horizontal line; a diagonal drag on its right end changes only its width, and the
// thickness stays.
TEST_F(ReportMouseTest, LinesChangeOnlyTheirLength) {
    editor->imgTools_Click(1);
    Label* line = editor->lblLineXRpt[0];
    const int thickness = line->height();
    const int width = line->width();
    drag(line, QPoint(line->width() - 2, 0), QPoint(40, 40));
    EXPECT_GT(line->width(), width);
    EXPECT_EQ(line->height(), thickness);
}

TEST_F(ReportMouseTest, PressesByButtonAndTheMenusTheyOpen) {
    editor->imgTools_Click(0); // text
    editor->imgTools_Click(3); // box
    editor->imgTools_Click(7); // image
    RptObject& text = rec(KindText, 0);
    // GrabX is set to 7 so later checks show that presses leave the grab point alone.
    text.GrabX = 7;
    // The middle button only selects.
    editor->RptSelKind = KindBox;
    press(editor->lblTextRpt[0], Qt::MiddleButton, QPoint(10, 10));
    EXPECT_EQ(editor->RptSelKind, KindText);
    EXPECT_EQ(text.GrabX, 7);
    EXPECT_TRUE(popped.empty());
    // The right button selects, keeps the grab point and opens the object menu.
    struct Case {
        QWidget* control;
        int16_t kind;
        const char* caption;
        bool enabled;
    };
    // The paste-data entry's caption depends on the kind: text 391 for a text, 387 for a box
    // (disabled), 392 for an image.
    const Case cases[] = {{editor->lblTextRpt[0], KindText, "T391", true},
                          {editor->lblBoxRpt[0], KindBox, "T387", false},
                          {editor->imgRpt[0], KindImage, "T392", true}};
    for (const Case& c : cases) {
        popped.clear();
        // FlagKeep is set just before the press; the menu's keep entry must then show as checked.
        rec(c.kind, 0).Flags |= FlagKeep;
        press(c.control, Qt::RightButton, QPoint(10, 10));
        EXPECT_EQ(editor->RptSelKind, c.kind);
        ASSERT_EQ(popped.size(), 1u);
        EXPECT_EQ(popped[0], Forms::get<frmReport>(Workspace::get(), Report::get())->mnuReportPopUp);
        EXPECT_EQ(Forms::get<frmReport>(Workspace::get(), Report::get())->mnuReportPopUpPasteData->text(),
                  QString::fromLatin1(c.caption));
        EXPECT_EQ(
            Forms::get<frmReport>(Workspace::get(), Report::get())->mnuReportPopUpPasteData->isEnabled(),
            c.enabled);
        EXPECT_TRUE(
            Forms::get<frmReport>(Workspace::get(), Report::get())->mnuReportPopUpInNext->isChecked());
    }
    EXPECT_EQ(text.GrabX, 7);
    // The free page: its own menu, and the selection stays.
    popped.clear();
    // Pressed near the page's bottom-left corner, away from the objects created at 15,15, so the
    // page itself takes the press.
    press(editor->picPage, Qt::RightButton, QPoint(1, editor->picPage->height() - 2));
    ASSERT_EQ(popped.size(), 1u);
    EXPECT_EQ(popped[0], Forms::get<frmReport>(Workspace::get(), Report::get())->mnuReportPopUpOnPage);
    // The image, selected last, stays selected.
    EXPECT_EQ(editor->RptSelKind, KindImage);
}

// A right press on graph 0's chart selects the graph and opens the object menu, as a press on any
// other object does.
TEST_F(ReportMouseTest, ChartPressesGoToTheGraphObject) {
    editor->imgTools_Click(5);
    editor->RptSelKind = KindText;
    press(editor->TChartRpt[0], Qt::RightButton, QPoint(5, 5));
    EXPECT_EQ(editor->RptSelKind, KindGraph);
    ASSERT_EQ(popped.size(), 1u);
    EXPECT_EQ(popped[0], Forms::get<frmReport>(Workspace::get(), Report::get())->mnuReportPopUp);
}

// Double-clicking the cells re-flows the grid into eight columns with as few rows as hold the
// readings: 13 readings need 2 rows. Reading k goes to row (k − 1) mod 2 + 1, column (k − 1) / 2 +
// 1, so reading 5 lands in row 1, column 3 and reading 13 in row 1, column 7.
TEST_F(ReportMouseTest, DoubleClickReflowsTheGridIntoEightColumns) {
    editor->imgTools_Click(4);
    RptObject& g = rec(KindGrid, 0);
    g.Flags |= FlagGridHeaders;
    g.RowFrom = 1;
    g.RowTo = 13;
    g.ColFrom = 1;
    g.ColTo = 1;
    g.SrcTab = 0;
    for (int r = 1; r <= 13; ++r) Report::get().RptGridData[1][0][r][1] = static_cast<float>(r);
    Report::get().RptGridData[1][0][5][1] = NoValueCell;
    editor->UpdateObject(KindGrid, 0);
    FlexGrid* grid = editor->MSHGridRpt[0];
    ASSERT_EQ(grid->TextMatrix(13, 1).trimmed(), QStringLiteral("13"));
    QWidget* cells = grid->viewport();
    // Press, release, then double click: the order in which the windowing system delivers a double
    // click.
    send(cells, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    send(cells, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
    send(cells, QEvent::MouseButtonDblClick, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(g.RowTo, 2);
    EXPECT_EQ(g.ColTo, 8);
    EXPECT_EQ(Report::get().RptGridData[1][0][2][1], 2.0f);
    EXPECT_EQ(Report::get().RptGridData[1][0][1][3], NoValueCell); // the fifth reading, read back from "----"
    EXPECT_EQ(Report::get().RptGridData[1][0][1][7], 13.0f);
    EXPECT_EQ(Report::get().RptGridData[1][0][2][7], 0.0f);
    // No reading is dropped, so no question is asked.
    EXPECT_TRUE(asked.empty());

    EXPECT_FALSE(Report::get().RptSaved) << "a re-flow is a change";
}

// Every change to what the file holds marks the report changed; looking never does: turning pages,
// the group colours, hovering and selecting leave a saved report saved, and it then closes without
// a question.
TEST_F(ReportMouseTest, ChangesMarkTheReportAndLookingDoesNot) {
    // A text, a grid and a second page are made and page 1 is shown; the clipboard holds text for
    // the paste step.
    editor->imgTools_Click(0);
    editor->imgTools_Click(4);
    editor->xcmdPageAdd_Click();
    editor->xcmdPageFirst_Click();
    Clipboard::SetText(QStringLiteral("pasted"));
    frmTools* tools = Forms::get<frmTools>(Workspace::get(), Report::get());
    const auto select = [this](int16_t kind, int16_t index) {
        editor->RptSelKind = kind;
        editor->RptSelIndex = index;
    };
    struct Step {
        const char* name;
        std::function<void()> act;
        bool changes;
    };
    // Typing 1,50 after 1,5 leaves the margin's value the same, so that step is not a change.
    const Step steps[] = {
        {"next page", [&] { editor->xcmdPageNext_Click(); }, false},
        {"first page", [&] { editor->xcmdPageFirst_Click(); }, false},
        {"last page and back",
         [&] {
             editor->xcmdPageLast_Click();
             editor->xcmdPagePrev_Click();
         },
         false},
        {"group colours on and off",
         [&] {
             editor->achkGroupColor->click();
             editor->achkGroupColor->click();
         },
         false},
        {"hover, left and right press",
         [&] {
             send(editor->lblTextRpt[0], QEvent::MouseMove, QPoint(3, 3), Qt::NoButton, Qt::NoButton);
             press(editor->lblTextRpt[0], Qt::LeftButton);
             press(editor->MSHGridRpt[0]->viewport(), Qt::RightButton);
         },
         false},
        {"copy an object",
         [&] {
             select(KindText, 0);
             editor->mnuReportPopUpCopy_Click();
         },
         false},
        {"paste text",
         [&] {
             select(KindText, 0);
             editor->mnuReportPopUpPasteData_Click();
         },
         true},
        {"keep mark", [&] { editor->mnuReportPopUpInNext_Click(); }, true},
        {"duplicate",
         [&] {
             select(KindText, 0);
             editor->mnuReportPopUpDup_Click();
         },
         true},
        {"paste the copied object", [&] { editor->mnuReportPopUpOnPagePaste_Click(); }, true},
        {"delete",
         [&] {
             select(KindText, 0);
             editor->mnuReportPopUpDel_Click();
         },
         true},
        {"new text", [&] { editor->imgTools_Click(0); }, true},
        {"add a page", [&] { editor->xcmdPageAdd_Click(); }, true},
        {"delete a page",
         [&] {
             // Deleting a page asks first; answer 2, the extra button, lets it go ahead.
             General::SetMessagePresenter([](const General::MessageRequest&) { return uint8_t{2}; });
             editor->xcmdPageDel_Click();
         },
         true},
        {"a margin typed", [&] { tools->pageSetup->txtMargin[0]->setText(QStringLiteral("1,5")); }, true},
        {"the same margin again", [&] { tools->pageSetup->txtMargin[0]->setText(QStringLiteral("1,50")); },
         false},
        {"page format", [&] { tools->pageSetup->aoptPageFormat[1]->click(); }, true},
        {"snap step", [&] { tools->pageSetup->txtPageGrid->setText(QStringLiteral("50")); }, true},
    };
    // Each step starts from a saved report and must leave it unsaved exactly when it changes what
    // the file holds.
    for (const Step& s : steps) {
        Report::get().RptSaved = true;
        s.act();
        EXPECT_EQ(!Report::get().RptSaved, s.changes) << s.name;
    }
    // A saved report looked at closes without a question.
    Report::get().RptSaved = true;
    editor->xcmdPageFirst_Click();
    asked.clear();
    editor->imgClose_Click();
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(Forms::find<frmReport>());
    // The editor is gone after the close, so the pointer is cleared.
    editor = nullptr;
}

// More readings than 101 rows of eight hold (a grid of 101 x 31): the user is asked first, with the
// number that would be left out; Cancel leaves the grid, its values and the saved mark as they were.
TEST_F(ReportMouseTest, ReflowThatDropsReadingsAsksFirst) {
    // 101 rows by 31 columns hold 3131 readings; eight columns of at most 101 rows keep 808, so
    // the question names the 2323 that would be left out.
    editor->imgTools_Click(4);
    RptObject& g = rec(KindGrid, 0);
    g.Flags |= FlagGridHeaders;
    g.SrcTab = 0;
    g.RowFrom = g.ColFrom = 1;
    g.RowTo = 101;
    g.ColTo = 31;
    for (int r = 1; r <= 101; ++r)
        for (int c = 1; c <= 31; ++c) Report::get().RptGridData[1][0][r][c] = static_cast<float>(c);
    editor->UpdateObject(KindGrid, 0);
    const auto before = Report::get().RptGridData[1][0];
    LanguageManager::LangText()[Txt::ReportReflowQuestion] = QStringLiteral("T359 %1");
    QWidget* cells = editor->MSHGridRpt[0]->viewport();
    // Answer 1, the close button, cancels; answer 2, the extra button, goes on with the re-flow.
    for (uint8_t answer : {uint8_t{1}, uint8_t{2}}) {
        SCOPED_TRACE(answer);
        Report::get().RptSaved = true;
        asked.clear();
        General::SetMessagePresenter([this, answer](const General::MessageRequest& r) {
            asked.push_back(r);
            return answer;
        });
        send(cells, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
        send(cells, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
        send(cells, QEvent::MouseButtonDblClick, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].title, QStringLiteral("T508"));
        EXPECT_EQ(asked[0].text, QStringLiteral("T359 2323"));
        EXPECT_TRUE(asked[0].kind & General::MessageKind::ExtraButton);
        if (answer == 1) {
            EXPECT_EQ(g.RowTo, 101);
            EXPECT_EQ(g.ColTo, 31);
            EXPECT_TRUE(Report::get().RptGridData[1][0] == before);
            EXPECT_TRUE(Report::get().RptSaved);
        } else {
            // On going ahead the rows stay at 101 and the columns become 8; reading 808, the last
            // of source column 8 with value 8, lands in row 101, column 8.
            EXPECT_EQ(g.RowTo, 101);
            EXPECT_EQ(g.ColTo, 8);
            EXPECT_EQ(Report::get().RptGridData[1][0][101][8], 8.0f) << "the 808th reading is kept";
            EXPECT_FALSE(Report::get().RptSaved);
        }
    }
}

// Without the header row and column the first readings stand in row 0 and column 0: the re-flow
// keeps them with every other reading.
TEST_F(ReportMouseTest, DoubleClickWithoutHeadersKeepsEveryReading) {
    editor->imgTools_Click(4);
    RptObject& g = rec(KindGrid, 0);
    g.Flags &= ~FlagGridHeaders;
    g.SrcTab = 0;
    g.RowFrom = g.ColFrom = 1;
    g.RowTo = g.ColTo = 3;
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) Report::get().RptGridData[1][0][r][c] = static_cast<float>(10 * r + c);
    editor->UpdateObject(KindGrid, 0);
    // Without headers the first reading, 11, shows in cell 0,0 of the control.
    ASSERT_EQ(editor->MSHGridRpt[0]->TextMatrix(0, 0).trimmed(), QStringLiteral("11"));
    for (QEvent::Type type :
         {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick})
        send(editor->MSHGridRpt[0]->viewport(), type, QPoint(5, 5), Qt::LeftButton,
             type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton);
    // Nine readings need two rows of eight.
    EXPECT_EQ(g.RowTo, 2);
    EXPECT_EQ(g.ColTo, 8);
    // Read down each column: 11, 21, 31, 12, ... 33, then empty cells.
    const float expected[2][8] = {{11, 31, 22, 13, 33, 0, 0, 0}, {21, 12, 32, 23, 0, 0, 0, 0}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(Report::get().RptGridData[1][0][r + 1][c + 1], expected[r][c]) << r << "," << c;
    EXPECT_TRUE(asked.empty());
}

// A right press selects box 0 and the menu entries are then triggered directly. Paste puts the
// copy in slot 1, 60 twips right of the original; duplicate takes slot 2 at Left 15.
TEST_F(ReportMouseTest, MenuCommandsCopyPasteDuplicateDeleteKeep) {
    editor->imgTools_Click(3);
    RptObject& box = rec(KindBox, 0);
    press(editor->lblBoxRpt[0], Qt::RightButton);
    Forms::get<frmReport>(Workspace::get(), Report::get())->mnuReportPopUpCopy->trigger();
    Forms::get<frmReport>(Workspace::get(), Report::get())->mnuReportPopUpOnPagePaste->trigger();
    EXPECT_EQ(editor->RptSelIndex, 1);
    EXPECT_EQ(rec(KindBox, 1).Left, box.Left + 60);
    EXPECT_TRUE(editor->lblBoxRpt[1]->isVisible());
    Forms::get<frmReport>(Workspace::get(), Report::get())->mnuReportPopUpDup->trigger();
    EXPECT_EQ(editor->RptSelIndex, 2);
    EXPECT_EQ(rec(KindBox, 2).Left, 15);
    // Paste object while a text is selected still pastes the copied box.
    editor->imgTools_Click(0);
    Forms::get<frmReport>(Workspace::get(), Report::get())->mnuReportPopUpPaste->trigger();
    EXPECT_EQ(editor->RptSelKind, KindBox);
    EXPECT_EQ(editor->RptSelIndex, 3);

    Report::get().RptSaved = true;
    // Keep sets FlagKeep on the selected box and marks the report changed; delete then frees the
    // box's slot.
    Forms::get<frmReport>(Workspace::get(), Report::get())->mnuReportPopUpInNext->trigger();
    EXPECT_TRUE(rec(KindBox, 3).Flags & FlagKeep);
    EXPECT_FALSE(Report::get().RptSaved);
    Report::get().RptSaved = true;
    Forms::get<frmReport>(Workspace::get(), Report::get())->mnuReportPopUpDel->trigger();
    EXPECT_FALSE(rec(KindBox, 3).Used);
    EXPECT_FALSE(Report::get().RptSaved);
}

// Paste data puts clipboard text into the selected text, or a clipboard picture into the selected
// image; with an empty clipboard neither changes.
TEST_F(ReportMouseTest, PasteDataOnTextAndImageFromTheClipboard) {
    editor->imgTools_Click(0);
    editor->imgTools_Click(7);
    editor->RptSelKind = KindText;
    editor->RptSelIndex = 0;
    const QString before = rec(KindText, 0).Caption;
    Clipboard::Clear();
    Forms::get<frmReport>(Workspace::get(), Report::get())->mnuReportPopUpPasteData->trigger();
    EXPECT_EQ(rec(KindText, 0).Caption, before); // nothing on the clipboard: left as it was
    Clipboard::SetText(QStringLiteral("1\t2\n3\t4"));
    Forms::get<frmReport>(Workspace::get(), Report::get())->mnuReportPopUpPasteData->trigger();
    EXPECT_EQ(rec(KindText, 0).Caption, QStringLiteral("1\t2\r\n3\t4")); // the report's line break

    editor->RptSelKind = KindImage;
    const QImage kept = rec(KindImage, 0).Picture;
    Clipboard::Clear();
    Forms::get<frmReport>(Workspace::get(), Report::get())->mnuReportPopUpPasteData->trigger();
    EXPECT_EQ(rec(KindImage, 0).Picture, kept);
    QImage red(4, 3, QImage::Format_RGB32);
    red.fill(Qt::red);
    Clipboard::SetPicture(red);
    Forms::get<frmReport>(Workspace::get(), Report::get())->mnuReportPopUpPasteData->trigger();
    EXPECT_EQ(rec(KindImage, 0).Picture.size(), QSize(4, 3));

    // The save keeps the pasted picture as a file of its own beside the report.
    QTemporaryDir dir;
    QFile(dir.filePath(QStringLiteral("Pasted1.bmp"))).open(QIODevice::WriteOnly); // a name taken
    const QString file = dir.filePath(QStringLiteral("pictures.rpd"));
    // Saving writes the pasted picture beside the report as Pasted<n>.bmp with a number not yet
    // taken, here 2 because Pasted1.bmp exists. The image turns to mode 2, with the file name as
    // caption and the full path in UserText.
    ASSERT_TRUE(Report::get().RptSaveFile(file, false));
    EXPECT_EQ(rec(KindImage, 0).Mode, 2);
    EXPECT_EQ(rec(KindImage, 0).Caption, QStringLiteral("Pasted2.bmp"));
    EXPECT_EQ(QFileInfo(rec(KindImage, 0).UserText), QFileInfo(dir.filePath(QStringLiteral("Pasted2.bmp"))));
    // Every page is cleared before loading, so the red picture can only come back from the saved
    // file.
    Report::get().ClearPages(0, MaxPage);
    ASSERT_TRUE(Report::get().RptLoadFile(file, false));
    EXPECT_EQ(rec(KindImage, 0).Picture.size(), QSize(4, 3));
    EXPECT_EQ(rec(KindImage, 0).Picture.pixelColor(1, 1), QColor(Qt::red));
}

} // namespace
