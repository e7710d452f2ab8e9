// The instrument settings and lab-mode settings dialogs: what they compute, and both driven as a
// user drives them (steppers, tabs, handovers to the other settings dialogs, OK and Cancel).
#include "../link/CommandTestSupport.h"
#include "SimScript.h"
#include "TestSupport.h"
#include "core/ConfigManager.h"
#include "core/LanguageManager.h"
#include "core/SettingNames.h"
#include "core/TextNumbers.h"
#include "core/UnitManager.h"
#include "core/WindowStates.h"
#include "data/Workspace.h"
#include "instrument/SettingsRules.h"
#include "instrument/frmConfigDev.h"
#include "instrument/frmConfigLab.h"
#include "link/DevCommands.h"
#include "link/DevScript.h"
#include "mainwindow/MDIMain.h"
#include "mainwindow/frmConfigSoft.h"
#include "platform/Forms.h"
#include "platform/Shape.h"
#include "reports/Report.h"
#include "tools/frmTools.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

using ConfigManager::CfgInt;
using ConfigManager::CfgSingle;
using SettingsRules::Stepped;

// Values 0.00 .. 2000.00 with two decimals.
UnitManager::UnitDef hundredths() {
    // The bounds below are in hundredths, so Max 200000 is the 2000.00 that the stepping cases
    // clamp to and Min 0 is the floor they reach going down.
    UnitManager::UnitDef unit;
    unit.Decimals = 2;
    unit.Threshold = 1000000;
    unit.Min = 0;
    unit.Max = 200000;
    unit.InUse = true;
    return unit;
}

// Numeric cells here use the default type 2; the tests pass 255 together with DevScript::NoValue
// for a cell without a value, and 4 for text cells.
DevScript::DevVarRec cell(DevScript::DevValue value, uint8_t type = 2) {
    DevScript::DevVarRec rec;
    rec.Type = type;
    rec.Value = std::move(value);
    return rec;
}

// The step index picks the step size as a power of ten: from a box of 100, index 1 gives 100.01, 2
// gives 100.1, 3 gives 101, 4 gives 110, 5 gives 200 and 6 gives 1100.
TEST(InstrumentSettingsRules, StepsByTheEditStepAndStoresWhatTheBoxShows) {
    const std::optional<UnitManager::UnitDef> unit = hundredths();
    // box is the text the dialog shows, k the threshold slot, up the direction, and shown and
    // stored the expected box text and the stored single.
    struct Case {
        const char* box;
        int k;
        bool up;
        int16_t stepIndex;
        const char* shown;
        float stored;
    };
    // In the clamped cases, 1500 + 1000 = 2500 is held at 2000, and 100 - 1000 = -900 is held at
    // 0. With no value, slot 0 stores -99999 while slots 1 and 2 store 99999, whichever direction
    // is clicked.
    const Case cases[] = {
        {"100", 0, true, 1, "100.01", 100.01f},
        {"100", 0, true, 2, "100.1", 100.1f},
        {"100", 1, true, 3, "101", 101.0f},
        {"100", 1, true, 4, "110", 110.0f},
        {"100", 2, true, 5, "200", 200.0f},
        {"100", 2, true, 6, "1100", 1100.0f},
        {"100", 0, false, 3, "99", 99.0f},
        // Clamped to the unit's range, and the threshold with it.
        {"1500", 1, true, 6, "2000", 2000.0f},
        {"100", 0, false, 6, "0", 0.0f},
        // The box keeps six characters, and so does the threshold.
        {"1234.5", 1, true, 1, "1234.5", 1234.5f},
        // A number beyond the single range: cut to six characters like any other, box and threshold alike.
        {"1e300", 1, true, 3, "3.4028", 3.4028f},
        // No value: the box keeps its text, the threshold has no limit.
        {"----- ", 0, true, 3, "----- ", -99999.0f},
        {"----- ", 1, false, 3, "----- ", 99999.0f},
        {"----- ", 2, true, 3, "----- ", 99999.0f},
    };
    for (const Case& c : cases) {
        // The trace names the box and the step index, so a failing row can be told apart from its
        // neighbours.
        SCOPED_TRACE(c.box + std::string(" step index ") + std::to_string(c.stepIndex));
        const std::optional<Stepped> s =
            SettingsRules::StepThreshold(QString::fromLatin1(c.box), c.k, c.up, c.stepIndex, unit);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->text, QString::fromLatin1(c.shown));
        EXPECT_FLOAT_EQ(s->stored, c.stored);
    }
    // Only the exact no-value text "----- " steps to a limit; a shorter run of dashes, letters or
    // an empty box gives no result at all.
    for (const char* none : {"----", "abc", ""})
        EXPECT_FALSE(SettingsRules::StepThreshold(QString::fromLatin1(none), 2, true, 3, unit)) << none;
    // Without a unit, the box text becomes the no-value text and slot 1 stores its open limit of
    // 99999, even though "5" is a number.
    const std::optional<Stepped> noUnit =
        SettingsRules::StepThreshold(QStringLiteral("5"), 1, true, 3, std::nullopt);
    ASSERT_TRUE(noUnit);
    EXPECT_EQ(noUnit->text, UnitManager::NoValueText());
    EXPECT_FLOAT_EQ(noUnit->stored, 99999.0f);
}

