// The main window's alarm boxes and unit selector: what leaving a box stores and where its text
// goes, and how a change of the display unit converts thresholds, reference and shown statistics.
#include "SimScript.h"
#include "core/AlarmLimits.h"
#include "core/LinkState.h"
#include "core/SettingNames.h"
#include "core/TextNumbers.h"
#include "data/GridStats.h"
#include "data/ShownStatistics.h"
#include "data/Workspace.h"
#include "datawindow/frmGrid.h"
#include "link/DevScript.h"
#include "link/ScriptTestSupport.h"
#include "mainwindow/MainAlarms.h"
#include "menus_fixture.h"
#include "platform/FlexGrid.h"
#include "reports/Report.h"
#include "tools/frmTools.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <functional>

using namespace MainWindowTest;

namespace {

// Whether a control, as drawn now, has a pixel of the colour.
bool ShowsColour(QWidget& control, const QColor& colour) {
    // Compares colours exactly, so a blended edge shade does not count. An empty grab has no
    // pixels and gives false.
    const QImage drawn = control.grab().toImage();
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (drawn.pixelColor(x, y) == colour) return true;
    return false;
}

// Min and Max are in steps of the one decimal: -500 and 5000 read as -50.0 and 500.0, and 9320 as
// 932.0, the clamp the Fahrenheit case below expects.
UnitManager::UnitDef unit(const char* name, uint8_t convId, int32_t min, int32_t max) {
    UnitManager::UnitDef u;
    u.Name = QString::fromUtf8(name);
    u.Decimals = 1;
    u.Threshold = 1000000;
    u.Min = min;
    u.Max = max;
    u.ConvId = convId;
    u.InUse = true;
    return u;
}

// Replaces the first three units after loading the file. Celsius and Fahrenheit share a
// conversion, while Counts, with id 254, has none that the selector accepts. The instrument's unit
// and the display unit both start at Celsius.
class AlarmBoxTest : public StartedMainWindow {
protected:
    void SetUp() override {
        StartedMainWindow::SetUp();
        // The loader reads the units file from the program folder, so the file is copied in first.
        folder.copyData(QStringLiteral("basics.uni"));
        UnitManager::LoadUnitsFile();
        UnitManager::Units()[0] = unit("Celsius", 1, -500, 5000); // -50.0 .. 500.0
        UnitManager::Units()[1] = unit("Fahrenheit", 2, -580, 9320);
        UnitManager::Units()[2] = unit("Counts", 254, 0, 99999);
        LinkState::Get().OneUnit = 0;
        UnitManager::CurUnit() = 0;
    }
    // The user types into box k and leaves it.
    void type(int k, const QString& text) {
        window->txtAlarm[k]->setText(text);
        // Without the modified flag the focus-out counts as only passing through the box, which
        // the PassingThroughABox test shows changes nothing.
        window->txtAlarm[k]->setModified(true); // as typing leaves it
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(window->txtAlarm[k], &out);
    }
    QString text(int k) const { return window->txtAlarm[k]->text(); }
};

// Each case first stores 7 in its box, so both a change and a refusal can be seen. Empty text
// turns a low box off at -99999 and a high box off at 99999, and the no-value text does the same.
// "abc" keeps 7, puts "7" back in the box and raises one notice.
TEST_F(AlarmBoxTest, AnEmptyBoxSwitchesItsThresholdOffAndTextThatIsNoNumberIsRefused) {
    struct Case {
        int box;
        const char* typed;
        float stored;
        const char* shown;
        bool told;
    };
    // Box 3 holding 99999 when empty shows it is a high limit, like box 1.
    for (const Case& c : {Case{0, "", -99999.0f, "----- ", false}, Case{1, "", 99999.0f, "----- ", false},
                          Case{3, "----- ", 99999.0f, "----- ", false}, Case{2, "abc", 7.0f, "7", true}}) {
        SCOPED_TRACE(c.box);
        notices.clear();
        ConfigManager::CfgSingle()[c.box] = 7.0f;
        type(c.box, QString::fromLatin1(c.typed));
        EXPECT_EQ(text(c.box), QString::fromLatin1(c.shown));
        EXPECT_EQ(ConfigManager::CfgSingle()[c.box], c.stored);
        EXPECT_EQ(notices.size(), c.told ? 1u : 0u);
    }
}

TEST_F(AlarmBoxTest, ALowThresholdAboveItsHighOneIsRefused) {
    // The high limit of 40 is stored first, so the low limit of 60 that follows crosses it.
    type(1, QStringLiteral("40"));
    type(0, QStringLiteral("60"));
    EXPECT_FLOAT_EQ(ConfigManager::CfgSingle()[CfgS::LowAlarm], -99999.0f)
        << "kept: not set since the first start";
    EXPECT_EQ(text(0), UnitManager::NoValueText());
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].text, LanguageManager::LangText()[Txt::LimitsCrossed]);
    // 30 lies below the stored high limit of 40, so it is accepted.
    type(0, QStringLiteral("30"));
    EXPECT_FLOAT_EQ(ConfigManager::CfgSingle()[CfgS::LowAlarm], 30.0f);
}

