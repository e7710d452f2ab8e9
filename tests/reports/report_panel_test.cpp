// The tools panel's object page beside the report editor: what it shows for each kind of object,
// the edits it writes into the selected object, its dialogs, and the page kept in step with the
// editor's pages and deletions.
#include "../data/GridStreams.h"
#include "core/ConfigManager.h"
#include "core/SettingNames.h"
#include "core/TextNumbers.h"
#include "data/GridShared.h"
#include "data/Workspace.h"
#include "datawindow/frmGrid.h"
#include "link/DevScript.h"
#include "platform/ChartView.h"
#include "platform/Colors.h"
#include "platform/Forms.h"
#include "platform/Label.h"
#include "platform/PopupMenu.h"
#include "platform/Shape.h"
#include "platform/Twips.h"
#include "report_fixture.h"
#include "reports/Report.h"
#include "reports/ReportFile.h"
#include "reports/ReportObjectPanel.h"
#include "reports/ReportPrint.h"
#include "reports/ReportTexts.h"
#include "reports/frmReport.h"
#include "tools/ToolsShared.h"
#include "tools/ToolsTexts.h"
#include "tools/frmTools.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFontDialog>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace ReportShared;

namespace {

class ReportPanelTest : public ReportTest::ReportFixture {
protected:
    // The base SetUp runs first so the report and workspace exist before the editor opens; the
    // tools panel is then fetched for the same workspace and report, so both forms act on the same
    // objects.
    void SetUp() override {
        ReportFixture::SetUp();
        editor = open();
        tools = Forms::get<frmTools>(Workspace::get(), Report::get());
    }
    // A new object of the kind of tool icon `icon` (0 text, 1 and 2 lines, 3 box, 4 grid, 5 graph,
    // 6 information block, 7 image), selected and loaded into the page.
    RptObject& create(int icon) {
        // The icon click both creates the object and selects it, so RptSelKind and RptSelIndex
        // name it afterwards and the page is already loaded with its defaults.
        editor->imgTools_Click(static_cast<int16_t>(icon));
        // The objects of a page lie in one row: the kind gives the start and the selected index
        // the offset from it.
        return Report::get().RptObjs[editor->RptCurPage][editor->RptSelKind + editor->RptSelIndex];
    }
    // The user's choice of entry `entry` (from 1) of a list.
    static void choose(QComboBox* list, int entry) {
        // setCurrentIndex alone does not emit activated, the signal a user's pick raises, so it is
        // emitted by hand to run the panel's handler. Entries count from 1, so entry 1 is index 0.
        list->setCurrentIndex(entry - 1);
        emit list->activated(entry - 1);
    }
    // Uses isHidden rather than isVisible, so a control counts as shown even while its window is
    // not on screen; a disabled control counts as not shown.
    static bool shown(QWidget* w) { return !w->isHidden() && w->isEnabled(); }
    // Answers the colour and font dialogs with `answer` (not accepted: cancelled).
    void answerDialogs(const CommonDialog::Result& answer) {
        // Every request is recorded in dialogs in order, and the same answer comes back for each
        // dialog until the handler is set again; a default Result is not accepted, which the panel
        // takes as a cancel.
        CommonDialog::SetHandler([this, answer](const CommonDialog::Request& r) {
            dialogs.push_back(r);
            return answer;
        });
    }