// Up adds one and stops at the bound (119 stays 119). Down stops at 2 (3 gives 2, 2 stays 2), but
// 0 is left as it is. A value above the bound is not raised further, yet stepping down brings it
// to the bound: 255 becomes 254.
TEST(InstrumentSettingsRules, CountersStayWithinTheirBounds) {
    using SettingsRules::StepCounter;
    EXPECT_EQ(StepCounter(0, true, 119), 1);
    EXPECT_EQ(StepCounter(0, false, 119), 0);
    EXPECT_EQ(StepCounter(3, false, 119), 2);
    EXPECT_EQ(StepCounter(2, false, 119), 2);
    EXPECT_EQ(StepCounter(119, true, 119), 119);
    EXPECT_EQ(StepCounter(255, true, 254), 255);
    EXPECT_EQ(StepCounter(255, false, 254), 254);
}

// Minutes are counts * 100 / (scale * 60), rounded down: 600 * 100 / (100 * 60) = 10, 599 gives
// 9.98, so 9, and 300 * 100 / (50 * 60) = 10. A zero scale or a scale cell without a value gives
// no result.
TEST(InstrumentSettingsRules, AutoOffMinutesOnlyFromUsableCells) {
    using SettingsRules::AutoOffMinutes;
    EXPECT_EQ(AutoOffMinutes(cell(int32_t(600)), cell(int32_t(100))), 10) << "one count a second";
    EXPECT_EQ(AutoOffMinutes(cell(int32_t(599)), cell(int32_t(100))), 9) << "rounded down";
    EXPECT_EQ(AutoOffMinutes(cell(int32_t(300)), cell(int32_t(50))), 10);
    EXPECT_FALSE(AutoOffMinutes(cell(int32_t(600)), cell(int32_t(0))));
    EXPECT_FALSE(AutoOffMinutes(cell(int32_t(600)), cell(int32_t(DevScript::NoValue), 255)));
    // 40000 counts and 30000 * 100 / 60 = 50000 minutes both fit in an unsigned 16-bit value, so
    // the limit these cases check is the signed range up to 32767.
    EXPECT_FALSE(AutoOffMinutes(cell(int32_t(40000)), cell(int32_t(100)))) << "beyond 16 bits";
    EXPECT_FALSE(AutoOffMinutes(cell(int32_t(30000)), cell(int32_t(1)))) << "minutes beyond 16 bits";
    // SixteenBit takes a byte cell as its number, but refuses a value below the signed 16-bit
    // range and any text cell.
    EXPECT_EQ(SettingsRules::SixteenBit(cell(uint8_t(80))), 80);
    EXPECT_FALSE(SettingsRules::SixteenBit(cell(int32_t(-40000))));
    EXPECT_FALSE(SettingsRules::SixteenBit(cell(QStringLiteral("fast"))));
}

TEST(InstrumentSettingsRules, GainRowsAndDateOptions) {
    // Entries left at the zero address count as unused; only those given an address become gain
    // rows.
    std::array<DevScript::ScriptVar, 16> vars{};
    for (int i : {2, 3, 4}) vars[i].Addr = 0x100 + i;
    EXPECT_EQ(SettingsRules::GainEntries(vars), (std::vector<int>{2, 3, 4}));
    for (auto& v : vars) v.Addr = 0x200;
    EXPECT_EQ(SettingsRules::GainEntries(vars), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}))
        << "eight rows at most";
    // Only entry 15 keeps an address. The result is empty, so the scan covers entries 0 to 14
    // alone.
    for (int i = 0; i < 15; ++i) vars[i].Addr = 0;
    EXPECT_TRUE(SettingsRules::GainEntries(vars).empty()) << "entry 15 is not looked at";

    // Bit 0x80 of the first argument stands for the clock, and bit 0x08 of the second picks month
    // first. Without the clock bit, neither order is offered.
    EXPECT_TRUE(SettingsRules::DateFormat(0x80, 0x00).dayFirst);
    EXPECT_TRUE(SettingsRules::DateFormat(0x80, 0x08).monthFirst);
    EXPECT_FALSE(SettingsRules::DateFormat(0x80, 0x08).dayFirst);
    const SettingsRules::DateOptions noClock = SettingsRules::DateFormat(0x00, 0x08);
    EXPECT_FALSE(noClock.dayFirst || noClock.monthFirst);
}