TEST_F(AlarmBoxTest, ANumberIsHeldInTheInstrumentUnitsRangeAndReadInTheLocale) {
    const TestSupport::LocaleScope german{QLocale(QLocale::German, QLocale::Germany)};
    // Under the German locale the stored 12.5 is shown with a decimal comma.
    type(1, QStringLiteral("12.5"));
    EXPECT_EQ(text(1), QStringLiteral("12,5"));
    EXPECT_FLOAT_EQ(ConfigManager::CfgSingle()[CfgS::HighAlarm], 12.5f);
    // 900 is past Celsius's maximum of 5000 tenths, so both the box and the setting are clamped to
    // 500; -80 is clamped likewise to the minimum of -50.
    type(1, QStringLiteral("900"));
    EXPECT_EQ(text(1), QStringLiteral("500"));
    EXPECT_FLOAT_EQ(ConfigManager::CfgSingle()[CfgS::HighAlarm], 500.0f);
    type(0, QStringLiteral("-80"));
    EXPECT_FLOAT_EQ(ConfigManager::CfgSingle()[CfgS::LowAlarm], -50.0f);
    // The limits are kept in the display unit: a value typed while another unit is displayed is a
    // value of that unit, held in its range (Fahrenheit to 932).
    UnitManager::CurUnit() = 1;
    type(3, QStringLiteral("600"));
    EXPECT_FLOAT_EQ(ConfigManager::CfgSingle()[CfgS::HighWarning], 600.0f);
    type(3, QStringLiteral("1000"));
    EXPECT_FLOAT_EQ(ConfigManager::CfgSingle()[CfgS::HighWarning], 932.0f);
}

// Focus enters and leaves each box with nothing typed. Neither the stored value nor the shown text
// may change, even when the value breaks the unit's rules.
TEST_F(AlarmBoxTest, PassingThroughABoxChangesNoLimit) {
    // Values the box's unit would hold otherwise: past its range, more decimals than it shows, two
    // limits that cross as they would after their unit changed under them.
    const struct {
        int box;
        float stored;
    } cases[] = {{1, 700.0f}, {3, 7.25f}, {0, 600.0f}, {2, 950.0f}};
    for (const auto& c : cases) ConfigManager::CfgSingle()[c.box] = c.stored;
    // Pushes the stored values into the boxes directly, without going through their edit handling.
    AlarmLimits::get().announceAll();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        QLineEdit* box = window->txtAlarm[c.box];
        const QString shown = box->text();
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason), out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &in);
        QApplication::sendEvent(box, &out);
        EXPECT_EQ(ConfigManager::CfgSingle()[c.box], c.stored);
        EXPECT_EQ(box->text(), shown);
    }
    EXPECT_TRUE(notices.empty()) << "nothing to tell: nothing was typed";
}

// A first start: no instrument, no file, the unit selector empty. A limit typed into a box of
// either window, or stepped from one, is kept and shown in both; the first unit the selector names
// takes the numbers as its values.
class FirstStartLimitsTest : public StartedMainWindow {};