    // The open report editor; create and the tests read the current page and the selection from
    // it.
    frmReport* editor = nullptr;
    frmTools* tools = nullptr;
};

// For each tool icon the table gives which of twelve controls the page shows and the numbers of
// the captions expected; every object then gets the same non-default values, so each check can
// tell a loaded value from a default.
TEST_F(ReportPanelTest, EachKindShowsItsControlsCaptionsAndValues) {
    struct Case {
        int icon;
        // group, fore, back label, back circle, text, font, border, title, stacked, type list, heading,
        // item frame
        std::array<bool, 12> on;
        // Each expected caption is "T" followed by one of these numbers; a number is only compared
        // where its control is marked on.
        int foreLabel, backLabel, titleText, stackedText, typeLabel;
        QString heading;
    };
    const Case cases[] = {
        {0, {1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 1, 1}, 251, 252, 0, 0, 254, "T255"},
        {1, {0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 274, 275, 0, 0, 0, ""},
        {2, {0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 274, 275, 0, 0, 0, ""},
        {3, {0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0}, 0, 252, 0, 0, 0, ""},
        {4, {1, 1, 1, 1, 0, 1, 1, 1, 1, 0, 0, 0}, 251, 252, 279, 346, 0, ""},
        {5, {1, 1, 1, 1, 0, 1, 1, 1, 0, 0, 1, 1}, 274, 252, 281, 0, 0, "T282"},
        {6, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 251, 252, 311, 347, 261, "T262"},
        {7, {0, 0, 0, 0, 0, 0, 1, 1, 0, 1, 0, 0}, 0, 0, 312, 0, 313, ""},
    };
    // The objects accumulate on the page, one per icon, each selected in turn by create.
    for (const Case& c : cases) {
        RptObject& r = create(c.icon);
        r.Name = QStringLiteral("obj %1").arg(c.icon);
        r.Group = 3;
        r.ForeColor = 0x808080;
        r.BackColor = 0x123456;
        r.FontName = QStringLiteral("Verdana");
        r.FontSize = 5;
        // One set of flags serves every kind, and each kind reads only the bits behind its own
        // controls: the grid's title check is ticked while its stacked check is not, whereas the
        // block's stacked check is ticked.
        r.Flags = FlagBorder | FlagKeep | FlagBold | FlagGridHeaders | FlagInfoStacked;
        r.GraphFlags = 0x100 | 0x8;
        r.Caption = QStringLiteral("caption");
        r.UserText = QStringLiteral("user");
        // Mode 2 shows as list index 1 for the text alignment, the block mode and the picture
        // source alike: the lists show Mode − 1.
        r.Mode = 2;
        // 0x21 sets bits 0 and 5, so the block's checks 0 and 5 are ticked and check 1 is not.
        r.Items = 0x21;
        // Loaded again after the fields are set, because create loaded the page while the object
        // still had its defaults.
        tools->reportObject->LoadRptTool(editor->RptSelKind, editor->RptSelIndex);
        const auto& on = c.on;
        SCOPED_TRACE(c.icon);
        EXPECT_TRUE(shown(tools->reportObject->txtObjName));
        EXPECT_EQ(tools->reportObject->txtObjName->text(), r.Name);
        EXPECT_TRUE(
            Forms::get<frmReport>(Workspace::get(), Report::get())->mnuReportPopUpInNext->isChecked());
        EXPECT_EQ(shown(tools->reportObject->scmbObjGroup), on[0]);
        EXPECT_EQ(shown(tools->reportObject->shpGroup), on[0]);
        EXPECT_EQ(shown(tools->reportObject->scmbObjForeColor), on[1]);
        EXPECT_EQ(shown(tools->reportObject->scmbObjBackColor), on[2]);
        EXPECT_EQ(shown(tools->reportObject->shpBackColor), on[3]);
        EXPECT_EQ(shown(tools->reportObject->txtString), on[4]);
        EXPECT_EQ(shown(tools->reportObject->scmbFont), on[5]);
        EXPECT_EQ(shown(tools->reportObject->scmbFontSize), on[5]);
        EXPECT_EQ(shown(tools->reportObject->achkBorder), on[6]);
        EXPECT_EQ(shown(tools->reportObject->achkInfoTitle), on[7]);
        EXPECT_EQ(shown(tools->reportObject->achkInfoStacked), on[8]);
        EXPECT_EQ(shown(tools->reportObject->scmbInfoType), on[9]);
        // Label 5 also serves the picture, naming the chosen source, so the image shows it
        // although its heading column is off.
        EXPECT_EQ(shown(tools->reportObject->lblObjectProp[5]), on[10] || c.icon == 7);
        EXPECT_EQ(shown(tools->reportObject->picInfoData), on[11]);
        if (on[1]) {
            EXPECT_EQ(tools->reportObject->lblObjectProp[2]->text(), QStringLiteral("T%1").arg(c.foreLabel));
        }
        if (on[2]) {
            EXPECT_EQ(tools->reportObject->lblObjectProp[3]->text(), QStringLiteral("T%1").arg(c.backLabel));
        }
        if (on[7]) {
            EXPECT_EQ(tools->reportObject->achkInfoTitle->text(), QStringLiteral("T%1").arg(c.titleText));
        }
        if (on[8]) {
            EXPECT_EQ(tools->reportObject->achkInfoStacked->text(), QStringLiteral("T%1").arg(c.stackedText));
        }
        if (on[9]) {
            EXPECT_EQ(tools->reportObject->lblObjectProp[4]->text(), QStringLiteral("T%1").arg(c.typeLabel));
        }
        if (on[10]) {
            EXPECT_EQ(tools->reportObject->lblObjectProp[5]->text(), c.heading);
        }
        if (on[6]) {
            EXPECT_TRUE(tools->reportObject->achkBorder->isChecked());
        }
        if (on[0]) {
            // The group list index equals Group, so Group 3 selects index 3 and the shape takes
            // that group's colour.
            EXPECT_EQ(tools->reportObject->scmbObjGroup->currentIndex(), 3);
            EXPECT_EQ(tools->reportObject->shpGroup->fillColor(), Colors::FromBgr(GroupColor(3)));
        }
        if (on[1]) {
            // 0x808080 is the third entry of the colour list, index 2.
            EXPECT_EQ(tools->reportObject->scmbObjForeColor->currentIndex(), 2) << "grey";
            EXPECT_EQ(tools->reportObject->shpForeColor->fillColor(), Colors::FromBgr(0x808080));
        }
        if (on[5]) {
            EXPECT_EQ(tools->reportObject->scmbFont->currentText(), QStringLiteral("Verdana"));
            EXPECT_EQ(tools->reportObject->scmbFontSize->currentText(), QStringLiteral("5"));
        }
        switch (c.icon) {
        case 0:
            EXPECT_EQ(tools->reportObject->txtString->toPlainText(), QStringLiteral("caption"));
            EXPECT_EQ(tools->reportObject->scmbInfoType->currentIndex(), 1) << "right-aligned";
            EXPECT_TRUE(tools->reportObject->achkInfoData[0]->isChecked()) << "bold";
            EXPECT_FALSE(tools->reportObject->achkInfoData[1]->isChecked());
            EXPECT_EQ(tools->reportObject->achkInfoData[3]->text(), QStringLiteral("T259"));
            EXPECT_TRUE(tools->reportObject->achkInfoData[4]->isHidden());
            // A text's background list has five entries; 0x123456 matches none of the listed
            // colours, so the last entry, index 4, is selected.
            EXPECT_EQ(tools->reportObject->scmbObjBackColor->count(), 5);
            EXPECT_EQ(tools->reportObject->scmbObjBackColor->currentIndex(), 4) << "another colour";
            break;
        case 1:
        case 2:
            // For a line the background list holds thicknesses starting at "1", so FontSize 5
            // selects index 4: the thickness is index + 1.
            EXPECT_EQ(tools->reportObject->scmbObjBackColor->currentIndex(), 4) << "thickness 5";
            EXPECT_EQ(tools->reportObject->scmbObjBackColor->itemText(0), QStringLiteral("1"));
            break;
        case 4:
            EXPECT_TRUE(tools->reportObject->achkInfoTitle->isChecked());
            EXPECT_FALSE(tools->reportObject->achkInfoStacked->isChecked());
            // The grid's background list has one entry fewer than a text's.
            EXPECT_EQ(tools->reportObject->scmbObjBackColor->count(), 4);
            break;
        case 5:
            EXPECT_TRUE(tools->reportObject->achkInfoData[0]->isChecked());
            EXPECT_FALSE(tools->reportObject->achkInfoData[1]->isChecked());
            EXPECT_EQ(tools->reportObject->achkInfoData[5]->text(), QStringLiteral("T288"));
            EXPECT_TRUE(tools->reportObject->achkInfoTitle->isChecked()) << "outline";
            break;
        case 6:
            EXPECT_EQ(tools->reportObject->txtString->toPlainText(), QStringLiteral("user"));
            // The block offers nine modes, and mode 2 is index 1.
            EXPECT_EQ(tools->reportObject->scmbInfoType->count(), 9);
            EXPECT_EQ(tools->reportObject->scmbInfoType->currentIndex(), 1);
            EXPECT_EQ(tools->reportObject->achkInfoData[0]->text(), QStringLiteral("T316"));
            EXPECT_TRUE(tools->reportObject->achkInfoData[0]->isChecked());
            EXPECT_TRUE(tools->reportObject->achkInfoData[5]->isChecked());
            EXPECT_FALSE(tools->reportObject->achkInfoData[1]->isChecked());
            EXPECT_TRUE(tools->reportObject->achkInfoStacked->isChecked());
            // The page-offset box only appears in mode 1, as the next test shows.
            EXPECT_TRUE(tools->reportObject->txtInitPage->isHidden());
            break;
        case 7:
            EXPECT_TRUE(tools->reportObject->achkInfoTitle->isChecked()) << "stretched";
            EXPECT_EQ(tools->reportObject->scmbInfoType->currentIndex(), 1);
            // The picture's line is a prefix text, a colon and the caption, drawn inside a box
            // frame.
            EXPECT_EQ(tools->reportObject->lblObjectProp[5]->text(), QStringLiteral(" T0: caption"));
            EXPECT_EQ(tools->reportObject->lblObjectProp[5]->frameShape(), QFrame::Box);
            break;
        default:
            break;
        }
    }
}

// Creating or reloading an object leaves the tools panel on the group and tab the user chose:
// group 3 stays in front after a grid is created, and after the user switches to group 1 a reload
// keeps group 1's first page in front.
TEST_F(ReportPanelTest, TheStatisticsTabStaysInFront) {
    tools->imgTools_Click(3);
    // The remembered tab of group 3 is set to 0 before loading, so the page expected in front is
    // PageFor(3, 0).
    ToolsShared::ToolGroupTab()[3] = 0;
    tools->LoadTabContainer(3, 0);
    create(4);
    EXPECT_EQ(ToolsShared::ToolGroup(), 3);
    EXPECT_EQ(tools->currentPage(), *ToolsShared::PageFor(3, 0));
    tools->imgTools_Click(2);
    tools->reportObject->LoadRptTool(editor->RptSelKind, editor->RptSelIndex);
    EXPECT_EQ(ToolsShared::ToolGroup(), 1);
    EXPECT_EQ(tools->currentPage(), *ToolsShared::PageFor(1, 0));
}

TEST_F(ReportPanelTest, TransparentBackgroundAndPageNumberBlock) {
    RptObject& text = create(0);
    // BackColor −1 means no fill: the list shows entry 0 with its own caption, and the colour
    // shape is white.
    text.BackColor = -1;
    tools->reportObject->LoadRptTool(editor->RptSelKind, editor->RptSelIndex);
    EXPECT_EQ(tools->reportObject->scmbObjBackColor->currentIndex(), 0);
    EXPECT_EQ(tools->reportObject->scmbObjBackColor->currentText(), QStringLiteral("T268"));
    EXPECT_EQ(tools->reportObject->shpBackColor->fillColor(), QColor(Qt::white));

    RptObject& block = create(6);
    // Mode 1 is the page-number block: checks 0 to 4 stay, and the offset box takes the place of
    // check 5.
    block.Mode = 1;
    block.Items = 0x0A; // checks 1 and 3
    block.RowFrom = 12;
    tools->reportObject->LoadRptTool(editor->RptSelKind, editor->RptSelIndex);
    for (int k = 0; k < 5; ++k) EXPECT_TRUE(shown(tools->reportObject->achkInfoData[k])) << k;
    EXPECT_TRUE(tools->reportObject->achkInfoData[5]->isHidden());
    EXPECT_TRUE(shown(tools->reportObject->txtInitPage));
    EXPECT_EQ(tools->reportObject->txtInitPage->pos(), tools->reportObject->achkInfoData[5]->pos())
        << "in the place of check 5";
    EXPECT_EQ(tools->reportObject->txtInitPage->text(), QStringLiteral("12"));
    EXPECT_EQ(tools->reportObject->achkInfoData[0]->text(), QStringLiteral("1,2..."));
    EXPECT_TRUE(tools->reportObject->achkInfoData[1]->isChecked());
    EXPECT_TRUE(tools->reportObject->achkInfoData[3]->isChecked());
    EXPECT_FALSE(tools->reportObject->achkInfoData[4]->isChecked()) << "the ticks come from Items";

    // Unticking check 4 disables the box and keeps the offset; ticking it enables it again.
    tools->reportObject->achkInfoData[4]->click();
    // The first click ticks check 4, since bit 4 of Items was clear, and the tick enables the
    // offset box.
    EXPECT_TRUE(tools->reportObject->achkInfoData[4]->isChecked());
    EXPECT_TRUE(tools->reportObject->txtInitPage->isEnabled());
    tools->reportObject->achkInfoData[4]->click();
    EXPECT_FALSE(tools->reportObject->txtInitPage->isEnabled());
    // Disabling the box leaves RowFrom at 12, so ticking again brings back the same offset.
    EXPECT_EQ(block.RowFrom, 12);
}

TEST_F(ReportPanelTest, AModeOfNoEntryKeepsTheChecksAsTheyWere) {
    RptObject& block = create(6);
    block.Mode = 2;
    tools->reportObject->LoadRptTool(editor->RptSelKind, editor->RptSelIndex);
    block.Mode = 12; // from a damaged file
    tools->reportObject->LoadRptTool(editor->RptSelKind, editor->RptSelIndex);
    // Mode 12 lies beyond the nine entries, so no entry is selected (index −1), and the checks
    // stay as the earlier load of mode 2 left them: all six shown, captioned T316 to T321.
    EXPECT_EQ(tools->reportObject->scmbInfoType->currentIndex(), -1);
    for (int k = 0; k < 6; ++k) {
        EXPECT_TRUE(shown(tools->reportObject->achkInfoData[k])) << k;
        EXPECT_EQ(tools->reportObject->achkInfoData[k]->text(), QStringLiteral("T%1").arg(316 + k));
    }
}

TEST_F(ReportPanelTest, HistoryModeWithAndWithoutAFile) {
    RptObject& block = create(6);
    // No file in the data window: no item to offer (not even those of a file closed since), no
    // file named.
    Workspace::get().HistoryPairs[0] = {QStringLiteral("Range"), QStringLiteral("20 mV")};
    // Entry 9 is the history mode; Mode follows the list at once. The pair filled beforehand must
    // not show while no grid is open.
    choose(tools->reportObject->scmbInfoType, 9);
    EXPECT_EQ(block.Mode, 9);
    for (QCheckBox* box : tools->reportObject->achkInfoData) EXPECT_TRUE(box->isHidden());
    EXPECT_TRUE(Report::get().RptHistoryFile.isEmpty());

    // A file shown: the history of its first cell, whatever cell is current.
    using namespace GridStreams;
    // Sets up one grid slot with a parameter name and a short stream of values, names its file
    // LINE3, makes it the one open and current grid, and opens its data window.
    SetUnit(0, 1, 1, 0);
    DevTables::Get().ParamName0[0] = QStringLiteral("Start");
    Fill(0, {RS(), M0(3), V(10), V(20), RS(), V(30)});
    Workspace::get().slot(0).FileInfo.Name = QStringLiteral("LINE3");
    Workspace::get().OpenGridCount = 1;
    Workspace::get().CurGridSlot = 0;
    Forms::get<frmGrid>(Workspace::get());
    // The current cell is moved away from the first cell, so the test can show that the history
    // comes from the first cell and that the selection is left where it was.
    Workspace::get().CurRow = 2;
    Workspace::get().CurCol = 2;
    // Choosing another mode and then 9 again makes the panel read the history anew now that a file
    // is open.
    choose(tools->reportObject->scmbInfoType, 2);
    choose(tools->reportObject->scmbInfoType, 9);
    EXPECT_EQ(Workspace::get().CurRow, 2);
    EXPECT_EQ(Workspace::get().CurCol, 2);
    EXPECT_EQ(Report::get().RptHistoryFile, QStringLiteral("LINE3"));
    ASSERT_FALSE(Workspace::get().HistoryPairs[0].Label.isEmpty());
    EXPECT_TRUE(shown(tools->reportObject->achkInfoData[0]));
    EXPECT_EQ(tools->reportObject->achkInfoData[0]->text(), Workspace::get().HistoryPairs[0].Label);
    // The block's label starts with the file name on a line of its own, ended by CR LF.
    EXPECT_TRUE(editor->lblInfoRpt[editor->RptSelIndex]->text().startsWith(QStringLiteral("LINE3\r\n")));
}

TEST_F(ReportPanelTest, ALanguageChangeWhileALineIsLoaded) {
    RptObject& line = create(1);
    const QString name = line.Name;
    // The texts are applied again to the tools panel, if one is open, as a language change does;
    // the page must rebuild its lists for the line that is still loaded.
    if (frmTools* open = Forms::find<frmTools>()) ToolsTexts::ApplyToolsTexts(*open);
    // The page names the line again, with its thickness list.
    ASSERT_EQ(tools->reportObject->scmbObjBackColor->count(), 7);
    EXPECT_EQ(tools->reportObject->scmbObjBackColor->itemText(2), QStringLiteral("3"));
    EXPECT_EQ(tools->reportObject->txtObjName->text(), name);
    EXPECT_EQ(line.Name, name) << "the no-object text leaves the name";
    // Entry 3 gives thickness 3, stored in FontSize; a line shows no background colour shape, and
    // its drawn height follows the thickness.
    choose(tools->reportObject->scmbObjBackColor, 3);
    EXPECT_EQ(line.FontSize, 3);
    EXPECT_TRUE(tools->reportObject->shpBackColor->isHidden());
    EXPECT_EQ(editor->lblLineXRpt[0]->height(), Twips::toPx(45));
}

// A language change writes the page's information blocks again in the new language; the report does
// not count as changed by it.
TEST_F(ReportPanelTest, ALanguageChangeRewritesTheInformationBlocks) {
    RptObject& block = create(6);
    block.Mode = 1;
    block.Items = 1;
    block.Flags = FlagInfoTitles;
    // UpdateObject draws the block: with FlagInfoTitles in mode 1 the label reads the page title,
    // two spaces, and the page number 1.
    editor->UpdateObject(KindInfo, editor->RptSelIndex);
    ASSERT_EQ(editor->lblInfoRpt[editor->RptSelIndex]->text(),
              LanguageManager::LangText()[Txt::PropPage] + "  1");
    // RptSaved is set before the change so the test can show that the rewrite does not mark the
    // report changed.
    Report::get().RptSaved = true;
    // Changing the text in LangText and applying the report texts acts as the language change.
    LanguageManager::LangText()[Txt::PropPage] = QStringLiteral("Seite");
    if (frmReport* open = Forms::find<frmReport>()) ReportTexts::ApplyReportTexts(*open);
    EXPECT_EQ(editor->lblInfoRpt[editor->RptSelIndex]->text(), QStringLiteral("Seite  1"));
    // The caption is rewritten as well and matches the label.
    EXPECT_EQ(block.Caption, QStringLiteral("Seite  1"));
    EXPECT_TRUE(Report::get().RptSaved);
}

TEST_F(ReportPanelTest, PictureSourcesAndTheirDialog) {
    RptObject& image = create(7);
    // A real 8×6 picture, and a file with a picture's extension but text contents, both in the
    // test's folder.
    const QString good = QDir(folder.path()).filePath(QStringLiteral("logo.png"));
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(good));
    const QString bad = QDir(folder.path()).filePath(QStringLiteral("notes.png"));
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    // The picture folder set here is where the file dialog must open.
    ConfigManager::CfgText()[CfgT::PictureFolder] = folder.path();
    // Cancelled: nothing changes.
    files = {QString()};
    // files answers the file dialogs in turn, and an empty name acts as a cancel; entry 2 of the
    // source list asks for a file.
    choose(tools->reportObject->scmbInfoType, 2);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].title, QStringLiteral("T111"));
    // The filter is four texts joined without separators.
    EXPECT_EQ(dialogs[0].filter, QStringLiteral("T106T112T113T43"));
    EXPECT_EQ(dialogs[0].initDir, folder.path());
    EXPECT_EQ(image.Mode, 1);
    EXPECT_FALSE(image.Picture.isNull());
    // The list returns to index 0, the entry for Mode 1, which the object still has.
    EXPECT_EQ(tools->reportObject->scmbInfoType->currentIndex(), 0);
    // A file that is no picture: refused with a message, the object as it was.
    files = {bad};
    choose(tools->reportObject->scmbInfoType, 2);
    // asked holds the messages shown: exactly one, naming the refused file.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].text.contains(QStringLiteral("notes.png")));
    EXPECT_EQ(image.Mode, 1);
    EXPECT_FALSE(image.Picture.isNull());
    // A picture: named under the list, shown, and copied beside the report when it is saved.
    files = {good};
    choose(tools->reportObject->scmbInfoType, 2);
    // Mode 2 means a file: Caption holds the bare file name, UserText the full path and Picture
    // the loaded image, which the editor's image shows at its own size.
    EXPECT_EQ(image.Mode, 2);
    EXPECT_EQ(image.Caption, QStringLiteral("logo.png"));
    EXPECT_EQ(image.UserText, good);
    EXPECT_EQ(image.Picture.size(), QSize(8, 6));
    EXPECT_EQ(tools->reportObject->lblObjectProp[5]->text(), QStringLiteral(" T0: logo.png"));
    EXPECT_EQ(tools->reportObject->lblObjectProp[5]->frameShape(), QFrame::Box);
    EXPECT_EQ(editor->imgRpt[0]->pixmap().size(), QSize(8, 6));
    const QString elsewhere = QDir(folder.path()).filePath(QStringLiteral("out"));
    // PictureCopies lists the pictures that saving the report into another folder copies; here
    // exactly one, taken from the chosen path.
    const auto copies = ReportFile::PictureCopies(Report::get(), elsewhere,
                                                  QDir(elsewhere).filePath(QStringLiteral("a.rpt")));
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(copies[0].source, good);
    // No picture, then the built-in one: both leave an empty line without border.
    choose(tools->reportObject->scmbInfoType, 3);
    EXPECT_TRUE(image.Picture.isNull());
    EXPECT_TRUE(image.Caption.isEmpty() && image.UserText.isEmpty());
    EXPECT_TRUE(tools->reportObject->lblObjectProp[5]->text().isEmpty());
    EXPECT_EQ(tools->reportObject->lblObjectProp[5]->frameShape(), QFrame::NoFrame);
    // Entry 1 brings back the built-in picture, marked by the caption "!".
    choose(tools->reportObject->scmbInfoType, 1);
    EXPECT_EQ(image.Caption, QStringLiteral("!"));
    EXPECT_EQ(image.Picture, frmReport::BuiltInPicture());
}