TEST(LabSettingsRules, GroupingRoundTripsAndNumbers) {
    using SettingsRules::GroupingShown;
    using SettingsRules::GroupingStored;
    // A grouping of 7 is shown as groups of N, with the number right-aligned behind a blank.
    const SettingsRules::Grouping seven = GroupingShown(7);
    EXPECT_TRUE(seven.groupsOfN && !seven.byInstrument);
    EXPECT_EQ(seven.number, QStringLiteral(" 7"));
    // The number is read back from the shown text, so " 7" round-trips to 7.
    EXPECT_EQ(GroupingStored(false, true, seven.number), 7);
    EXPECT_TRUE(GroupingShown(0).byInstrument);
    EXPECT_FALSE(GroupingShown(1).groupsOfN || GroupingShown(1).byInstrument);
    // When neither box is ticked, the stored value is 1 whatever the number says; when the
    // instrument box is ticked, it is 0, even with groups of N ticked too.
    EXPECT_EQ(GroupingStored(false, false, QStringLiteral("12")), 1);
    EXPECT_EQ(GroupingStored(true, true, QStringLiteral("12")), 0);
    // A negative number is stored by its size, and anything over 32767 is held at that limit.
    EXPECT_EQ(GroupingStored(false, true, QStringLiteral("-5")), 5);
    EXPECT_EQ(GroupingStored(false, true, QStringLiteral("-500")), 500);
    EXPECT_EQ(GroupingStored(false, true, QStringLiteral("99999")), 32767) << "held at the 16-bit limit";
    // Ticking groups of N with an empty number or 1 proposes 2; any other number is kept.
    EXPECT_EQ(SettingsRules::GroupNumberOnClick(QString()), QStringLiteral("2"));
    EXPECT_EQ(SettingsRules::GroupNumberOnClick(QStringLiteral("1")), QStringLiteral("2"));
    EXPECT_EQ(SettingsRules::GroupNumberOnClick(QStringLiteral("3")), QStringLiteral("3"));
    // Typing caps a positive entry at 99 but leaves a negative one as typed; only storing then
    // drops its sign.
    EXPECT_EQ(SettingsRules::GroupNumberTyped(QStringLiteral("150")), QStringLiteral("99"));
    EXPECT_EQ(SettingsRules::GroupNumberTyped(QStringLiteral("-500")), QStringLiteral("-500"));
    // LeadingNumber reads the longest number at the start and ignores what follows ("12abc" gives
    // 12, "1.5.3" gives 1.5). It accepts an exponent and a "&H" hex prefix in either case, and
    // gives 0 when nothing at the start is a number.
    const std::pair<const char*, double> numbers[] = {{" 7", 7},     {"12abc", 12},   {"abc", 0},
                                                      {"", 0},       {"-2.5e1", -25}, {"&H1F", 31},
                                                      {"&hff", 255}, {"1.5.3", 1.5}};
    for (const auto& [text, value] : numbers) EXPECT_EQ(SettingsRules::LeadingNumber(text), value) << text;
}

// ---- The dialogs ----

class SettingsDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        // The main window owns the services the dialogs reach through Workspace::get().
        main = std::make_unique<MDIMain>(MDIMain::DefaultServices());
        // As large as on a common desktop: the dialogs stand where their geometry puts them.
        main->resize(1200, 900);
        main->show();
        // The settings dialogs share this stored position in twips; each test below expects a new
        // dialog to open at (600, 300).
        CfgDlgLeft() = 600;
        CfgDlgTop() = 300;
    }
    void TearDown() override { main.reset(); }

    // A linked instrument with a clock, two languages, thresholds in hundredths and three gains.
    static void linkInstrument() {
        LinkState::Get().Connected = true;
        LinkState::Get().OneUnit = 1;
        // 0x80 is the clock bit and 0x08 the month-first bit that the DateFormat test checks, so
        // the dialog is expected to tick the month-first option.
        LinkState::Get().HardCfg = 0x80;
        LinkState::Get().Sets1 = 0x08;
        // Lang 1 selects "Deutsch", the list entry whose number is Lang + 1.
        LinkState::Get().Lang = 1;
        UnitManager::Units()[1] = hundredths();
        DevTables::Get().DevLangs[0] = {1, QStringLiteral("English")};
        DevTables::Get().DevLangs[1] = {2, QStringLiteral("Deutsch")};
        // The entry with number 0 and no name ends the language list, so the combo box holds two
        // languages.
        DevTables::Get().DevLangs[2] = {0, QString()};
        // With the hundredths unit in slot OneUnit, 50000 shows as 500 and 150000 as 1500.
        DevTables::Get().DevVar[DevGroup::Settings][SettingsTag::LowAlarm] = cell(int32_t(50000));
        DevTables::Get().DevVar[DevGroup::Settings][SettingsTag::HighAlarm] = cell(int32_t(150000));
        DevTables::Get().DevVar[DevGroup::Settings][SettingsTag::Reference] =
            cell(int32_t(DevScript::NoValue), 255);
        // 1200 counts at scale 100 give 1200 * 100 / (100 * 60) = 20 minutes, the value expected
        // in the auto-off box.
        DevTables::Get().DevVar[DevGroup::Settings][SettingsTag::AutoOff] = cell(int32_t(1200));
        DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::TickScale] = cell(int32_t(100));
        DevTables::Get().DevVar[DevGroup::Settings][SettingsTag::Keyboard] = cell(int32_t(255));
        // Four text cells from OwnerData onward; the dialog shows the last of them in
        // txtRegister[4].
        const char* owner[4] = {"Ann", "555", "ann", "example.invalid"};
        for (int k = 0; k < 4; ++k)
            DevTables::Get().DevVar[DevGroup::Settings][SettingsTag::OwnerData + k] =
                cell(QString::fromLatin1(owner[k]), 4);
        // Gains sit at entries 2 to 4 only, so dialog rows 0 to 2 show "Gain 2" to "Gain 4" in dB.
        for (int i : {2, 3, 4}) {
            DevTables::Get().LiveVars2[i].Addr = 0x300 + i;
            DevTables::Get().LiveVars2[i].Name = QStringLiteral("Gain %1").arg(i);
            DevTables::Get().LiveVars2[i].Value = int32_t(10 * i);
            UnitManager::LiveVar2Units()[i].Symbol = QStringLiteral("dB");
        }
    }

    TestSupport::ProgramFolderScope folder;
    std::unique_ptr<MDIMain> main;
};

TEST_F(SettingsDialogs, InstrumentSettingsWithoutALink) {
    // Without linkInstrument, the link state and device tables keep whatever they hold at the
    // start of the test.
    frmConfigDev* d = Forms::get<frmConfigDev>(Workspace::get());
    // The dialog opens at the shared position that SetUp stored; the size allows 15 twips either
    // way.
    EXPECT_EQ(d->rectTwips().topLeft(), QPointF(600, 300));
    EXPECT_NEAR(d->rectTwips().width(), 11020, 15);
    EXPECT_NEAR(d->rectTwips().height(), 7900, 15);
    EXPECT_EQ(d->atabConfig->count(), 4);
    EXPECT_EQ(d->atabConfig->tabText(3), LanguageManager::LangText()[Txt::DevSetOutRangeWarnings]);
    // These two boxes are filled without a link; the expectations below show that the keyboard
    // counter behind the box does not start from its text.
    EXPECT_EQ(d->txtUsrDevSet[0]->text(), QStringLiteral("123.00"));
    EXPECT_EQ(d->txtUsrDevSet[4]->text(), QStringLiteral("255"));
    // With no instrument, none of the nine gain rows is shown and no stepper is enabled.
    for (int k = 0; k < 9; ++k)
        EXPECT_TRUE(d->txtDevSet[k]->isHidden() && !d->xcmdDevUp[k]->isEnabled()) << k;
    d->xcmdUsrDevDn[3]->click();
    EXPECT_EQ(d->txtUsrDevSet[3]->text(), QStringLiteral("255"))
        << "the counter starts at 0: down does nothing";
    d->xcmdUsrDevUp[3]->click();
    EXPECT_EQ(d->txtUsrDevSet[3]->text(), QStringLiteral("1"));
    EXPECT_TRUE(d->lblFormTitle->text().isEmpty());
}

