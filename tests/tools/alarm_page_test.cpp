// The alarms and reference pages of the tools panel, driven as a user drives them: typed and stepped
// limits, enables and colours with the grid and graph they recolour, the reference applied to the
// current file, and what comes back after a restart.
#include "ToolsPagesFixture.h"
#include "core/LanguageManager.h"
#include "core/LinkState.h"
#include "core/Notices.h"
#include "core/SettingNames.h"
#include "data/Workspace.h"
#include "datawindow/frmGrid.h"
#include "link/DevScript.h"
#include "platform/Forms.h"
#include "reports/Report.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

using namespace ToolsPagesTest;
using namespace ConfigManager;

namespace {

// Adds readers for the two palette roles the colour labels use. A zone's colour mark shows its
// colour as text colour; the normal-colour label shows it as background, which is what the colour
// cases below compare after the dialog answers.
class AlarmPage : public ToolsPages {
protected:
    static QColor textColor(QWidget* w) { return w->palette().color(QPalette::WindowText); }
    static QColor backColor(QWidget* w) { return w->palette().color(QPalette::Window); }
};

// The cases run in order against one panel and one pair of files, and whatever a case stores
// carries into the next. So a case that changes a unit, a colour or the step setting puts it back
// itself. Only the dialog's record and the redo flags are cleared between cases.
TEST_F(AlarmPage, LimitBoxesStepButtonsAndColours) {
    ASSERT_NO_FATAL_FAILURE(openFiles(Readings({5, 50, 95}), Readings({50})));
    const QLocale german(QLocale::German, QLocale::Germany);
    // The text every box shows for a limit that is not set; the cases compare emptied boxes
    // against it.
    const QString none = UnitManager::NoValueText();
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"12.5 in a decimal-comma locale: 12,5 here and on the main window; grid and graph redone",
         [&] {
             const TestSupport::LocaleScope scope{german};
             // The German locale's decimal separator is a comma, yet the typed point is taken: the
             // box and the main window's box both show 12,5 afterwards, and the stored limit is
             // 12.5.
             type(tools->txtAlarm[1], QStringLiteral("12.5"));
             EXPECT_EQ(tools->txtAlarm[1]->text(), QStringLiteral("12,5"));
             EXPECT_FLOAT_EQ(CfgSingle()[CfgS::HighAlarm], 12.5f);
             EXPECT_EQ(window->txtAlarm[1]->text(), QStringLiteral("12,5"));
             // marks() gives two characters per slot, slot 0 first. Here slot 0 shows no flags
             // while slot 1 carries both the grid and graph flags.
             EXPECT_EQ(marks(), "-- rg ") << "the current slot redone, the other marked";
         }},
        {"150 is held at the unit's 100",
         [&] {
             // The fixture's unit (Max 1000 at one decimal) tops out at 100, so 150 is both stored
             // and shown as 100.
             type(tools->txtAlarm[1], QStringLiteral("150"));
             EXPECT_EQ(tools->txtAlarm[1]->text(), QStringLiteral("100"));
             EXPECT_FLOAT_EQ(CfgSingle()[CfgS::HighAlarm], 100.0f);
         }},
        {"an emptied box switches the limit off, here and on the main window",
         [&] {
             // An emptied low limit is stored as -99999, its not-set value, and both boxes show
             // the no-value text.
             type(tools->txtAlarm[0], QString());
             EXPECT_EQ(tools->txtAlarm[0]->text(), none);
             EXPECT_EQ(CfgSingle()[CfgS::LowAlarm], -99999.0f);
             EXPECT_EQ(window->txtAlarm[0]->text(), none);
         }},
        {"no unit in use: the number is taken as typed, with no range to hold it in",
         [&] {
             // With the unit out of use nothing holds the numbers in range, so 150 stays 150.
             // InUse is set back before the checks, and both boxes are emptied at the end, so
             // later cases see the range again with these two limits off.
             UnitManager::Units()[0].InUse = false;
             type(tools->txtAlarm[0], QStringLiteral("5"));
             type(tools->txtAlarm[3], QStringLiteral("150"));
             UnitManager::Units()[0].InUse = true;
             EXPECT_EQ(tools->txtAlarm[0]->text(), QStringLiteral("5"));
             EXPECT_EQ(window->txtAlarm[0]->text(), QStringLiteral("5"));
             EXPECT_EQ(CfgSingle()[CfgS::LowAlarm], 5.0f);
             EXPECT_EQ(CfgSingle()[CfgS::HighWarning], 150.0f);
             type(tools->txtAlarm[0], QString());
             type(tools->txtAlarm[3], QString());
         }},
        {"step setting 2 from 1,25 gives 1,35",
         [&] {
             const TestSupport::LocaleScope scope{german};
             // Step setting 2 moves by 0.1, so the up button takes 1,25 to 1,35. Setting 1 then
             // moves by 0.01, so the down button gives 1.34.
             CfgInt()[CfgI::StepIndex] = 2;
             type(tools->txtAlarm[1], QStringLiteral("1,25"));
             QTest::mouseClick(tools->xcmdAlarmUp[1], Qt::LeftButton);
             EXPECT_EQ(tools->txtAlarm[1]->text(), QStringLiteral("1,35"));
             EXPECT_FLOAT_EQ(CfgSingle()[CfgS::HighAlarm], 1.35f);
             EXPECT_EQ(window->txtAlarm[1]->text(), QStringLiteral("1,35"));
             CfgInt()[CfgI::StepIndex] = 1; // by 0.01
             QTest::mouseClick(tools->xcmdAlarmDn[1], Qt::LeftButton);
             EXPECT_FLOAT_EQ(CfgSingle()[CfgS::HighAlarm], 1.34f);
         }},
        {"a stepped limit stores what its box shows: held at the range's end",
         [&] {
             // Step setting 3 moves by 1. Upward, 99.5 + 1 = 100.5 is held at 100; downward, 0.5 -
             // 1 = -0.5 is held at 0. The stored limit matches the box each time.
             CfgInt()[CfgI::StepIndex] = 3;
             type(tools->txtAlarm[3], QStringLiteral("99.5"));
             QTest::mouseClick(tools->xcmdAlarmUp[3], Qt::LeftButton);
             EXPECT_EQ(tools->txtAlarm[3]->text(), QStringLiteral("100"));
             EXPECT_FLOAT_EQ(CfgSingle()[CfgS::HighWarning], 100.0f);
             type(tools->txtAlarm[2], QStringLiteral("0.5"));
             QTest::mouseClick(tools->xcmdAlarmDn[2], Qt::LeftButton);
             EXPECT_EQ(tools->txtAlarm[2]->text(), QStringLiteral("0"));
             EXPECT_FLOAT_EQ(CfgSingle()[CfgS::LowWarning], 0.0f);
         }},
        {"stepping a box without a value keeps it and sets the not-set value",
         [&] {
             // The box is emptied first and the stored limit set to 33 behind its back. Stepping
             // the empty box does not start from 33; it stores the not-set value again. That still
             // counts as a change, since the other slot is marked.
             type(tools->txtAlarm[2], QString());
             CfgSingle()[CfgS::LowWarning] = 33;
             QTest::mouseClick(tools->xcmdAlarmDn[2], Qt::LeftButton);
             EXPECT_EQ(tools->txtAlarm[2]->text(), none);
             EXPECT_EQ(CfgSingle()[CfgS::LowWarning], -99999.0f);
             EXPECT_EQ(marks(), "-- rg ");
         }},
        {"box 4 changes the reference only; its mark opens nothing",
         [&] {
             // Box 4 and its mark live on the reference tab. Blue is queued but no dialog opens,
             // and the leftover answer is dropped so no later click can take it.
             showTab(2);
             colours = {Blue};
             QTest::mouseClick(tools->lblColorMark[4], Qt::LeftButton);
             EXPECT_TRUE(asked.empty());
             colours.clear();
             // The main window's box 1 text is kept, to show that a reference change does not
             // reach the main window's limit boxes.
             const QString mainText = window->txtAlarm[1]->text();
             type(tools->txtAlarm[4], QStringLiteral("12"));
             CfgInt()[CfgI::StepIndex] = 3;
             QTest::mouseClick(tools->xcmdAlarmUp[4], Qt::LeftButton);
             EXPECT_EQ(tools->txtAlarm[4]->text(), QStringLiteral("13"));
             EXPECT_FLOAT_EQ(CfgSingle()[CfgS::Reference], 13.0f);
             EXPECT_EQ(window->txtAlarm[1]->text(), mainText);
             EXPECT_EQ(marks(), "-- -- ") << "nothing recoloured";
             type(tools->txtAlarm[4], QString());
             // An emptied reference is stored as +99999, where the low limits use -99999.
             EXPECT_EQ(CfgSingle()[CfgS::Reference], 99999.0f);
             // Back to the alarm tab, so the following cases click marks that are shown.
             showTab(0);
         }},
        {"a colour mark: the dialog starts at the zone's colour; grid and graph redone",
         [&] {
             // The dialog must open at Red, the fixture's high alarm colour, and Blue is the
             // answer. The colour is put back to Red afterwards so the next cases start from the
             // fixture's colours.
             colours = {Blue};
             QTest::mouseClick(tools->lblColorMark[1], Qt::LeftButton);
             EXPECT_EQ(asked, std::vector<int32_t>{Red});
             EXPECT_EQ(CfgColor()[CfgC::HighAlarm], Blue);
             EXPECT_EQ(textColor(tools->lblColorMark[1]), Colors::FromBgr(Blue));
             EXPECT_EQ(marks(), "-- rg ");
             CfgColor()[CfgC::HighAlarm] = Red;
         }},
        {"the normal colour: taken, nothing redone at once",
         [&] {
             // The normal colour is taken and shown as the label's background, but no slot is
             // marked for redoing.
             colours = {Yellow};
             QTest::mouseClick(tools->lblNormal, Qt::LeftButton);
             EXPECT_EQ(asked, std::vector<int32_t>{Green});
             EXPECT_EQ(CfgColor()[CfgC::Normal], Yellow);
             EXPECT_EQ(backColor(tools->lblNormal), Colors::FromBgr(Yellow));
             EXPECT_EQ(marks(), "-- -- ");
             CfgColor()[CfgC::Normal] = Green;
         }},
        {"a cancelled dialog changes nothing",
         [&] {
             // One cancel is queued for each of the two clicks. Both dialogs open (two starting
             // colours recorded), yet the colours, the label and the flags all stay as they were.
             colours = {std::nullopt, std::nullopt};
             QTest::mouseClick(tools->lblColorMark[0], Qt::LeftButton);
             QTest::mouseClick(tools->lblNormal, Qt::LeftButton);
             EXPECT_EQ(asked.size(), 2u);
             EXPECT_EQ(CfgColor()[CfgC::LowAlarm], Blue);
             EXPECT_EQ(CfgColor()[CfgC::Normal], Green);
             EXPECT_EQ(textColor(tools->lblColorMark[0]), Colors::FromBgr(Blue));
             EXPECT_EQ(marks(), "-- -- ");
         }},
    };
    // SCOPED_TRACE puts the case's name on any failure inside it. The record and the flags are
    // cleared first, so each case's checks see only its own dialogs and redo flags.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        asked.clear();
        clearMarks();
        c.run();
    }
}