TEST_F(ReportPanelTest, ItemChecksRewriteAllItems) {
    RptObject& block = create(6);
    block.Mode = 4;
    block.Items = 0xC1; // bits 6 and 7 from an old file
    tools->reportObject->LoadRptTool(editor->RptSelKind, editor->RptSelIndex);
    // Clicking check 1 rewrites Items from all the checks: check 0 was ticked by bit 0 and check 1
    // is now ticked, so 0xC1 becomes 0x03 and bits 6 and 7, which have no check, are dropped.
    tools->reportObject->achkInfoData[1]->click();
    EXPECT_EQ(block.Items, 0x03);
    // Graph and text checks set their own bits and keep the others.
    RptObject& graph = create(5);
    graph.GraphFlags = 0x10000;
    tools->reportObject->LoadRptTool(editor->RptSelKind, editor->RptSelIndex);
    // For a graph, check 4 sets 0x200 in GraphFlags while 0x10000 stays.
    tools->reportObject->achkInfoData[4]->click();
    EXPECT_EQ(graph.GraphFlags, 0x10000 | 0x200);
    RptObject& text = create(0);
    text.Flags = FlagKeep;
    tools->reportObject->LoadRptTool(editor->RptSelKind, editor->RptSelIndex);
    // For a text, check 2 is underline: FlagKeep survives, and the text on the page is redrawn
    // underlined.
    tools->reportObject->achkInfoData[2]->click();
    EXPECT_EQ(text.Flags, FlagKeep | FlagUnderline);
    EXPECT_TRUE(editor->lblTextRpt[0]->font().underline());
}