TEST_F(SettingsDialogs, InstrumentSettingsOfALinkedInstrument) {
    // linkInstrument must run before the dialog opens, because the dialog reads the tables as it
    // opens.
    linkInstrument();
    frmConfigDev* d = Forms::get<frmConfigDev>(Workspace::get());
    EXPECT_EQ(d->scmbLanguage->count(), 2);
    EXPECT_EQ(d->scmbLanguage->currentText(), QStringLiteral("Deutsch")) << "entry Lang + 1 of the list";
    EXPECT_EQ(d->txtUsrDevSet[0]->text(), QStringLiteral("500"));
    EXPECT_EQ(d->txtUsrDevSet[1]->text(), QStringLiteral("1500"));
    EXPECT_EQ(d->txtUsrDevSet[2]->text(), QStringLiteral("----"));
    EXPECT_EQ(d->txtUsrDevSet[3]->text(), QStringLiteral("20"));
    EXPECT_EQ(d->txtUsrDevSet[4]->text(), QStringLiteral("255"));
    EXPECT_EQ(d->txtRegister[4]->text(), QStringLiteral("example.invalid"));
    // Clock bit plus month-first bit: MDA is ticked and DMA is not.
    EXPECT_TRUE(d->aoptUsrDevSetMDA->isChecked());
    EXPECT_FALSE(d->aoptUsrDevSetDMA->isChecked());
    // The three addressed gains fill rows 0 to 2 of tab 1; row 3 stays hidden.
    for (int row = 0; row < 3; ++row) {
        EXPECT_TRUE(d->txtDevSet[row]->isVisibleTo(d->picMyTab[1]) && d->xcmdDevUp[row]->isEnabled()) << row;
        EXPECT_TRUE(d->shpDevSet[row]->isVisibleTo(d->picMyTab[1])) << row;
        EXPECT_EQ(d->lblDevTitle[row]->text(), QStringLiteral("Gain %1").arg(row + 2));
        EXPECT_EQ(d->lblDevUnit[row]->text(), QStringLiteral("dB"));
    }
    EXPECT_FALSE(d->txtDevSet[3]->isVisibleTo(d->picMyTab[1]));
    // The keyboard came with 255: up does nothing, down steps from it.
    d->xcmdUsrDevUp[4]->click();
    EXPECT_EQ(d->txtUsrDevSet[4]->text(), QStringLiteral("255"));
    d->xcmdUsrDevDn[4]->click();
    EXPECT_EQ(d->txtUsrDevSet[4]->text(), QStringLiteral("254"));
    // The reference without a value does not step.
    d->xcmdUsrDevUp[2]->click();
    EXPECT_EQ(d->txtUsrDevSet[2]->text(), QStringLiteral("----"));
    // A stepper on a box without a value leaves the stored reference at its starting 0.
    EXPECT_EQ(CfgSingle()[CfgS::Reference], 0.0f) << "nothing stored";
}

TEST_F(SettingsDialogs, NineAddressedGainsShowEightRowsAndAClocklessInstrumentNoDateFormat) {
    linkInstrument();
    // Clearing the clock bit takes the date options away, while all sixteen gain entries get an
    // address.
    LinkState::Get().HardCfg = 0;
    for (int i = 0; i < 16; ++i) DevTables::Get().LiveVars2[i].Addr = 0x400 + i;
    frmConfigDev* d = Forms::get<frmConfigDev>(Workspace::get());
    // GainEntries caps the rows at eight, so row 8 stays hidden although more entries are
    // addressed.
    for (int row = 0; row < 9; ++row)
        EXPECT_EQ(d->txtDevSet[row]->isVisibleTo(d->picMyTab[1]), row < 8) << row;
    EXPECT_FALSE(d->aoptUsrDevSetDMA->isChecked() || d->aoptUsrDevSetMDA->isChecked());
    // The date options sit on tab 0, which is shown first so that the clicks reach visible
    // buttons.
    d->atabConfig->setCurrentIndex(0);
    d->aoptUsrDevSetDMA->click();
    d->aoptUsrDevSetMDA->click();
    EXPECT_FALSE(d->aoptUsrDevSetDMA->isChecked() || d->aoptUsrDevSetMDA->isChecked());
}

TEST_F(SettingsDialogs, CellsThatCannotBeComputedShowNoValue) {
    linkInstrument();
    // A tick scale of 0 makes the auto-off minutes impossible, and 70000 is beyond the signed
    // 16-bit range of the keyboard counter.
    DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::TickScale] = cell(int32_t(0));
    DevTables::Get().DevVar[DevGroup::Settings][SettingsTag::Keyboard] = cell(int32_t(70000));
    // OneUnit moves off slot 1, the only unit slot that linkInstrument fills, so both alarm
    // thresholds lose their unit and show no value.
    LinkState::Get().OneUnit = 16;
    frmConfigDev* d = Forms::get<frmConfigDev>(Workspace::get());
    for (int k : {0, 1, 3, 4}) EXPECT_EQ(d->txtUsrDevSet[k]->text(), UnitManager::NoValueText()) << k;
    // Steppers on boxes that show no value leave them unchanged.
    d->xcmdUsrDevUp[3]->click();
    d->xcmdUsrDevDn[4]->click();
    EXPECT_EQ(d->txtUsrDevSet[3]->text(), UnitManager::NoValueText());
    EXPECT_EQ(d->txtUsrDevSet[4]->text(), UnitManager::NoValueText());
}