// The selector is still empty, yet limit 1 is kept in the main window, the tools panel and
// AlarmLimits alike. "14,5" typed under an English locale is still read as 14.5.
TEST_F(FirstStartLimitsTest, BeforeAnyUnitALimitTypedOrSteppedIsKeptInBothBoxes) {
    const TestSupport::LocaleScope english{QLocale(QLocale::English, QLocale::UnitedStates)};
    ASSERT_EQ(window->scmbUnit->count(), 0);
    ConfigManager::CfgInt()[CfgI::StepIndex] = 3; // steps of 1
    const auto typeInto = [](QLineEdit* box, const QString& text) {
        box->setText(text);
        box->setModified(true);
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(box, &out);
    };
    const auto tools = [] { return Forms::get<frmTools>(Workspace::get(), Report::get()); };
    struct Case {
        const char* path;
        std::function<void()> edit;
        const char* shown;
    };
    const Case cases[] = {
        {"typed into the main window's box", [&] { typeInto(window->txtAlarm[1], QStringLiteral("12.5")); },
         "12.5"},
        {"typed into the tools panel's box", [&] { typeInto(tools()->txtAlarm[1], QStringLiteral("14,5")); },
         "14.5"},
        {"typed, then stepped up in the tools panel",
         [&] {
             typeInto(tools()->txtAlarm[1], QStringLiteral("12.5"));
             // With steps of 1, a click up takes 12.5 to 13.5.
             QTest::mouseClick(tools()->xcmdAlarmUp[1], Qt::LeftButton);
         },
         "13.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Each case starts from an enabled limit 1 and no notices, so one case's result does not
        // carry into the next.
        AlarmLimits::get().setEnabled(1, true);
        notices.clear();
        c.edit();
        EXPECT_EQ(window->txtAlarm[1]->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(tools()->txtAlarm[1]->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(AlarmLimits::get().text(1), QString::fromLatin1(c.shown));
        EXPECT_TRUE(notices.empty());
    }
    // An instrument's units arrive: the number is a value of the unit it shows.
    folder.copyData(QStringLiteral("basics.uni"));
    UnitManager::LoadUnitsFile();
    UnitManager::Units()[0] = unit("Celsius", 1, -500, 5000);
    UnitManager::Units()[1] = unit("Fahrenheit", 2, -580, 9320);
    // The instrument names Fahrenheit, so 13.5 stays as a Fahrenheit value. Switching to Celsius
    // then gives (13.5 - 32) * 5 / 9, about -10.28, within 0.05.
    LinkState::Get().OneUnit = 1;
    window->DoFusion();
    EXPECT_EQ(window->scmbUnit->currentText(), QStringLiteral("Fahrenheit"));
    EXPECT_EQ(window->txtAlarm[1]->text(), QStringLiteral("13.5"));
    emit window->scmbUnit->activated(0);
    EXPECT_NEAR(AlarmLimits::get().value(1), (13.5f - 32) * 5 / 9, 0.05f);
}

// One value of 30 is shown in the data window. With the high alarm at 99999 its cell is in the
// normal colour; typing 25 puts 30 above the high alarm and turns the cell to the high-alarm
// colour.
TEST_F(AlarmBoxTest, AnEditRecoloursTheGridAndTheToolsPanelShowsTheSameText) {
    using namespace GridShared;
    // One line holding the value 30, shown in the data window with the high alarm on.
    CellRec start;
    start.Flags = ItemRowStart;
    start.Value = RowStartValue;
    CellRec value;
    value.Flags = ItemValue;
    value.Value = 30.0f;
    Workspace::get().slot(0).Cells[0] = start;
    Workspace::get().slot(0).Cells[1] = value;
    Workspace::get().slot(0).RowStart[0] = 0;
    Workspace::get().slot(0).FileInfo.InUse = true;
    Workspace::get().slot(0).FileInfo.LineCount = 1;
    Workspace::get().slot(0).FileInfo.MaxLineLen = 1;
    Workspace::get().OpenGridCount = 1;
    ConfigManager::SetCfgBits(CfgS::AlarmEnables, 0x4000);
    // 99999 keeps the value of 30 below the high alarm, so the cell starts in the normal colour.
    ConfigManager::CfgSingle()[CfgS::HighAlarm] = 99999.0f;
    ConfigManager::CfgColor()[CfgC::HighAlarm] = 0x0000FF;
    ConfigManager::CfgColor()[CfgC::Normal] = 0x00FF00;
    frmGrid* grid = Forms::get<frmGrid>(Workspace::get());
    // Row 1, column 1 is the first data cell; row 0 and column 0 are headers.
    const auto shownBack = [grid] {
        FlexGrid* cells = grid->MSHGridMain[0];
        cells->SetRow(1);
        cells->SetCol(1);
        return cells->CellBackColor();
    };
    ASSERT_EQ(shownBack(), 0x00FF00);
    // The tools panel is not open before the edit, so the check below shows that the edit opens
    // it.
    ASSERT_FALSE(Forms::find<frmTools>());

    type(1, QStringLiteral("25"));
    EXPECT_EQ(shownBack(), 0x0000FF) << "the grid shows the new alarm";
    frmTools* tools = Forms::find<frmTools>();
    ASSERT_TRUE(tools) << "an edit opens the tools panel";
    EXPECT_EQ(tools->txtAlarm[1]->text(), QStringLiteral("25"));
    type(1, QStringLiteral("26"));
    EXPECT_EQ(Forms::get<frmTools>(Workspace::get(), Report::get())->txtAlarm[1]->text(),
              QStringLiteral("26"))
        << "an open panel follows";
}

// The limits are held in Celsius: the low alarm off, high alarm 100, warnings 0 and 50, reference
// 20. DoFusion fills the selector with the three units of the base fixture.
class UnitSelectorTest : public AlarmBoxTest {
protected:
    void SetUp() override {
        AlarmBoxTest::SetUp();
        ConfigManager::CfgSingle()[CfgS::LowAlarm] = -99999.0f; // low alarm switched off
        ConfigManager::CfgSingle()[CfgS::HighAlarm] = 100.0f;
        ConfigManager::CfgSingle()[CfgS::LowWarning] = 0.0f;
        ConfigManager::CfgSingle()[CfgS::HighWarning] = 50.0f;
        ConfigManager::CfgSingle()[CfgS::Reference] = 20.0f;
        window->txtAlarm[0]->setText(UnitManager::NoValueText());
        window->DoFusion();
    }
    // The user picks entry e (1-based) of the selector.
    void choose(int e) { emit window->scmbUnit->activated(e - 1); }
};

TEST_F(UnitSelectorTest, FillingTheListSelectsTheInstrumentsUnitAndShowsTheLimitsInIt) {
    ASSERT_EQ(window->scmbUnit->count(), 3);
    EXPECT_EQ(window->scmbUnit->itemText(1), QStringLiteral("Fahrenheit"));
    LinkState::Get().OneUnit = 1;
    // The instrument unit is Fahrenheit, so the high alarm of 100 °C becomes 212.
    window->DoFusion();
    EXPECT_EQ(window->scmbUnit->currentIndex(), 1);
    EXPECT_EQ(UnitManager::CurUnit(), 1);
    EXPECT_FLOAT_EQ(ConfigManager::CfgSingle()[CfgS::HighAlarm], 212.0f);
    EXPECT_EQ(text(1), QStringLiteral("212"));
    // Unit 9 is past the first eight, and unit 5 is not listed. The selector falls back to entry
    // 0, Celsius, and 212 converts back to 100.
    for (const uint8_t oneUnit : {uint8_t{9}, uint8_t{5}}) { // beyond the first eight; not in the list
        LinkState::Get().OneUnit = oneUnit;
        window->DoFusion();
        EXPECT_EQ(window->scmbUnit->currentIndex(), 0) << int(oneUnit);
        EXPECT_EQ(UnitManager::CurUnit(), 0) << "the display unit is the one the selector names";
        EXPECT_FLOAT_EQ(ConfigManager::CfgSingle()[CfgS::HighAlarm], 100.0f);
    }
}

// Fahrenheit is 9/5 of the Celsius value plus 32: 100 gives 212, 0 gives 32, 50 gives 122 and the
// reference of 20 gives 68. The switched-off -99999 is left alone and still shows the no-value
// text.
TEST_F(UnitSelectorTest, ChoosingAUnitConvertsThresholdsAndReferenceButNotASwitchedOffLimit) {
    choose(2);
    EXPECT_EQ(UnitManager::CurUnit(), 1);
    const auto& cfg = ConfigManager::CfgSingle();
    EXPECT_FLOAT_EQ(cfg[CfgS::LowAlarm], -99999.0f);
    EXPECT_FLOAT_EQ(cfg[CfgS::HighAlarm], 212.0f);
    EXPECT_FLOAT_EQ(cfg[CfgS::LowWarning], 32.0f);
    EXPECT_FLOAT_EQ(cfg[CfgS::HighWarning], 122.0f);
    EXPECT_FLOAT_EQ(cfg[CfgS::Reference], 68.0f);
    EXPECT_EQ(text(0), QStringLiteral("----- "));
    EXPECT_EQ(text(1), QStringLiteral("212"));
    EXPECT_EQ(text(2), QStringLiteral("32"));
    EXPECT_EQ(text(3), QStringLiteral("122"));
    // Red marks a unit without conversion, so Fahrenheit must not show it.
    EXPECT_FALSE(ShowsColour(*window->scmbUnit, Qt::red));

    choose(1);
    EXPECT_FLOAT_EQ(cfg[CfgS::HighAlarm], 100.0f);
    EXPECT_FLOAT_EQ(cfg[CfgS::LowAlarm], -99999.0f);
}

TEST_F(UnitSelectorTest, AUnitWithoutConversionTurnsTheSelectorRed) {
    // Counts has no conversion, so the selector turns red and the limits stay in Celsius.
    choose(3);
    EXPECT_TRUE(ShowsColour(*window->scmbUnit, Qt::red));
    EXPECT_FLOAT_EQ(ConfigManager::CfgSingle()[CfgS::HighAlarm], 100.0f);
}

// The first three figures (10, 20 and 15) are values: ×9/5 + 32 gives 50, 68 and 59. The last two
// (10 and 2) are spreads and take the scale alone, giving 18 and 3.6. The count of 7 does not
// change.
TEST_F(UnitSelectorTest, ShownStatisticsConvertSpreadsWithTheScaleOnly) {
    frmGrid* grid = Forms::get<frmGrid>(Workspace::get());
    // Chooses the analysis group before the panel is opened; the panel's statistic labels are
    // checked below.
    ToolsShared::ToolGroup() = ToolsShared::GroupAnalysis;
    frmTools* tools = Forms::get<frmTools>(Workspace::get(), Report::get());
    // Figures in degrees Celsius, as a selection gave them.
    StatFigures figures;
    figures.kind = StatFigures::Kind::Values;
    figures.values = {10, 20, 15, 10, 2};
    figures.count = 7;
    figures.unit = UnitManager::Units()[0];
    Workspace::get().statistics().setSelection(figures);
    Workspace::get().statistics().setPanel(figures);
    ASSERT_EQ(grid->txtStats[2]->text(), QStringLiteral("15"));

    choose(2);
    const QStringList after = {QStringLiteral("50"), QStringLiteral("68"), QStringLiteral("59"),
                               QStringLiteral("18"), QStringLiteral("3.6")};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(grid->txtStats[i]->text(), after[i]) << i;
        EXPECT_EQ(tools->lblStatData[i]->text(), after[i]) << i;
    }
    EXPECT_EQ(grid->txtStats[5]->text(), QStringLiteral(" 7")) << "the count stays";
    EXPECT_EQ(tools->txtAlarm[1]->text(), QStringLiteral("212"));
    // Box 4 of the tools panel holds the reference: 20 °C shown as 68.
    EXPECT_EQ(tools->txtAlarm[4]->text(), QStringLiteral("68"));

    // Back and forth: the numbers convert, not their rounded texts.
    choose(1);
    choose(2);
    choose(1);
    EXPECT_EQ(grid->txtStats[4]->text(), QStringLiteral("2"));
    EXPECT_EQ(grid->txtStats[2]->text(), QStringLiteral("15"));
}

TEST_F(UnitSelectorTest, MixedUnitsAndNoValueStatisticsStayAsTheyAre) {
    UnitManager::MixedUnitsText() = QStringLiteral("Mixed units");
    frmGrid* grid = Forms::get<frmGrid>(Workspace::get());
    // Neither kind holds numbers. A round trip through Fahrenheit must leave the mixed-units or
    // no-value text unchanged.
    for (const auto kind : {StatFigures::Kind::Mixed, StatFigures::Kind::NoValue}) {
        StatFigures figures;
        figures.kind = kind;
        Workspace::get().statistics().setSelection(figures);
        const QString before = grid->txtStats[0]->text();
        choose(2);
        choose(1);
        EXPECT_EQ(grid->txtStats[0]->text(), before);
        EXPECT_EQ(grid->txtStats[0]->text(), kind == StatFigures::Kind::Mixed ? UnitManager::MixedUnitsText()
                                                                              : UnitManager::NoValueText());
    }
}

// Micrometre and millimetre: one conversion identity, powers of ten apart.
UnitManager::UnitDef lengthUnit(const char* name, uint8_t decimals, uint8_t exponent) {
    // Both length units share conversion id 7; their exponents differ, and micrometre shows no
    // decimals while millimetre shows three.
    UnitManager::UnitDef u = unit(name, 7, 0, 99999999);
    u.Decimals = decimals;
    u.Exponent = exponent;
    return u;
}

// The readings stay in micrometres (cell unit 0) while millimetres are displayed. Each one must
// still fall in the same zone, and a new selection's figures come out in millimetres.
TEST_F(UnitSelectorTest, ZonesAndNewStatisticsCompareInOneUnitWhateverUnitIsDisplayed) {
    using namespace GridShared;
    UnitManager::Units()[0] = lengthUnit("Micrometre", 0, 0x86);
    UnitManager::Units()[1] = lengthUnit("Millimetre", 3, 0x83);
    UnitManager::Units()[2] = UnitManager::UnitDef();
    window->DoFusion();
    auto& cfg = ConfigManager::CfgSingle();
    MainWindowTest::SetMicrometreLimits();
    // Gives limit box k the colour 0x10 × (k+1): the low alarm 0x10, the high alarm 0x20, the low
    // warning 0x30 and the high warning 0x40. zoneBack below expects these colours.
    for (int k = 0; k < 4; ++k) ConfigManager::CfgColor()[k] = 0x000010 * (k + 1);
    ConfigManager::CfgColor()[CfgC::Normal] = 0x00FF00;
    ConfigManager::CfgInt()[CfgI::OutOfRangeMark] = 0; // zones on the background
    // One line of readings in micrometres: low alarm, low warning, normal, high warning, high alarm.
    const float readings[] = {600, 680, 800, 920, 1000};
    const int32_t zoneBack[] = {0x000010, 0x000030, 0x00FF00, 0x000040, 0x000020};
    FileSlot& fs = Workspace::get().slot(0);
    CellRec start;
    start.Flags = ItemRowStart;
    start.Value = RowStartValue;
    // Cell 0 starts the line, cells 1 to 5 hold the readings and cell 6 marks the end.
    fs.Cells.assign(8, CellRec());
    fs.Cells[0] = start;
    for (int i = 0; i < 5; ++i) {
        fs.Cells[i + 1].Flags = ItemValue;
        fs.Cells[i + 1].Value = readings[i];
        fs.Cells[i + 1].Unit = 0;
    }
    fs.Cells[6].Flags = ItemEmpty;
    fs.Cells[6].Value = EndValue;
    fs.RowStart[0] = 0;
    fs.FileInfo.InUse = true;
    fs.FileInfo.LineCount = 1;
    fs.FileInfo.MaxLineLen = 5;
    Workspace::get().OpenGridCount = 1;
    frmGrid* grid = Forms::get<frmGrid>(Workspace::get());
    grid->RefreshGridTab(false);

    choose(2); // millimetres
    // 0.95 mm is 950 µm, so the high-alarm boundary has moved with the unit.
    ASSERT_FLOAT_EQ(cfg[CfgS::HighAlarm], 0.95f);
    grid->RefreshGridTab(false); // the next repaint, whatever asks for it
    FlexGrid* cells = grid->MSHGridMain[0];
    for (int i = 0; i < 5; ++i) {
        cells->SetRow(i + 1);
        cells->SetCol(1);
        EXPECT_EQ(cells->CellBackColor(), zoneBack[i]) << readings[i] << " um";
    }
    // A new selection: its figures in millimetres, its zones counted against the same limits.
    cells->SetRow(1);
    cells->SetCol(1);
    cells->SetRowSel(5);
    cells->SetColSel(1);
    EXPECT_EQ(grid->txtStats[0]->text(), QStringLiteral("0.6"));
    EXPECT_EQ(grid->txtStats[1]->text(), QStringLiteral("1"));
    EXPECT_EQ(grid->txtStats[5]->text(), QStringLiteral(" 5"));
    ComputeSelectionStats(fs, 1, 1, 5, 1, StatZones, false);
    const float zones[] = {1, 2, 3, 1, 1, 2, 5}; // normal, warning, both, high, low, both, total
    for (int k = 0; k < 7; ++k) EXPECT_EQ(fs.AlarmStatsNum[k], zones[k]) << k;
}

TEST_F(UnitSelectorTest, ADisplayUnitOutsideTheTableLeavesTheLimitsInTheirUnit) {
    // 40 is past the units table. The display unit takes it, but the limits are left as they were.
    AlarmLimits::get().setDisplayUnit(40); // as a damaged identity block could name it
    EXPECT_EQ(UnitManager::CurUnit(), 40);
    EXPECT_FLOAT_EQ(ConfigManager::CfgSingle()[CfgS::HighAlarm], 100.0f);
    choose(2);
    EXPECT_EQ(UnitManager::CurUnit(), 1);
    // The limits were never converted to unit 40, so Fahrenheit is converted from the Celsius 100
    // and gives 212.
    EXPECT_FLOAT_EQ(ConfigManager::CfgSingle()[CfgS::HighAlarm], 212.0f)
        << "from the Celsius they were kept in";
}

// The demo instrument's units as the program reads them from its self-description.
void UseDemoInstrumentsUnits() {
    // Uses ASSERT inside a void helper, which only leaves the helper; the caller wraps it in
    // ASSERT_NO_FATAL_FAILURE so the test stops too.
    QFile file(QStringLiteral(TARNOVISTA_SOURCE_DIR "/sim/fixtures/demo.fixture"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString error;
    const auto description = SimScriptDescription::parse(QString::fromUtf8(file.readAll()), &error);
    ASSERT_TRUE(description) << qPrintable(error);
    const SimScriptImage image = EncodeScript(*description);
    ScriptTest::ImageMemory memory;
    memory.ram = image.ram;
    // Fills the far area with 0xFF up to FarBase and then appends the image's far bytes, so they
    // sit at the offsets the script expects.
    memory.far.assign(SimScriptImage::FarBase, 0xFF);
    memory.far.insert(memory.far.end(), image.far.begin(), image.far.end());
    // Clears any earlier script first, so only the demo's units are in the table when parsing
    // ends.
    DevScript::ClearScript();
    ASSERT_EQ(DevScript::ParseScriptBytes(image.script, memory), DevScript::ParseResult::Complete);
}

TEST_F(UnitSelectorTest, LimitsAndStatisticsComeBackAsTheyWereFromEveryUnitRoundTrip) {
    using namespace GridShared;
    ASSERT_NO_FATAL_FAILURE(UseDemoInstrumentsUnits());
    window->DoFusion();
    const int units = window->scmbUnit->count();
    ASSERT_EQ(units, 6) << "micrometre, millimetre, mil, inch, degrees Celsius and Fahrenheit";
    choose(1);
    ASSERT_EQ(UnitManager::CurUnit(), 0);
    // The demo's limits typed in micrometres, and its first file's readings in the data window.
    // The high limits first: a low limit above its high one is refused.
    for (const auto& [k, typed] :
         {std::pair{1, "950"}, std::pair{3, "900"}, std::pair{0, "650"}, std::pair{2, "700"}})
        type(k, QString::fromLatin1(typed));
    // The low limits of 650 and 700 were accepted only because the high limits of 950 and 900 were
    // already in place.
    ASSERT_EQ(text(0), QStringLiteral("650"));
    ASSERT_EQ(text(2), QStringLiteral("700"));
    const float readings[] = {812, 798, 905, 821, 790, 640, 655, 662, 681};
    FileSlot& fs = Workspace::get().slot(0);
    CellRec start;
    start.Flags = ItemRowStart;
    start.Value = RowStartValue;
    // The cells are one line start, nine readings and an end marker at the back.
    fs.Cells.assign(std::size(readings) + 2, CellRec());
    fs.Cells[0] = start;
    for (size_t i = 0; i < std::size(readings); ++i) {
        fs.Cells[i + 1].Flags = ItemValue;
        fs.Cells[i + 1].Value = readings[i];
        fs.Cells[i + 1].Unit = 0;
    }
    fs.Cells.back().Flags = ItemEmpty;
    fs.Cells.back().Value = EndValue;
    fs.RowStart[0] = 0;
    fs.FileInfo.InUse = true;
    fs.FileInfo.LineCount = 1;
    fs.FileInfo.MaxLineLen = static_cast<int16_t>(std::size(readings));
    Workspace::get().OpenGridCount = 1;
    frmGrid* grid = Forms::get<frmGrid>(Workspace::get());
    grid->RefreshGridTab(false);
    FlexGrid* cells = grid->MSHGridMain[0];
    // The whole line, whichever way the instrument lays the grid out.
    const int last = static_cast<int>(std::size(readings));
    cells->SetRow(1);
    cells->SetCol(1);
    // The line runs down column 1 or along row 1, depending on how the grid is laid out. Both
    // corners are chosen so the selection covers all nine readings, whose minimum is 640.
    cells->SetRowSel(IsGridRotated() ? 1 : last);
    cells->SetColSel(IsGridRotated() ? last : 1);
    ASSERT_EQ(grid->txtStats[0]->text(), QStringLiteral("640"));

    // What the user reads: the four boxes and the five figures; and the limits kept.
    const auto shown = [&] {
        QStringList texts;
        for (int k = 0; k < 4; ++k) texts << text(k);
        for (int i = 0; i < 5; ++i) texts << grid->txtStats[i]->text();
        // Prints the stored limits with 9 significant digits, so float drift from a round trip
        // shows even when the rounded box texts agree.
        for (int k = 0; k < 4; ++k) texts << QString::number(ConfigManager::CfgSingle()[k], 'g', 9);
        return texts.join(QLatin1Char('|')).toStdString();
    };
    const std::string first = shown();
    // Every ordered pair of different units is tried, 6 × 5 = 30 round trips, each compared with
    // the state just before it.
    for (int a = 1; a <= units; ++a) {
        for (int b = 1; b <= units; ++b) {
            if (a == b) continue;
            SCOPED_TRACE(window->scmbUnit->itemText(a - 1).toStdString() + " to " +
                         window->scmbUnit->itemText(b - 1).toStdString() + " and back");
            choose(a);
            const std::string before = shown();
            choose(b);
            choose(a);
            EXPECT_EQ(shown(), before);
        }
    }
    // After all the round trips, micrometres must show exactly what the user typed and the first
    // figures again.
    choose(1);
    EXPECT_EQ(shown(), first) << "the numbers the user typed, and the figures of the readings";
}

} // namespace