TEST_F(ReportPanelTest, PageOffsetBox) {
    RptObject& block = create(6);
    block.Mode = 1;
    block.Items = 1;
    tools->reportObject->LoadRptTool(editor->RptSelKind, editor->RptSelIndex);
    Report::get().RptSaved = true;
    // The box takes at most four characters, so "12345" is cut to "1234" before RowFrom takes the
    // number.
    tools->reportObject->txtInitPage->setText(QStringLiteral("12345"));
    EXPECT_EQ(tools->reportObject->txtInitPage->text(), QStringLiteral("1234")) << "the fifth character cut";
    EXPECT_EQ(block.RowFrom, 1234);
    EXPECT_FALSE(Report::get().RptSaved) << "typing counts as a change";
    // The block on page 1 shows 1 plus the offset 1234, so " 1235", without a reload.
    EXPECT_EQ(editor->lblInfoRpt[editor->RptSelIndex]->text(), QStringLiteral(" 1235"))
        << "on the page at once";
    // "9e99" is too large for RowFrom: the old value stays, and the box text takes the colour
    // 0x0000FF.
    tools->reportObject->txtInitPage->setText(QStringLiteral("9e99"));
    EXPECT_EQ(block.RowFrom, 1234) << "too large: kept";
    EXPECT_EQ(tools->reportObject->txtInitPage->palette().color(QPalette::Text), Colors::FromBgr(0x0000FF));
    // Text that is no number gives 0, and the box text turns back to black.
    tools->reportObject->txtInitPage->setText(QStringLiteral("x"));
    EXPECT_EQ(block.RowFrom, 0);
    EXPECT_EQ(tools->reportObject->txtInitPage->palette().color(QPalette::Text), QColor(Qt::black));
}

TEST_F(ReportPanelTest, FontDialog) {
    RptObject& text = create(0);
    text.ForeColor = 0x336699;
    CommonDialog::Result answer;
    answer.accepted = true;
    // The answer is Courier New at 10.5 points, italic and not bold, with the colour 0x00AA00.
    answer.font = QFont(QStringLiteral("Courier New"));
    answer.font.setPointSizeF(10.5);
    answer.font.setItalic(true);
    answer.color = 0x00AA00;
    answerDialogs(answer);
    // Entry 5 of the font list opens the font dialog.
    choose(tools->reportObject->scmbFont, 5);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].kind, CommonDialog::Kind::Font);
    EXPECT_EQ(dialogs[0].color, 0x336699);
    // A new text starts as Arial at 11 points, and the dialog opens on that font with the text's
    // colour.
    EXPECT_EQ(dialogs[0].font.family(), QStringLiteral("Arial"));
    EXPECT_EQ(dialogs[0].font.pointSize(), 11);
    // FontSize holds whole points: 10.5 is stored as 10 while the size list shows " 10.5", and
    // 11.5 below gives 12, so a half goes to the even number.
    EXPECT_EQ(text.FontSize, 10);
    EXPECT_EQ(tools->reportObject->scmbFontSize->currentText(), QStringLiteral(" 10.5"));
    EXPECT_EQ(text.FontName, answer.font.family());
    EXPECT_EQ(text.ForeColor, 0x00AA00);
    // The dialog's styles replace the style flags: italic is set, bold cleared, and check 1
    // (italic) ticked.
    EXPECT_EQ(text.Flags & (FlagBold | FlagItalic), FlagItalic);
    EXPECT_TRUE(tools->reportObject->achkInfoData[1]->isChecked());
    EXPECT_EQ(tools->reportObject->scmbFont->currentText(), answer.font.family()) << "the font chosen";

    // A graph: preset black, its colour kept; 11.5 points give 12.
    RptObject& graph = create(5);
    graph.ForeColor = 0x445566;
    graph.Flags = FlagBold;
    answer.font.setPointSizeF(11.5);
    answerDialogs(answer);
    choose(tools->reportObject->scmbFont, 5);
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[1].color, 0);
    // The graph's FlagBold reaches the dialog as a bold font.
    EXPECT_TRUE(dialogs[1].font.bold());
    EXPECT_EQ(graph.ForeColor, 0x445566);
    EXPECT_EQ(graph.FontSize, 12);

    // Cancelled: nothing changes, nothing redrawn.
    answerDialogs({});
    Report::get().RptSaved = true;
    choose(tools->reportObject->scmbFont, 5);
    EXPECT_EQ(graph.FontSize, 12);
    EXPECT_TRUE(Report::get().RptSaved);
    // Entry 2 names a font directly, with no dialog; entry 4 of the size list gives 11.
    choose(tools->reportObject->scmbFont, 2);
    EXPECT_EQ(graph.FontName, QStringLiteral("Verdana"));
    choose(tools->reportObject->scmbFontSize, 4);
    EXPECT_EQ(graph.FontSize, 11);
}