TEST_F(SettingsDialogs, ThresholdSteppersStoreWhatTheBoxShowsAndTheAlarmBoxesFollow) {
    linkInstrument();
    CfgInt()[CfgI::StepIndex] = 6; // steps of 1000
    frmConfigDev* d = Forms::get<frmConfigDev>(Workspace::get());
    // 1500 + 1000 = 2500 is held at the unit's 2000, and that clamped figure is what is stored and
    // pushed to the alarm boxes.
    d->xcmdUsrDevUp[1]->click();
    EXPECT_EQ(d->txtUsrDevSet[1]->text(), QStringLiteral("2000"));
    EXPECT_EQ(CfgSingle()[CfgS::HighAlarm], 2000.0f) << "the box's clamped value, not 2500";
    // The new high alarm is copied into the main window and into the tools form; the test opens
    // the tools form to check it.
    EXPECT_EQ(main->txtAlarm[1]->text(), QStringLiteral("2000"));
    EXPECT_EQ(Forms::get<frmTools>(Workspace::get(), Report::get())->txtAlarm[1]->text(),
              QStringLiteral("2000"));
    // Step index 3 steps by 1: the low alarm 500 goes down to 499 and is stored at once.
    CfgInt()[CfgI::StepIndex] = 3;
    d->xcmdUsrDevDn[0]->click();
    EXPECT_EQ(CfgSingle()[CfgS::LowAlarm], 499.0f);
    // A no-value box stepped down stores the low threshold's open limit of -99999.
    d->txtUsrDevSet[0]->setText(UnitManager::NoValueText());
    d->xcmdUsrDevDn[0]->click();
    EXPECT_EQ(CfgSingle()[CfgS::LowAlarm], -99999.0f);
    d->txtUsrDevSet[0]->setText(QStringLiteral("typed"));
    d->xcmdUsrDevDn[0]->click();
    EXPECT_EQ(CfgSingle()[CfgS::LowAlarm], -99999.0f) << "a box holding no number does not step";
    // OK and Cancel store nothing more; the thresholds stay.
    d->xcmdCancel->click();
    EXPECT_FALSE(Forms::find<frmConfigDev>());
    EXPECT_EQ(CfgSingle()[CfgS::HighAlarm], 2000.0f);
}

TEST_F(SettingsDialogs, HandoversKeepTheSharedPositionAndTheTabs) {
    frmConfigDev* dev = Forms::get<frmConfigDev>(Workspace::get());
    // Each dialog keeps its last tab in its own CfgDlgTab slot: 2 for the instrument dialog, 1 for
    // the lab dialog.
    dev->atabConfig->setCurrentIndex(2);
    EXPECT_EQ(CfgDlgTab()[2], 2);
    // Moving the dialog updates the shared position that the next dialog opened by a handover
    // takes over.
    dev->moveTwips(900, 450);
    // The images pick a dialog by index: 0 software, 1 lab, 2 instrument. Clicking the dialog's
    // own index keeps it open.
    dev->imgTools_Click(2);
    EXPECT_EQ(Forms::find<frmConfigDev>(), dev) << "its own image does nothing";
    // Handing over closes the instrument dialog and opens the lab dialog in its place.
    dev->imgTools_Click(1);
    EXPECT_FALSE(Forms::find<frmConfigDev>());
    frmConfigLab* lab = Forms::find<frmConfigLab>();
    ASSERT_TRUE(lab);
    EXPECT_EQ(lab->rectTwips().topLeft(), QPointF(900, 450));
    lab->atabConfig->setCurrentIndex(1);
    EXPECT_EQ(CfgDlgTab()[1], 1);
    // The instrument dialog comes back on the tab kept in its slot and at the moved position.
    lab->imgTools_Click(2);
    dev = Forms::find<frmConfigDev>();
    ASSERT_TRUE(dev);
    EXPECT_EQ(dev->atabConfig->currentIndex(), 2) << "the last tab it showed";
    EXPECT_EQ(dev->rectTwips().topLeft(), QPointF(900, 450));
    dev->imgTools_Click(0);
    frmConfigSoft* soft = Forms::find<frmConfigSoft>();
    ASSERT_TRUE(soft);
    EXPECT_EQ(soft->rectTwips().topLeft(), QPointF(900, 450));
    // Cancel closes the software dialog; the lab dialog opened next still starts on the tab kept
    // in slot 1.
    soft->xcmdCancel->click();
    lab = Forms::get<frmConfigLab>(Workspace::get());
    EXPECT_EQ(lab->atabConfig->currentIndex(), 1);
    lab->imgTools_Click(0);
    EXPECT_TRUE(Forms::find<frmConfigSoft>());
    EXPECT_FALSE(Forms::find<frmConfigLab>());
}