TEST_F(AlarmPage, UncheckingTheHighAlarmRecoloursTheShownGridAndGraphAndMarksTheOtherFile) {
    // The + joins two lines of readings into one file, each line starting with its own RS() cell.
    // Both lines hold 95, above the high alarm of 90.
    ASSERT_NO_FATAL_FAILURE(openFiles(Readings({95, 50, 95}) + Readings({95, 50, 50}), Readings({95})));
    // A graph of the first line, as bars coloured by the alarm zones.
    FlexGrid* cells = grid->MSHGridMain[0];
    SelectBlock(cells, 1, 1, 3, 1);
    Forms::get<frmGrid>(Workspace::get())->mnuGridCellPopUpGraph->trigger();
    // Only the type bits of the style are replaced, by bars, and the colour-by-alarm bit is added;
    // the other style bits are kept. DrawGraph then redraws with the new style.
    int32_t& style = Workspace::get().slot(0).GraphInfo.Style;
    style = (style & ~GraphShared::StyleBit::TypeMask) | GraphShared::StyleBit::Bars |
            GraphShared::StyleBit::ColorByAlarm;
    GraphShared::DrawGraph(Workspace::get().slot(0), false, true);
    ChartView* chart = grid->TChartMain[0];
    ASSERT_TRUE(chart->isVisible());
    // Preconditions: red must be on screen in both the grid and the graph before the box is
    // unchecked, or the zero counts after it would prove nothing.
    ASSERT_GT(pixelsOf(cells, Red), 0);
    ASSERT_GT(pixelsOf(chart, Red), 0);
    // Drawing the graph may have set flags; clearing them means the check after the click sees
    // only what the unchecking did.
    clearMarks();

    // The four enables sit in the top bits, 0x8000 for box 0 down to 0x1000 for box 3. Unchecking
    // box 1 clears 0x4000, so 0xF000 becomes 0xB000.
    clickBox(tools->achkAlarm[1]);
    EXPECT_FALSE(tools->achkAlarm[1]->isChecked());
    EXPECT_EQ(CfgBits(CfgS::AlarmEnables), 0xB000);
    EXPECT_FALSE(tools->txtAlarm[1]->isEnabled());
    EXPECT_FALSE(window->txtAlarm[1]->isEnabled());
    EXPECT_EQ(pixelsOf(cells, Red), 0) << "the grid shows no high alarm";
    EXPECT_EQ(pixelsOf(chart, Red), 0) << "the graph shows no high alarm";
    EXPECT_EQ(marks(), "-- rg ") << "the other file is redone when its tab is shown";

    // Checking the box again puts 0x4000 back and brings red back in both views.
    clickBox(tools->achkAlarm[1]);
    EXPECT_EQ(CfgBits(CfgS::AlarmEnables), 0xF000);
    EXPECT_TRUE(tools->txtAlarm[1]->isEnabled());
    EXPECT_TRUE(window->txtAlarm[1]->isEnabled());
    EXPECT_GT(pixelsOf(cells, Red), 0);
    EXPECT_GT(pixelsOf(chart, Red), 0);
}