// The font dialog the user meets: the system's chooser, opened on the object's font as the system
// gives it, with the colour control below it. Each row acts in the open dialog as a user does.
TEST_F(ReportPanelTest, TheFontDialogOpensOnTheObjectsFontAndEndsAsTheUserEndsIt) {
    const QString nimbusRoman = QStringLiteral("Nimbus Roman");
    struct Case {
        const char* name;
        // What the user does in the open dialog.
        std::function<void(QDialog&, QFontDialog&)> act;
        bool accepted;
        QString family; // the family stored afterwards
        bool styleKept; // the size and style stay (another family may offer other styles)
    };
    // The chooser's first list view is its family list.
    const auto listOf = [](QFontDialog& chooser) { return chooser.findChildren<QListView*>().value(0); };
    // Only the button box whose parent is the outer dialog holds the OK that ends it; the
    // chooser's own boxes are skipped.
    const auto ok = [](QDialog& dialog) {
        for (QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>())
            if (box->parent() == &dialog) box->button(QDialogButtonBox::Ok)->click();
    };
    const Case cases[] = {
        {"OK without a change", [&](QDialog& d, QFontDialog&) { ok(d); }, true, QStringLiteral("Arial"),
         true},
        {"Enter after a typed family name",
         [&](QDialog&, QFontDialog& chooser) {
             QListView* families = listOf(chooser);
             families->setFocus();
             QTest::keyClicks(families, nimbusRoman);
             QTest::keyClick(families, Qt::Key_Return);
         },
         true, nimbusRoman, false},
        {"Escape", [](QDialog&, QFontDialog& chooser) { QTest::keyClick(&chooser, Qt::Key_Escape); }, false,
         QStringLiteral("Arial"), true},
    };
    // With the handler cleared the panel opens the real dialog, which the test then reads from
    // inside.
    CommonDialog::SetHandler({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RptObject& text = create(0);
        text.FontSize = 14;
        text.Flags = FlagBold | FlagUnderline;
        text.ForeColor = 0x336699;
        QFont shown;
        QStringList colourCaptions;
        bool leftBlank = false;
        // A zero timer fires once the dialog's modal loop runs, so the lambda finds the dialog as
        // the active modal widget; if no chooser is found it does nothing, and the checks below
        // then fail.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QFontDialog* chooser = dialog ? dialog->findChild<QFontDialog*>() : nullptr;
            if (!chooser) return;
            shown = chooser->currentFont();
            // Only visible buttons sitting directly on the dialog are collected; the one expected
            // is the colour button.
            for (QPushButton* b : dialog->findChildren<QPushButton*>())
                if (b->parent() == dialog && b->isVisible()) colourCaptions << b->text();
            c.act(*dialog, *chooser);
            // Still open: the chooser is in view, never an empty frame; OK ends it.
            if (dialog->isVisible()) {
                leftBlank = !chooser->isVisible();
                ok(*dialog);
            }
        });
        Report::get().RptSaved = true;
        choose(tools->reportObject->scmbFont, 5);
        // The dialog showed the object's font as the system gives it, with its size and style.
        EXPECT_EQ(shown.family(), QFontInfo(QFont(QStringLiteral("Arial"))).family());
        EXPECT_EQ(shown.pointSize(), 14);
        EXPECT_TRUE(shown.bold());
        EXPECT_FALSE(shown.italic());
        EXPECT_TRUE(shown.underline());
        EXPECT_EQ(colourCaptions, QStringList{LanguageManager::LangText()[Txt::FontDialogTextColour]});
        EXPECT_FALSE(leftBlank);
        EXPECT_EQ(text.FontName, c.family);
        if (c.styleKept) {
            EXPECT_EQ(text.FontSize, 14);
            EXPECT_EQ(text.Flags & (FlagBold | FlagItalic | FlagUnderline | FlagStrike),
                      FlagBold | FlagUnderline);
        }
        EXPECT_EQ(text.ForeColor, 0x336699);
        // Accepting marks the report changed even when nothing differs; Escape leaves it saved.
        EXPECT_EQ(Report::get().RptSaved, !c.accepted);
    }
}

// "Other font" and OK without a change changes nothing, for every font the list offers in each of the
// four styles: the dialog opens on the style the system serves for the object's font (DejaVu Sans,
// which serves Verdana on many systems, names its upright style "Book"), and the object keeps its font
// name, size and style bits.
TEST_F(ReportPanelTest, OtherFontAndOkWithoutAChangeKeepTheObjectsFont) {
    CommonDialog::SetHandler({});
    RptObject& text = create(0);
    const int32_t styles[] = {0, FlagBold, FlagItalic, FlagBold | FlagItalic};
    const int32_t styleBits = FlagBold | FlagItalic | FlagUnderline | FlagStrike;
    for (int entry = 1; entry <= 4; ++entry) {
        // The first four entries of the font list name families; entry 5 opens the dialog.
        const QString family = tools->reportObject->scmbFont->itemText(entry - 1);
        for (const int32_t style : styles) {
            for (const int32_t effects : {0, FlagUnderline | FlagStrike}) {
                SCOPED_TRACE(QStringLiteral("%1, bold %2, italic %3, effects %4")
                                 .arg(family)
                                 .arg((style & FlagBold) != 0)
                                 .arg((style & FlagItalic) != 0)
                                 .arg(effects != 0)
                                 .toStdString());
                // Choosing the entry sets FontName before the size and style, so the dialog opens
                // on that family.
                choose(tools->reportObject->scmbFont, entry);
                ASSERT_EQ(text.FontName, family);
                text.FontSize = 12;
                // Only the four style bits are replaced; the text's other flags stay.
                text.Flags = (text.Flags & ~styleBits) | style | effects;
                QFont opened;
                QTimer::singleShot(0, [&] {
                    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                    QFontDialog* chooser = dialog ? dialog->findChild<QFontDialog*>() : nullptr;
                    if (!chooser) return;
                    opened = chooser->currentFont();
                    for (QDialogButtonBox* box : dialog->findChildren<QDialogButtonBox*>())
                        if (box->parent() == dialog) box->button(QDialogButtonBox::Ok)->click();
                });
                choose(tools->reportObject->scmbFont, 5);
                // The dialog showed the font the system serves, in the object's style and size.
                QFont asked(family);
                asked.setBold(style & FlagBold);
                asked.setItalic(style & FlagItalic);
                // QFontInfo gives the family and style the system actually serves for the
                // requested font, which the dialog must show.
                const QFontInfo served(asked);
                EXPECT_EQ(opened.family(), served.family());
                EXPECT_EQ(opened.styleName(), served.styleName());
                EXPECT_EQ(opened.bold(), served.bold());
                EXPECT_EQ(opened.italic(), served.italic());
                EXPECT_EQ(opened.pointSize(), 12);
                // OK kept the object's font.
                EXPECT_EQ(text.FontName, family);
                EXPECT_EQ(text.FontSize, 12);
                EXPECT_EQ(text.Flags & styleBits, style | effects);
            }
        }
    }
}