TEST_F(SettingsDialogs, LabSettingsLoadAndStore) {
    // Each integer setting picks the index of its option button, and grouping 7 ticks groups of N
    // with " 7" in the box.
    CfgInt()[CfgI::LabStorage] = 2;
    CfgInt()[CfgI::LabIncrement] = 1;
    CfgInt()[CfgI::LabGrouping] = 7;
    CfgInt()[CfgI::LabGraph] = 4;
    CfgInt()[CfgI::LabTrace] = 0;
    // Bit 0x8000 ticks the first alarm box and 0x4000 would tick the second; bit 0x0001 has no box
    // of its own here.
    ConfigManager::SetCfgBits(CfgS::LabOptions, 0x8001);
    frmConfigLab* lab = Forms::get<frmConfigLab>(Workspace::get());
    EXPECT_EQ(lab->lblFormTitle->text(), QStringLiteral("Configuracion del Modo Lab"));
    EXPECT_EQ(lab->atabConfig->tabText(0), QStringLiteral("Grillas (Datos)"));
    EXPECT_TRUE(lab->aoptLabStore[2]->isChecked() && lab->aoptLabInc[1]->isChecked());
    EXPECT_TRUE(lab->aoptLabGraph[4]->isChecked() && lab->aoptLabTrace[0]->isChecked());
    EXPECT_TRUE(lab->achkLabGroup[1]->isChecked() && !lab->achkLabGroup[0]->isChecked());
    EXPECT_EQ(lab->txtLabGroup->text(), QStringLiteral(" 7"));
    EXPECT_TRUE(lab->achkLabAlarm[0]->isChecked() && !lab->achkLabAlarm[1]->isChecked());
    // Changed on the tabs, then stored by OK.
    lab->aoptLabGraph[1]->click();
    lab->aoptLabStore[0]->click();
    // Toggling both alarm boxes swaps 0x8000 for 0x4000; OK keeps bit 0x0001, giving 0x4001.
    lab->achkLabAlarm[0]->click();
    lab->achkLabAlarm[1]->click();
    lab->xcmdOk->click();
    EXPECT_FALSE(Forms::find<frmConfigLab>());
    EXPECT_EQ(CfgInt()[CfgI::LabGraph], 1);
    EXPECT_EQ(CfgInt()[CfgI::LabStorage], 0);
    // Settings that were not touched are stored back unchanged.
    EXPECT_EQ(CfgInt()[CfgI::LabIncrement], 1);
    EXPECT_EQ(CfgInt()[CfgI::LabGrouping], 7);
    EXPECT_EQ(ConfigManager::CfgBits(CfgS::LabOptions), 0x4001) << "the other bits stay";
    // Cancel stores nothing.
    lab = Forms::get<frmConfigLab>(Workspace::get());
    lab->aoptLabGraph[3]->click();
    lab->achkLabGroup[1]->click();
    lab->xcmdCancel->click();
    EXPECT_EQ(CfgInt()[CfgI::LabGraph], 1);
    EXPECT_EQ(CfgInt()[CfgI::LabGrouping], 7);
}

TEST_F(SettingsDialogs, LabGroupingBoxesAsTheUserClicksThem) {
    // Grouping 0 means by instrument, which ticks the instrument box and leaves the number empty.
    CfgInt()[CfgI::LabGrouping] = 0;
    frmConfigLab* lab = Forms::get<frmConfigLab>(Workspace::get());
    EXPECT_TRUE(lab->achkLabGroup[0]->isChecked());
    EXPECT_TRUE(lab->txtLabGroup->text().isEmpty());
    // While the instrument box is ticked, the groups box cannot be ticked, but the click still
    // proposes 2 from the empty number.
    lab->achkLabGroup[1]->click();
    EXPECT_FALSE(lab->achkLabGroup[1]->isChecked()) << "unticked while the instrument box is ticked";
    EXPECT_EQ(lab->txtLabGroup->text(), QStringLiteral("2"));
    // Unticking the instrument box first lets the next click tick groups of N.
    lab->achkLabGroup[0]->click();
    lab->achkLabGroup[1]->click();
    EXPECT_TRUE(lab->achkLabGroup[1]->isChecked());
    lab->txtLabGroup->clear();
    // Typed keys go through GroupNumberTyped, which caps 150 at 99.
    QTest::keyClicks(lab->txtLabGroup, QStringLiteral("150"));
    EXPECT_EQ(lab->txtLabGroup->text(), QStringLiteral("99"));
    // setText bypasses the typing cap; OK stores the size of -5, that is 5.
    lab->txtLabGroup->setText(QStringLiteral("-5"));
    lab->xcmdOk->click();
    EXPECT_EQ(CfgInt()[CfgI::LabGrouping], 5);
    lab = Forms::get<frmConfigLab>(Workspace::get());
    // Ticking the instrument box unticks groups of N; unticking it again leaves both unticked,
    // which stores 1.
    lab->achkLabGroup[0]->click();
    EXPECT_FALSE(lab->achkLabGroup[1]->isChecked());
    lab->achkLabGroup[0]->click();
    lab->xcmdOk->click();
    EXPECT_EQ(CfgInt()[CfgI::LabGrouping], 1) << "both unticked";
}