TEST_F(AlarmPage, ReadAndSendDoNothingWithoutALink) {
    ASSERT_NO_FATAL_FAILURE(openFiles(Readings({50}), Readings({50})));
    // An instrument entry for the low alarm is filled in, so a read that did happen would have a
    // value to take. The unchanged limit of 10 and the lack of any notice show that neither button
    // did anything.
    DevTables::Get().DevVar[DevGroup::Settings][SettingsTag::LowAlarm].Type = 20;
    DevTables::Get().DevVar[DevGroup::Settings][SettingsTag::LowAlarm].Value = int32_t(300);
    clearMarks();
    QTest::mouseClick(tools->xcmdGetDevAlarms, Qt::LeftButton);
    QTest::mouseClick(tools->xcmdSendDevAlarms, Qt::LeftButton);
    EXPECT_FLOAT_EQ(CfgSingle()[CfgS::LowAlarm], 10.0f);
    EXPECT_EQ(marks(), "-- -- ");
    EXPECT_TRUE(notices.empty());
}

TEST_F(AlarmPage, CrossedLimitsAndTextThatIsNoNumberAreRefusedAndTheLimitKeepsItsValue) {
    ASSERT_NO_FATAL_FAILURE(openFiles(Readings({5, 50, 95}), Readings({50})));
    FlexGrid* cells = grid->MSHGridMain[0];
    // The first file's 95 is the only reading above the high alarm, so its cell alone accounts for
    // the red count. The count must be unchanged once every refusal has run.
    const int redBefore = pixelsOf(cells, Red);
    ASSERT_GT(redBefore, 0);
    ASSERT_GT(pixelsOf(cells, Green), 0);
    const struct {
        const char* name;
        int box;
        const char* typed;
        int text; // the refusal told
        float kept;
    } cases[] = {
        {"low alarm above the high alarm", 0, "95", 844, 10},
        {"high alarm at the low alarm", 1, "10", 844, 90},
        {"low warning above the high warning", 2, "85", 844, 20},
        {"letters", 3, "abc", 845, 80},
        {"letters after a number", 1, "12x", 845, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        notices.clear();
        clearMarks();
        type(tools->txtAlarm[c.box], QString::fromLatin1(c.typed));
        // CfgSingle is indexed by box number. The kept values 10, 90, 20 and 80 are the fixture's
        // LowAlarm, HighAlarm, LowWarning and HighWarning, in box order 0 to 3.
        EXPECT_EQ(CfgSingle()[c.box], c.kept);
        EXPECT_EQ(tools->txtAlarm[c.box]->text(), Basic::LocaleNumberText(c.kept));
        EXPECT_EQ(window->txtAlarm[c.box]->text(), Basic::LocaleNumberText(c.kept));
        EXPECT_TRUE(tools->achkAlarm[c.box]->isChecked()) << "the tick and the limit agree";
        ASSERT_EQ(notices.size(), 1u);
        // Each refusal raises exactly one notice: text 844 for a limit that crosses its partner,
        // 845 for text that is not a number.
        EXPECT_EQ(notices[0].text, LanguageManager::LangText()[c.text]);
        EXPECT_EQ(marks(), "-- -- ") << "nothing to recolour";
    }
    EXPECT_EQ(pixelsOf(cells, Red), redBefore) << "only the high alarm's cell is red";
    EXPECT_GT(pixelsOf(cells, Green), 0);

    // A step that would cross is refused the same way.
    notices.clear();
    // Typing 85 into the low alarm is accepted (85 < 90) and raises no notice. One step of 10 up
    // would make 95, above the high alarm, so it is refused: the limit stays 85 and one notice
    // comes.
    CfgInt()[CfgI::StepIndex] = 4; // by 10
    type(tools->txtAlarm[0], QStringLiteral("85"));
    QTest::mouseClick(tools->xcmdAlarmUp[0], Qt::LeftButton);
    EXPECT_EQ(CfgSingle()[CfgS::LowAlarm], 85.0f);
    EXPECT_EQ(notices.size(), 1u);
}

TEST_F(AlarmPage, ALimitNotSetShowsNoValueInEveryBoxAfterATransferAndInAPanelOpenedLate) {
    const QString none = UnitManager::NoValueText();
    // Read from a transfer while the panel is closed: the panel opens with the limits.
    CfgSingle()[CfgS::LowAlarm] = -99999.0f;
    CfgSingle()[CfgS::HighWarning] = 99999.0f;
    ASSERT_EQ(Forms::find<frmTools>(), nullptr);
    emit Notices::get().thresholdsChanged();
    tools = Forms::find<frmTools>();
    ASSERT_NE(tools, nullptr);
    for (QLineEdit* box : {window->txtAlarm[0], window->txtAlarm[3], tools->txtAlarm[0], tools->txtAlarm[3]})
        EXPECT_EQ(box->text(), none) << box->objectName().toStdString();
    // The high alarm was not touched and keeps the fixture's 90 in both boxes.
    EXPECT_EQ(window->txtAlarm[1]->text(), QStringLiteral("90"));
    EXPECT_EQ(tools->txtAlarm[1]->text(), QStringLiteral("90"));

    // Closed, then opened again by the main window switching a limit off.
    tools->unload();
    ASSERT_EQ(Forms::find<frmTools>(), nullptr);
    // QLineEdit::setText clears the modified flag, so it is set again to match a user's edit
    // before the focus-out that commits it.
    window->txtAlarm[1]->setText(QString());
    window->txtAlarm[1]->setModified(true); // as the user's emptying leaves it
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(window->txtAlarm[1], &out);
    tools = Forms::find<frmTools>();
    ASSERT_NE(tools, nullptr) << "an edit in the main window opens the panel";
    EXPECT_EQ(tools->txtAlarm[1]->text(), none);
    EXPECT_EQ(window->txtAlarm[1]->text(), none);
    EXPECT_EQ(CfgSingle()[CfgS::HighAlarm], 99999.0f);
}

class ReferencePage : public ToolsPages {
protected:
    void SetUp() override {
        ToolsPages::SetUp();
        // Opens on group 2, tab 2, the reference page. Both files hold 12.5 as their first
        // reading.
        ASSERT_NO_FATAL_FAILURE(openFiles(Readings({12.5f, 30}), Readings({12.5f}), 2, 2));
    }
    // The text a slot's grid cell shows, as opposed to the value stored for it.
    QString shown(uint8_t slot, int row, int col) const {
        return grid->MSHGridMain[slot]->TextMatrix(row, col);
    }
    // Picks normal (0) or differential (1) and then presses Apply; the tests show that typing or
    // picking the mode alone changes no grid.
    void apply(bool differential) {
        clickBox(tools->aoptMeasMode[differential ? 1 : 0]);
        QTest::mouseClick(tools->xcmdDiffApplied, Qt::LeftButton);
    }
};

TEST_F(ReferencePage, AppliedToTheShownFileOnlyAndOnlyByTheApplyButton) {
    const TestSupport::LocaleScope german{QLocale(QLocale::German, QLocale::Germany)};
    // Draws slot 0 once, so the first check reads the absolute value 12,5.
    grid->ShowGridData(Workspace::get().slot(0), false);
    EXPECT_TRUE(tools->aoptMeasMode[0]->isChecked()) << "normal mode at load";
    type(tools->txtAlarm[4], QStringLiteral("10"));
    EXPECT_EQ(shown(0, 1, 1), QStringLiteral("12,5")) << "nothing before apply";
    apply(true);
    // In differential mode the reference of 10 is taken from each reading: 12.5 - 10 = 2.5. Only
    // the shown slot gets the reference; slot 1 keeps 0.
    EXPECT_EQ(shown(0, 1, 1), QStringLiteral("2,5"));
    EXPECT_FLOAT_EQ(Workspace::get().slot(0).GridDiffRef, 10.0f);
    EXPECT_EQ(Workspace::get().slot(1).GridDiffRef, 0.0f) << "the other file stays absolute";

    type(tools->txtAlarm[4], QStringLiteral("2"));
    EXPECT_EQ(shown(0, 1, 1), QStringLiteral("2,5")) << "a new reference waits for apply";
    // Normal mode applies reference 0, which brings back the absolute 12,5.
    apply(false);
    EXPECT_EQ(shown(0, 1, 1), QStringLiteral("12,5"));
    EXPECT_EQ(Workspace::get().slot(0).GridDiffRef, 0.0f);

    // A reference box without a number applies 0.
    type(tools->txtAlarm[4], QString());
    // An empty box applies 0, so differential mode shows the absolute value again.
    apply(true);
    EXPECT_EQ(Workspace::get().slot(0).GridDiffRef, 0.0f);
    EXPECT_EQ(shown(0, 1, 1), QStringLiteral("12,5"));
}

TEST_F(ReferencePage, TheInstrumentsReferenceAndModeAreTakenWithoutTouchingTheGrid) {
    // Display in a unit of ten times the instrument's (identity 1, exponents 0 and 1).
    UnitManager::Units()[0].ConvId = 1;
    UnitManager::Units()[1] = UnitManager::Units()[0];
    UnitManager::Units()[1].Exponent = 1;
    UnitManager::CurUnit() = 1;
    DevTables::Get().DevVar[DevGroup::Settings][SettingsTag::Reference].Type = 20;
    DevTables::Get().DevVar[DevGroup::Settings][SettingsTag::Reference].Value =
        int32_t(250);           // 25.0 in the instrument's unit
    // Sets4 of 0 reads as differential mode and 0x80 as normal, as the option checks below show.
    LinkState::Get().Sets4 = 0; // differential mode
    grid->ShowGridData(Workspace::get().slot(0), false);
    const QString before = shown(0, 1, 1);
    // As after a connection: the instrument's buttons stay enabled when the link drops.
    tools->xcmdGetDevDiff->setEnabled(true);
    tools->xcmdGetDevMeasMode->setEnabled(true);

    QTest::mouseClick(tools->xcmdGetDevDiff, Qt::LeftButton);
    EXPECT_EQ(tools->txtAlarm[4]->text(), Basic::LocaleNumberText(2.5f));
    EXPECT_FLOAT_EQ(CfgSingle()[CfgS::Reference], 2.5f);
    QTest::mouseClick(tools->xcmdGetDevMeasMode, Qt::LeftButton);
    EXPECT_TRUE(tools->aoptMeasMode[1]->isChecked());
    EXPECT_FALSE(tools->aoptMeasMode[0]->isChecked());
    // Taking the reference and the mode only fills the box and the options: the grid text and the
    // slot's reference stay unchanged until Apply.
    EXPECT_EQ(shown(0, 1, 1), before);
    EXPECT_EQ(Workspace::get().slot(0).GridDiffRef, 0.0f);

    LinkState::Get().Sets4 = 0x80;
    QTest::mouseClick(tools->xcmdGetDevMeasMode, Qt::LeftButton);
    EXPECT_TRUE(tools->aoptMeasMode[0]->isChecked());

    // An instrument that describes no reference leaves the box as it is.
    DevTables::Get().DevVar[DevGroup::Settings][SettingsTag::Reference].Type = 255;
    type(tools->txtAlarm[4], QStringLiteral("7"));
    QTest::mouseClick(tools->xcmdGetDevDiff, Qt::LeftButton);
    EXPECT_FLOAT_EQ(CfgSingle()[CfgS::Reference], 7.0f);
}

} // namespace