// A graph keeps its colour: its font dialog offers no colour control.
TEST_F(ReportPanelTest, AGraphsFontDialogOffersNoColour) {
    create(5);
    answerDialogs({});
    choose(tools->reportObject->scmbFont, 5);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(dialogs[0].colorCaption.isEmpty());
    // The recorded request builds a FontChooser in a bare dialog, showing that an empty colour
    // caption leaves out the colour button.
    CommonDialog::Request request = dialogs[0];
    QDialog dialog;
    const CommonDialog::FontChooser chooser(request, dialog);
    EXPECT_EQ(chooser.colorButton(), nullptr);
}

TEST_F(ReportPanelTest, ColourDialog) {
    RptObject& box = create(3);
    box.BackColor = 0x102030;
    tools->reportObject->LoadRptTool(editor->RptSelKind, editor->RptSelIndex);
    answerDialogs({});
    Report::get().RptSaved = true;
    // Entry 2 of the box's background list is white, 0xFFFFFF.
    choose(tools->reportObject->scmbObjBackColor, 2);
    EXPECT_EQ(box.BackColor, 0xFFFFFF);
    // Entry 4 opens the colour dialog; the cancel keeps white and puts the list back on white's
    // entry, index 1.
    choose(tools->reportObject->scmbObjBackColor, 4);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].color, 0xFFFFFF) << "opened with the current colour";
    EXPECT_EQ(box.BackColor, 0xFFFFFF);
    EXPECT_EQ(tools->reportObject->scmbObjBackColor->currentIndex(), 1) << "the list shows the kept colour";
    CommonDialog::Result green;
    green.accepted = true;
    green.color = 0x00FF00;
    // The accepted answer stays in force for later dialogs, so the text's foreground entry 4 also
    // takes 0x00FF00.
    answerDialogs(green);
    choose(tools->reportObject->scmbObjBackColor, 4);
    EXPECT_EQ(box.BackColor, 0x00FF00);
    EXPECT_EQ(tools->reportObject->shpBackColor->fillColor(), Colors::FromBgr(0x00FF00));
    EXPECT_EQ(editor->lblBoxRpt[0]->BackColor(), 0x00FF00);
    RptObject& text = create(0);
    // Entry 1 of a text's background list is no fill, −1, shown as a white shape.
    choose(tools->reportObject->scmbObjBackColor, 1);
    EXPECT_EQ(text.BackColor, -1);
    EXPECT_EQ(tools->reportObject->shpBackColor->fillColor(), QColor(Qt::white));
    choose(tools->reportObject->scmbObjForeColor, 4);
    EXPECT_EQ(text.ForeColor, 0x00FF00);
}

// The page always names the object its edits change: a right press that selects another object (to
// paste into it) shows that object, and the next edit changes it alone.
TEST_F(ReportPanelTest, ThePageNamesTheObjectItsEditsChange) {
    std::vector<QMenu*> popped;
    // Popup menus go to the handler instead of opening, so the test can count them.
    PopupMenu::SetHandler([&](QMenu* menu) { popped.push_back(menu); });
    RptObject& text = create(0);
    RptObject& block = create(6);
    ASSERT_EQ(tools->reportObject->txtObjName->text(), block.Name);
    for (int button : {2, 4}) { // right, middle
        SCOPED_TRACE(button);
        // A left press (button 1) selects the block again before each round.
        editor->Object_MouseDown(KindInfo, 0, 1, 0, 5, 5);
        ASSERT_EQ(tools->reportObject->txtObjName->text(), block.Name);
        // A press with the round's button on the text moves the selection and the page to the
        // text.
        editor->Object_MouseDown(KindText, 0, button, 0, 5, 5);
        EXPECT_EQ(tools->reportObject->txtObjName->text(), text.Name);
        EXPECT_FALSE(tools->reportObject->scmbInfoType->isHidden()) << "the alignment list of a text";
        choose(tools->reportObject->scmbObjForeColor, 3);
        EXPECT_EQ(text.ForeColor, 0x808080);
        EXPECT_EQ(block.ForeColor, 0);
        // Reset so the next round can tell its own edit.
        text.ForeColor = 0;
    }
    EXPECT_EQ(popped.size(), 1u) << "the right press shows the object menu";
    PopupMenu::SetHandler({});
}

// The ticks always show the block's items: switched through its modes, no tick of an earlier mode
// stays, and a click changes the one item clicked.
TEST_F(ReportPanelTest, ModeSwitchesShowTheBlocksItems) {
    RptObject& block = create(6);
    // 0x05 sets bits 0 and 2.
    block.Items = 0x05;
    // Runs through every mode, then back to 1 and 5, checking after each that the ticks equal the
    // bits of Items.
    for (int mode : {1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 5}) {
        SCOPED_TRACE(mode);
        choose(tools->reportObject->scmbInfoType, mode);
        EXPECT_EQ(block.Mode, mode);
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(tools->reportObject->achkInfoData[k]->isChecked(), (block.Items >> k) & 1) << k;
    }
    // Check 1 sets bit 1 alone: 0x05 becomes 0x07.
    tools->reportObject->achkInfoData[1]->click();
    EXPECT_EQ(block.Items, 0x07) << "the one item clicked, no other";
}

TEST_F(ReportPanelTest, PageChangesAndDeletionsReloadThePage) {
    RptObject& first = create(0);
    first.Name = QStringLiteral("on page 1");
    // The added page becomes the shown one; it has no text object, so the page disables its
    // controls and shows T88 in place of a name.
    editor->xcmdPageAdd_Click();
    // Page 2 holds no first text object: the page shows no object and takes no edit.
    EXPECT_FALSE(tools->reportObject->txtObjName->isEnabled());
    EXPECT_EQ(tools->reportObject->txtObjName->text(), QStringLiteral("T88"));
    EXPECT_FALSE(tools->reportObject->txtString->isEnabled());
    EXPECT_FALSE(tools->reportObject->scmbObjGroup->isEnabled());
    RptObject& second = create(0);
    second.Name = QStringLiteral("on page 2");
    tools->reportObject->LoadRptTool(editor->RptSelKind, editor->RptSelIndex);
    // Going back to the first page reloads the page with that page's text.
    editor->xcmdPageFirst_Click();
    EXPECT_EQ(tools->reportObject->txtObjName->text(), QStringLiteral("on page 1"));
    EXPECT_TRUE(tools->reportObject->txtString->isEnabled());
    tools->reportObject->txtString->setPlainText(QStringLiteral("typed"));
    EXPECT_EQ(first.Caption, QStringLiteral("typed"));
    EXPECT_NE(second.Caption, QStringLiteral("typed"));
    // Deleting the selected object through the editor's popup menu leaves the page without an
    // object.
    Forms::get<frmReport>(Workspace::get(), Report::get())->mnuReportPopUpDel->trigger();
    EXPECT_FALSE(tools->reportObject->txtObjName->isEnabled());
    EXPECT_FALSE(tools->reportObject->txtString->isEnabled());
}