// ---- From the simulated instrument's own description ----

class InstrumentSettingsFromSim : public CommandTest::CommandSimTest {};

TEST_P(InstrumentSettingsFromSim, TheDialogShowsWhatTheInstrumentDescribes) {
    SimFixture fixture;
    // Without the clock bit, the date format options must stay unticked.
    fixture.hardCfg = 0; // no clock
    fixture.sets1 = 0x08;
    ASSERT_NO_FATAL_FAILURE(start(fixture));
    SimScriptDescription description;
    for (int i = 0; i < 9; ++i)
        description.gains.push_back({QStringLiteral("Gain%1").arg(i), static_cast<uint16_t>(10 * i + 5),
                                     static_cast<uint16_t>(0x5000 + 2 * i)});
    // These cells feed the boxes checked below: 1200 counts at scale 100 give 20 minutes, and 60
    // is the keyboard value.
    description.vars.push_back({1, 19, 2, int64_t(1000), 0});
    description.vars.push_back({1, 20, 2, int64_t(1200), 0});
    description.vars.push_back({0, 30, 1, int64_t(100), 0});
    description.vars.push_back({1, 21, 1, int64_t(60), 0});
    description.vars.push_back({1, 23, 4, QStringLiteral("Lab 3"), 0});
    description.vars.push_back({1, 26, 4, QStringLiteral("example.invalid"), 0});
    // The encoded description is installed in the simulated instrument's command set.
    InstallScript(*commands, EncodeScript(description));
    // Clearing first means the dialog sees only what ReadScript brings from the simulator.
    DevScript::ClearScript();
    ASSERT_TRUE(DevCommands::ReadScript().ok());
    ASSERT_EQ(DevScript::ParseScript(), DevScript::ParseResult::Complete);
    // Connected is set after parsing, so the dialog opens as for a linked instrument.
    LinkState::Get().Connected = true;

    frmConfigDev* d = Forms::get<frmConfigDev>(Workspace::get());
    EXPECT_EQ(d->txtUsrDevSet[0]->text(), QStringLiteral("500"));
    EXPECT_EQ(d->txtUsrDevSet[1]->text(), QStringLiteral("1500"));
    EXPECT_EQ(d->txtUsrDevSet[2]->text(), QStringLiteral("1000"));
    EXPECT_EQ(d->txtUsrDevSet[3]->text(), QStringLiteral("20"));
    EXPECT_EQ(d->txtUsrDevSet[4]->text(), QStringLiteral("60"));
    EXPECT_EQ(d->txtRegister[1]->text(), QStringLiteral("Lab 3"));
    EXPECT_EQ(d->txtRegister[4]->text(), QStringLiteral("example.invalid"));
    EXPECT_EQ(d->scmbLanguage->count(), 2);
    // The language shown is the list entry after LinkState's Lang, as in the fixture test.
    EXPECT_EQ(d->scmbLanguage->currentIndex() + 1, LinkState::Get().Lang + 1);
    // Nine gains described: eight rows, in the instrument's order.
    for (int row = 0; row < 9; ++row)
        EXPECT_EQ(d->txtDevSet[row]->isVisibleTo(d->picMyTab[1]), row < 8) << row;
    EXPECT_EQ(d->lblDevTitle[7]->text(), QStringLiteral("Gain7"));
    EXPECT_EQ(d->txtDevSet[7]->text(), QStringLiteral("75"));
    // No clock: no date format, whichever option is clicked.
    EXPECT_FALSE(d->aoptUsrDevSetDMA->isChecked() || d->aoptUsrDevSetMDA->isChecked());
    d->aoptUsrDevSetMDA->click();
    EXPECT_FALSE(d->aoptUsrDevSetDMA->isChecked() || d->aoptUsrDevSetMDA->isChecked());
}

// Only the USB link path is run.
INSTANTIATE_TEST_SUITE_P(Usb, InstrumentSettingsFromSim, ::testing::Values(CommandTest::Path::Usb),
                         CommandTest::PathName);

} // namespace