namespace {

TEST_F(AlarmPage, LimitsEnablesColoursFilterAndAreaWordsComeBackAfterARestart) {
    ASSERT_NO_FATAL_FAILURE(openFiles(Readings({50}), Readings({50})));
    type(tools->txtAlarm[0], QStringLiteral("15"));
    type(tools->txtAlarm[3], QStringLiteral("70.5"));
    // Unchecking box 2 clears 0x2000, which gives the 0xD000 asserted below.
    clickBox(tools->achkAlarm[2]);
    colours = {Yellow};
    QTest::mouseClick(tools->lblColorMark[3], Qt::LeftButton);
    showTab(1);
    clickBox(tools->achkDelCell[1]);
    clickBox(tools->achkDelDate[2]);
    clickBox(tools->aoptFilterApplied[0]);
    QTest::mouseClick(tools->imgTools[3], Qt::LeftButton);
    clickBox(tools->aoptStatApplied[0]);
    // These copies of the settings are taken before saving; after the reload, every limit and the
    // changed colours are compared with them.
    const auto singles = CfgSingle();
    const auto colors = CfgColor();
    ASSERT_EQ(CfgBits(CfgS::AlarmEnables), 0xD000);
    ASSERT_EQ(CfgBits(CfgS::Filter), 0x4100);
    ASSERT_EQ(CfgBits(CfgS::WholeFile), 0xC000);

    // The save goes into the test program's own folder that main sets up. Reset followed by
    // LoadConfig then makes every value come only from that saved file.
    ASSERT_TRUE(ConfigManager::SaveConfig());
    QTest::mouseClick(tools->imgClose, Qt::LeftButton);
    ConfigManager::Reset();
    ConfigManager::LoadConfig();
    for (int k = 0; k <= 7; ++k) EXPECT_FLOAT_EQ(CfgSingle()[k], singles[k]) << k;
    for (int k : {0, 1, 2, 3, 20}) EXPECT_EQ(CfgColor()[k], colors[k]) << k;

    // The panel was closed before the reload, so this opens it fresh and it must show the loaded
    // values, not ones it kept.
    tools = Forms::get<frmTools>(Workspace::get(), Report::get());
    EXPECT_EQ(tools->txtAlarm[0]->text(), QStringLiteral("15"));
    EXPECT_FALSE(tools->achkAlarm[2]->isChecked());
    EXPECT_FALSE(tools->txtAlarm[2]->isEnabled());
    EXPECT_EQ(tools->lblColorMark[3]->palette().color(QPalette::WindowText), Colors::FromBgr(Yellow));
    EXPECT_TRUE(tools->achkDelCell[1]->isChecked());
    EXPECT_TRUE(tools->achkDelDate[2]->isChecked());
    EXPECT_TRUE(tools->aoptFilterApplied[0]->isChecked());
    EXPECT_TRUE(tools->aoptStatApplied[0]->isChecked());
    EXPECT_TRUE(tools->aoptErrApplied[1]->isChecked());
}

} // namespace