TEST_F(ReportPanelTest, TypedTextsShowAtOnceAndCountAsChanges) {
    RptObject& text = create(0);
    Report::get().RptSaved = true;
    // Setting the plain text fires the edit as typing does: the caption and the label change, and
    // the report is marked changed.
    tools->reportObject->txtString->setPlainText(QStringLiteral("Line 3"));
    EXPECT_EQ(text.Caption, QStringLiteral("Line 3"));
    EXPECT_EQ(editor->lblTextRpt[0]->text(), QStringLiteral("Line 3"));
    EXPECT_FALSE(Report::get().RptSaved);
    RptObject& block = create(6);
    // Mode 7 with item bit 0 and no flags: the label reads the user text, " - " and SourceName,
    // and Caption takes the same text.
    block.Mode = 7;
    block.Items = 1;
    block.SourceName = QStringLiteral("a.wxx");
    block.Flags = 0;
    tools->reportObject->LoadRptTool(editor->RptSelKind, editor->RptSelIndex);
    Report::get().RptSaved = true;
    tools->reportObject->txtString->setPlainText(QStringLiteral("Source"));
    EXPECT_EQ(block.UserText, QStringLiteral("Source"));
    EXPECT_EQ(editor->lblInfoRpt[editor->RptSelIndex]->text(), QStringLiteral("Source - a.wxx"));
    EXPECT_EQ(block.Caption, editor->lblInfoRpt[editor->RptSelIndex]->text());
    EXPECT_FALSE(Report::get().RptSaved);
    // Loading an object writes nothing back.
    Report::get().RptSaved = true;
    tools->reportObject->LoadRptTool(editor->RptSelKind, editor->RptSelIndex);
    EXPECT_TRUE(Report::get().RptSaved);
    // A name typed while the editor is open names the object.
    tools->reportObject->txtObjName->setText(QStringLiteral("source"));
    EXPECT_EQ(block.Name, QStringLiteral("source"));
    EXPECT_TRUE(editor->lblInfoRpt[editor->RptSelIndex]->toolTip().startsWith(QStringLiteral("source")));
}

// Line breaks are held as CR LF whatever the box gives: a text typed in two lines prints two lines,
// selecting a text of pasted grid data changes nothing, and a block's two-line user text prints as
// separate lines.
TEST_F(ReportPanelTest, LineBreaksAreHeldAsTheReportPrintsThem) {
    RptObject& pasted = create(0);
    // Pasted grid data keeps its tabs and CR LF breaks.
    pasted.Caption = QStringLiteral("12\t34\r\n56\t78");
    Report::get().RptSaved = true;
    // Loading must leave the caption as it is, although the box hands line breaks back as a bare
    // LF.
    tools->reportObject->LoadRptTool(editor->RptSelKind, editor->RptSelIndex);
    EXPECT_EQ(pasted.Caption, QStringLiteral("12\t34\r\n56\t78"));
    EXPECT_TRUE(Report::get().RptSaved) << "selecting a text is no change";
    // TextLines splits at CR LF and drops the tabs, giving "1234" and "5678".
    EXPECT_EQ(TextLines(pasted.Caption), QStringList({"1234", "5678"}));

    // The box's LF is stored as CR LF.
    tools->reportObject->txtString->setPlainText(QStringLiteral("first\nsecond"));
    EXPECT_EQ(pasted.Caption, QStringLiteral("first\r\nsecond"));
    EXPECT_EQ(TextLines(pasted.Caption), QStringList({"first", "second"}));
    EXPECT_FALSE(Report::get().RptSaved);

    // A source block (mode 7) whose user text stands before the file's name.
    RptObject& block = create(6);
    // The comma operator sets the three fields in turn.
    block.Mode = 7, block.Items = 1, block.Flags = 0;
    block.SourceName = QStringLiteral("a.wxx");
    tools->reportObject->LoadRptTool(editor->RptSelKind, editor->RptSelIndex);
    tools->reportObject->txtString->setPlainText(QStringLiteral("Plant 4\nLine 2"));
    EXPECT_EQ(block.UserText, QStringLiteral("Plant 4\r\nLine 2"));
    EXPECT_EQ(tools->reportObject->txtString->toPlainText(), QStringLiteral("Plant 4\nLine 2"));
    ASSERT_TRUE(block.Caption.contains(QLatin1Char('\r')));
    // InfoLines gives the user text's lines, with the file name joining the last one.
    EXPECT_EQ(InfoLines(block.Caption), QStringList({"Plant 4", "Line 2 - a.wxx"}));
}

// The page driven as a user drives it: objects picked on the editor's page with the mouse, boxes
// ticked, entries chosen from the opened lists, texts typed, each dialog cancelled and confirmed. The
// picture docs/report-properties.png is the page for an information block beside the editor (written
// there when TARNOVISTA_DOCS_DIR names the folder).
// The graph check "Bottom labels" turns the graph's bottom labels upright, so that long labels all
// find room; the graph's two label settings from the pane's copy set their angle and separation.
TEST_F(ReportPanelTest, BottomLabelsCheckTurnsTheGraphsLabelsUpright) {
    RptObject& graph = create(5);
    graph.Mode = 1;
    // PointLast 11 gives twelve points, 0 to 11.
    graph.PointLast = 11;
    graph.AxisMax = 100;
    for (int k = 0; k <= 11; ++k) {
        Report::get().RptGraphData[1][0][0][k] = 10.0f + k;
        // Each point gets a value in the first row and a label code in the second.
        Report::get().RptGraphData[1][0][1][k] = 1000000.0f + 512 * 'L' + 'X'; // "LX"
    }
    // Drawn once with the check off: the labels lie flat, angle 0.
    editor->UpdateObject(KindGraph, 0);
    const Chart& chart = editor->TChartRpt[0]->chart();
    EXPECT_EQ(chart.bottomAxis.labelAngle, 0);
    QCheckBox* bottomLabels = tools->reportObject->achkInfoData[5];
    ASSERT_TRUE(shown(bottomLabels));
    // The check sets 0x10 in GraphFlags and redraws the chart with upright labels at 90 degrees; a
    // second click clears both.
    bottomLabels->click();
    EXPECT_TRUE(graph.GraphFlags & 0x10);
    EXPECT_EQ(editor->TChartRpt[0]->chart().bottomAxis.labelAngle, 90);
    bottomLabels->click();
    EXPECT_FALSE(graph.GraphFlags & 0x10);
    EXPECT_EQ(editor->TChartRpt[0]->chart().bottomAxis.labelAngle, 0);
    // With the check off, BottomAxisA 50 sets the label separation and BottomAxisB 45 the angle.
    graph.BottomAxisA = 50;
    graph.BottomAxisB = 45;
    editor->UpdateObject(KindGraph, 0);
    EXPECT_EQ(editor->TChartRpt[0]->chart().bottomAxis.labelAngle, 45);
    EXPECT_EQ(editor->TChartRpt[0]->chart().bottomAxis.labelSeparation, 50);
}

TEST_F(ReportPanelTest, DrivenAsAUserDrivesIt) {
    folder.copyData(QStringLiteral("Lang_00.lng"));
    // A real language file is copied into the folder and applied to both forms, so captions are
    // words such as "Maximum" rather than numbered texts.
    LanguageManager::LoadLanguageFile();
    if (frmTools* open = Forms::find<frmTools>()) ToolsTexts::ApplyToolsTexts(*open);
    if (frmReport* open = Forms::find<frmReport>()) ReportTexts::ApplyReportTexts(*open);
    // A click on a check box's square.
    const auto tickBox = [](QCheckBox* box) {
        // A click at x = 6, half-way down, lands on the check's square, where it toggles the box.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    };
    // A user's pick in an opened list.
    const auto pick = [](QComboBox* list, int entry) {
        // Opens the popup and clicks the centre of the entry's row in its view, as a user picks.
        list->showPopup();
        QAbstractItemView* view = list->view();
        const QRect item = view->visualRect(list->model()->index(entry - 1, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
    };
    // Clicks on tool icons create a text and an information block on page 1.
    QTest::mouseClick(editor->imgTools[0], Qt::LeftButton); // a text
    QTest::mouseClick(editor->imgTools[6], Qt::LeftButton); // an information block
    // Each object sits at its kind's slot of page 1, being the first of its kind.
    RptObject& text = Report::get().RptObjs[1][KindText];
    RptObject& block = Report::get().RptObjs[1][KindInfo];
    // Places the block where a click at (3, 3) hits it; UpdateObject moves its label there.
    block.Left = 400, block.Top = 1200, block.Width = 3000, block.Height = 900;
    editor->UpdateObject(KindInfo, 0);

    // The text picked with the mouse: its page, then its words typed, its style ticked.
    QTest::mouseClick(editor->lblTextRpt[0], Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(editor->RptSelKind, KindText);
    EXPECT_EQ(tools->reportObject->txtObjName->text(), text.Name);
    EXPECT_TRUE(shown(tools->reportObject->txtString));
    // Cleared first, since keyClicks appends to what the box holds.
    tools->reportObject->txtString->clear();
    QTest::keyClicks(tools->reportObject->txtString, QStringLiteral("Line 3"));
    EXPECT_EQ(editor->lblTextRpt[0]->text(), QStringLiteral("Line 3"));
    tickBox(tools->reportObject->achkInfoData[0]);
    EXPECT_TRUE(text.Flags & FlagBold);
    EXPECT_TRUE(editor->lblTextRpt[0]->font().bold());
    // Entry 3 is Mode 3, centred.
    pick(tools->reportObject->scmbInfoType, 3);
    EXPECT_EQ(text.Mode, 3) << "centred";
    // The colour dialog cancelled, then confirmed.
    answerDialogs({});
    // The cancel keeps colour 0 and sets the list back to index 0.
    pick(tools->reportObject->scmbObjForeColor, 4);
    EXPECT_EQ(text.ForeColor, 0);
    EXPECT_EQ(tools->reportObject->scmbObjForeColor->currentIndex(), 0);
    CommonDialog::Result blue;
    blue.accepted = true;
    blue.color = 0xC00000;
    answerDialogs(blue);
    pick(tools->reportObject->scmbObjForeColor, 4);
    EXPECT_EQ(text.ForeColor, 0xC00000);
    EXPECT_EQ(tools->reportObject->shpForeColor->fillColor(), Colors::FromBgr(0xC00000));
    EXPECT_EQ(editor->lblTextRpt[0]->ForeColor(), 0xC00000);
    // The font dialog cancelled, then confirmed.
    answerDialogs({});
    pick(tools->reportObject->scmbFont, 5);
    EXPECT_EQ(text.FontName, QStringLiteral("Arial"));
    CommonDialog::Result font;
    font.accepted = true;
    font.font = QFont(QStringLiteral("Times New Roman"));
    font.font.setPointSize(14);
    font.color = 0x202020;
    answerDialogs(font);
    // The confirmed font gives size 14, and its colour becomes the text's foreground colour.
    pick(tools->reportObject->scmbFont, 5);
    EXPECT_EQ(text.FontSize, 14);
    EXPECT_EQ(text.ForeColor, 0x202020);
    EXPECT_EQ(tools->reportObject->scmbFontSize->currentText(), QStringLiteral(" 14"));
    EXPECT_EQ(tools->reportObject->scmbFont->currentText(), text.FontName) << "the font chosen, at once";
    // Confirmed on the font the object has: the list still names it.
    font.font = QFont(text.FontName);
    font.font.setPointSize(14);
    answerDialogs(font);
    // The answer's font has no bold, so bold is cleared although the text had been ticked bold.
    pick(tools->reportObject->scmbFont, 5);
    EXPECT_EQ(tools->reportObject->scmbFont->currentText(), text.FontName);
    EXPECT_FALSE(text.Flags & FlagBold) << "the dialog's styles";
    EXPECT_FALSE(tools->reportObject->achkInfoData[0]->isChecked());
    // Entry 3 of the group list is group 2, since the index equals Group.
    pick(tools->reportObject->scmbObjGroup, 3);
    EXPECT_EQ(text.Group, 2);
    EXPECT_EQ(tools->reportObject->shpGroup->fillColor(), Colors::FromBgr(GroupColor(2)));

    // The block picked: statistics with titles, on separate lines.
    QTest::mouseClick(editor->lblInfoRpt[0], Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(editor->RptSelKind, KindInfo);
    EXPECT_EQ(tools->reportObject->scmbInfoType->count(), 9);
    // Mode 4 is statistics; the check captions come from the loaded language.
    pick(tools->reportObject->scmbInfoType, 4);
    EXPECT_EQ(block.Mode, 4);
    EXPECT_EQ(tools->reportObject->achkInfoData[1]->text(), QStringLiteral("Maximum"));
    // Statistics for the block on page 1, printed below as Minimum 21.75, Maximum 33.25 and Mean
    // 27.5.
    Report::get().RptInfoStats[1][0][0] = 21.75f;
    Report::get().RptInfoStats[1][0][1] = 33.25f;
    Report::get().RptInfoStats[1][0][2] = 27.5f;
    // Checks 1 and 2 join check 0, already ticked, so Items becomes 0x07; the title and stacked
    // ticks give one titled line per item, and the border tick turns off the border the block had.
    for (int k : {1, 2}) tickBox(tools->reportObject->achkInfoData[k]);
    tickBox(tools->reportObject->achkInfoTitle);
    tickBox(tools->reportObject->achkInfoStacked);
    tickBox(tools->reportObject->achkBorder);
    tools->reportObject->txtString->clear();
    QTest::keyClicks(tools->reportObject->txtString, QStringLiteral("Coating"));
    EXPECT_EQ(block.Items, 0x07);
    EXPECT_FALSE(block.Flags & FlagBorder);
    // The user text comes first, then Maximum, Minimum and Mean, each with two spaces after its
    // colon.
    EXPECT_EQ(editor->lblInfoRpt[0]->text(),
              QStringLiteral("Coating\r\nMaximum:  33.25\r\nMinimum:  21.75\r\nMean:  27.5"));
    // For the block, entry 2 is black, 0, and entry 1 no fill, −1.
    pick(tools->reportObject->scmbObjBackColor, 2);
    EXPECT_EQ(block.BackColor, 0);
    pick(tools->reportObject->scmbObjBackColor, 1);
    EXPECT_EQ(block.BackColor, -1);
    // Keys typed into the name box add to the end of the name.
    QTest::keyClicks(tools->reportObject->txtObjName, QStringLiteral(" A"));
    EXPECT_TRUE(block.Name.endsWith(QStringLiteral(" A")));

    // A picture picked: the file dialog cancelled, then a file chosen.
    QTest::mouseClick(editor->imgTools[7], Qt::LeftButton);
    RptObject& image = Report::get().RptObjs[1][KindImage];
    QTest::mouseClick(editor->imgRpt[0], Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(editor->RptSelKind, KindImage);
    const QString logo = QDir(folder.path()).filePath(QStringLiteral("logo.png"));
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(logo));
    // The file dialogs take their answers from files in turn: first a cancel, then the logo.
    answerWithFiles();
    files = {QString(), logo};
    pick(tools->reportObject->scmbInfoType, 2);
    EXPECT_EQ(image.Mode, 1);
    EXPECT_EQ(tools->reportObject->scmbInfoType->currentIndex(), 0);
    pick(tools->reportObject->scmbInfoType, 2);
    EXPECT_EQ(image.Caption, QStringLiteral("logo.png"));
    // With the real texts loaded, the line reads " File: logo.png".
    EXPECT_EQ(tools->reportObject->lblObjectProp[5]->text(), QStringLiteral(" File: logo.png"));
    EXPECT_EQ(editor->imgRpt[0]->pixmap().size(), QSize(4, 4));
    // Selecting the block again reloads its user text into the box.
    QTest::mouseClick(editor->lblInfoRpt[0], Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(tools->reportObject->txtString->toPlainText(), QStringLiteral("Coating"));

    const QString docs = qEnvironmentVariable("TARNOVISTA_DOCS_DIR");
    // The picture is written only when the variable names a folder; otherwise the test ends here.
    if (!docs.isEmpty()) {
        // The panel at the left of a large main window, the editor beside it.
        main->resize(1420, 980);
        tools->outer()->move(0, 0);
        editor->outer()->move(tools->outer()->width() + 4, 0);
        QCoreApplication::processEvents();
        // The shot spans from the panel's left edge to the editor's right edge, at the panel's
        // height.
        const QPoint from = tools->outer()->mapTo(main.get(), QPoint(0, 0));
        const QPoint to = editor->outer()->mapTo(main.get(), QPoint(editor->outer()->width(), 0));
        const QRect shot(from, QSize(to.x() - from.x(), tools->outer()->height()));
        EXPECT_TRUE(main->grab(shot).save(docs + QStringLiteral("/report-properties.png")));
    }
}

} // namespace
