// Every way the unit selector is set (a connection, a second connection, a Bluetooth transfer, a
// language change, a data file opened) with the limits kept in another unit: the selector names the
// display unit, the four boxes of the main window and of the tools panel read the limits in it, and a
// step button steps from what the boxes show. And the connect icon: the statistics and the zone
// colours follow the unit the link brings or takes, and so does the tools panel's analysis of a
// selection.
#include "mainwindow/frmConfigSoft.h"
#include "platform/Basic.h"
#include "platform/StatChart.h"
#include "reports/Report.h"
#include "tools/ToolsShared.h"
#include "tools/frmTools.h"
#include "unit_paths_fixture.h"

#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <functional>

using namespace MainWindowTest;

namespace {

class UnitPathsTest;
// One way to the unit selector: what comes before it (the limits set in another unit), the way
// itself, what the boxes then show (low alarm, high alarm, low warning, high warning) and what the
// high alarm shows after a step up.
struct UnitPath {
    const char* name;
    std::function<void(UnitPathsTest&)> before;
    std::function<void(UnitPathsTest&)> setSelector;
    QStringList shown;
    QString steppedHigh;
};

class UnitPathsTest : public UnitPathsFixture, public ::testing::WithParamInterface<UnitPath> {};

// Linked over USB, the user shows millimetres and types the limits in them.
void MillimetresOnUsb(UnitPathsTest& t) {
    ASSERT_NO_FATAL_FAILURE(t.plugIn(0));
    ASSERT_NO_FATAL_FAILURE(t.connect());
    ASSERT_NO_FATAL_FAILURE(t.choose(QStringLiteral("Millimetre")));
    t.typeLimits("0.65", "0.95", "0.7", "0.9");
}

TEST_P(UnitPathsTest, TheBoxesReadTheLimitsInTheUnitTheSelectorNamesAndStepFromThere) {
    const UnitPath& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(c.before(*this));
    ASSERT_NO_FATAL_FAILURE(c.setSelector(*this));
    frmTools* tools = Forms::find<frmTools>();
    ASSERT_TRUE(tools);
    const UnitManager::UnitDef* shown = UnitManager::UnitAt(UnitManager::CurUnit());
    ASSERT_TRUE(shown);
    EXPECT_EQ(window->scmbUnit->currentText(), shown->Name) << "the selector names the display unit";
    EXPECT_EQ(mainBoxes(), c.shown);
    EXPECT_EQ(toolBoxes(), c.shown);
    QTest::mouseClick(tools->xcmdAlarmUp[1], Qt::LeftButton);
    EXPECT_EQ(tools->txtAlarm[1]->text(), c.steppedHigh);
    EXPECT_EQ(window->txtAlarm[1]->text(), c.steppedHigh);
    EXPECT_EQ(Basic::LocaleNumberText(AlarmLimits::get().value(1)), c.steppedHigh);
    if (LinkState::Get().Connected) {
        ASSERT_NO_FATAL_FAILURE(disconnect());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, UnitPathsTest,
    ::testing::Values(UnitPath{"AnotherInstrumentConnected",
                               [](UnitPathsTest& t) {
                                   ASSERT_NO_FATAL_FAILURE(
                                       t.plugIn(1)); // an instrument that shows millimetres
                                   ASSERT_NO_FATAL_FAILURE(t.connect());
                                   t.typeLimits("0.65", "0.95", "0.7", "0.9");
                                   ASSERT_NO_FATAL_FAILURE(t.disconnect());
                               },
                               [](UnitPathsTest& t) {
                                   ASSERT_NO_FATAL_FAILURE(t.plugIn(0));
                                   ASSERT_NO_FATAL_FAILURE(t.connect());
                               },
                               Micrometres, "951"},
                      UnitPath{"DisconnectedAndConnectedAgain", MillimetresOnUsb,
                               [](UnitPathsTest& t) {
                                   ASSERT_NO_FATAL_FAILURE(t.disconnect());
                                   ASSERT_NO_FATAL_FAILURE(t.connect());
                               },
                               Micrometres, "951"},
                      UnitPath{"ABluetoothTransfer",
                               MillimetresOnUsb,
                               [](UnitPathsTest& t) {
                                   ASSERT_NO_FATAL_FAILURE(t.disconnect());
                                   // The transfer brings the instrument's alarms, 500 and 1500 micrometres,
                                   // as numbers of its own unit; the warnings follow from them.
                                   const QByteArray transfer = BluetoothTest::TransferOf(Fixture(0));
                                   ASSERT_NO_FATAL_FAILURE(BluetoothTest::ReceiveTransfer(t.blue, transfer));
                               },
                               {"500", "1500", "600", "1200"},
                               "1501"},
                      UnitPath{"ALanguageChange", MillimetresOnUsb,
                               [](UnitPathsTest& t) {
                                   ConfigManager::CfgLangList().fill(255);
                                   ConfigManager::CfgLangList()[0] = 0;
                                   ConfigManager::CfgLangList()[1] = 4;
                                   t.main().mnuConfigSoft->trigger();
                                   frmConfigSoft* d = Forms::find<frmConfigSoft>();
                                   ASSERT_TRUE(d);
                                   d->scmbLang->setCurrentIndex(1);
                                   emit d->scmbLang->activated(1);
                                   QTest::mouseClick(d->xcmdOk, Qt::LeftButton);
                                   ASSERT_EQ(LanguageManager::CurLanguage(), 4);
                               },
                               Millimetres, "1.95"},
                      UnitPath{"ADataFileOpened",
                               [](UnitPathsTest& t) {
                                   ASSERT_NO_FATAL_FAILURE(t.plugIn(0));
                                   ASSERT_NO_FATAL_FAILURE(t.connect());
                                   t.typeLimits("650", "950", "700", "900");
                                   ASSERT_NO_FATAL_FAILURE(t.saveMillimetreFile(QStringLiteral("mm.tvd")));
                                   ASSERT_NO_FATAL_FAILURE(t.disconnect());
                               },
                               [](UnitPathsTest& t) {
                                   t.dialogs.answers.push_back(t.files.filePath(QStringLiteral("mm.tvd")));
                                   t.main().mnuFileDataOpen->trigger();
                                   ASSERT_EQ(Workspace::get().OpenGridCount, 1);
                               },
                               Millimetres, "1.95"}),
    [](const ::testing::TestParamInfo<UnitPath>& info) { return std::string(info.param.name); });

} // namespace

namespace {

// The connect icon links an instrument in micrometres while a file of millimetres is open with its
// readings selected, and takes it off again: with no other click the statistics and the zone colours
// are those a fresh selection and a fresh grid give (while linked the millimetres are neither counted
// nor coloured by zone).
class LinkUnitTest : public UnitPathsFixture {
public:
    // The limits typed in micrometres on the instrument, a zone colour for each, and the millimetre
    // file opened without the instrument.
    void openMillimetreFileUnlinked() {
        ASSERT_NO_FATAL_FAILURE(plugIn(0));
        ASSERT_NO_FATAL_FAILURE(connect());
        typeLimits("650", "950", "700", "900");
        for (int k = 0; k < 4; ++k) ConfigManager::CfgColor()[static_cast<size_t>(k)] = 0x102030 * (k + 1);
        ASSERT_NO_FATAL_FAILURE(saveMillimetreFile(QStringLiteral("mm.tvd")));
        ASSERT_NO_FATAL_FAILURE(disconnect());
        ASSERT_NO_FATAL_FAILURE(openFile());
    }
};

TEST_F(LinkUnitTest, StatisticsAndZoneColoursFollowTheConnectIcon) {
    ASSERT_NO_FATAL_FAILURE(openMillimetreFileUnlinked());
    frmGrid* grid = Forms::find<frmGrid>();
    ASSERT_TRUE(grid);
    FlexGrid* cells = grid->MSHGridMain[Workspace::get().CurGridSlot];
    // The whole line of readings, anew (a selection of one cell first, so the grid tells a change).
    const auto selectReadings = [cells] {
        cells->SetRow(1);
        cells->SetCol(1);
        cells->SetRowSel(cells->Rows() - 1);
        cells->SetColSel(cells->Cols() - 1);
    };
    const auto statistics = [grid] {
        QStringList texts;
        for (QLineEdit* box : grid->txtStats) texts << box->text();
        return texts;
    };
    const auto colours = [this] { return coloursShown(); };
    selectReadings();
    const QStringList unlinkedFigures = statistics();
    const auto unlinkedColours = colours();
    ASSERT_EQ(unlinkedFigures.last().trimmed(), QString::number(MillimetreReadings))
        << "every reading counted";

    for (const bool linking : {true, false}) {
        SCOPED_TRACE(linking ? "linked" : "unlinked again");
        ASSERT_NO_FATAL_FAILURE(linking ? connect() : disconnect());
        const QStringList figures = statistics();
        const auto zoneColours = colours();
        grid->RefreshGridTab(false);
        selectReadings();
        EXPECT_EQ(figures, statistics()) << "the figures a fresh selection gives";
        EXPECT_EQ(zoneColours, colours()) << "the colours a fresh grid gives";
        // Linked, the millimetres are neither counted nor coloured by zone; unlinked again, they are
        // counted (in the unit the selector names since).
        EXPECT_EQ(figures.last().trimmed() == QString::number(MillimetreReadings), !linking)
            << figures.last().toStdString();
        if (linking) {
            EXPECT_NE(zoneColours, unlinkedColours);
        }
    }
}

} // namespace

namespace {

// A selection of part of the millimetre file, with the tools panel's analyses set to the selection,
// while the connect icon links the instrument in micrometres and takes it off again: the panel's
// figures, histogram and zone counts are always the selection's (the mixed-units text while the
// millimetres are not counted, with no histogram of an earlier selection beside it and the zone
// table's columns whole), and the grid takes its zone colours back with the unlink.
TEST_F(LinkUnitTest, ThePanelShowsTheSelectionAndTheGridItsZonesOverTheConnectIcon) {
    ASSERT_NO_FATAL_FAILURE(openMillimetreFileUnlinked());
    frmGrid* grid = Forms::find<frmGrid>();
    frmTools* tools = Forms::get<frmTools>(Workspace::get(), Report::get());
    ASSERT_TRUE(grid && tools);
    ToolsShared::ToolGroup() = ToolsShared::GroupAnalysis;
    ToolsShared::ToolGroupTab()[ToolsShared::GroupAnalysis] = ToolsShared::TabZones;
    tools->LoadTabContainer(ToolsShared::GroupAnalysis, ToolsShared::TabZones);
    tools->aoptStatApplied[1]->click();
    tools->aoptErrApplied[1]->click();
    ASSERT_EQ(ConfigManager::CfgBits(CfgS::WholeFile) & 0x6000, 0) << "both pages on the selection";

    // The first three readings (0.6, 0.7 and 0.8 mm), whichever way the grid lays the line.
    FlexGrid* cells = grid->MSHGridMain[Workspace::get().CurGridSlot];
    const bool lineAsColumn = cells->Rows() - 1 == MillimetreReadings;
    cells->SetRow(1);
    cells->SetCol(1);
    cells->SetRowSel(lineAsColumn ? 3 : 1);
    cells->SetColSel(lineAsColumn ? 1 : 3);
    struct Panel {
        QStringList figures;
        std::vector<double> histogram;
        QStringList zones;
        bool operator==(const Panel&) const = default;
    };
    const auto panel = [tools] {
        Panel p;
        for (QLabel* label : tools->lblStatData) p.figures << label->text();
        for (int b = 1; b <= 12; ++b) p.histogram.push_back(tools->MSChartDistrib->data(b, 1));
        for (int row = 1; row <= 7; ++row)
            for (int col = 1; col <= 2; ++col)
                p.zones << (tools->MSHGridErrors->item(row, col)
                                ? tools->MSHGridErrors->item(row, col)->text()
                                : QString());
        return p;
    };
    const Panel selection = panel();
    ASSERT_EQ(selection.figures.last().trimmed(), "3") << "the selection's count";
    ASSERT_EQ(selection.figures.first(), "0.6") << "in millimetres";
    ASSERT_EQ(selection.zones[12].trimmed(), "3") << "the selection's total";
    const auto unlinkedColours = coloursShown();

    ASSERT_NO_FATAL_FAILURE(connect());
    const Panel linked = panel();
    EXPECT_EQ(linked.figures.first(), UnitManager::MixedUnitsText());
    EXPECT_EQ(linked.zones.first(), UnitManager::MixedUnitsText());
    EXPECT_EQ(linked.histogram, std::vector<double>(12, 0.0)) << "no histogram beside the mixed-units text";
    // Every column of the zone table, the "%" one last, within the table, and every text shown whole.
    QTableWidget* table = tools->MSHGridErrors;
    int right = 0;
    for (int col = 0; col < table->columnCount(); ++col) {
        right += table->columnWidth(col);
        for (int row = 0; row < table->rowCount(); ++row)
            if (const QTableWidgetItem* item = table->item(row, col))
                EXPECT_GE(table->columnWidth(col), QFontMetrics(item->font()).horizontalAdvance(item->text()))
                    << row << ',' << col;
    }
    EXPECT_LE(right, table->viewport()->width()) << "the last column is cut";

    // Unlinked, the selection's figures again (in the micrometres the selector names since), and so
    // when the user brings the analysis group back to the front.
    ASSERT_NO_FATAL_FAILURE(disconnect());
    EXPECT_EQ(coloursShown(), unlinkedColours) << "the zone colours again";
    for (const bool groupShownAgain : {false, true}) {
        SCOPED_TRACE(groupShownAgain ? "the analysis group shown again" : "unlinked");
        if (groupShownAgain) {
            ToolsShared::ToolGroup() = ToolsShared::GroupAnalysis;
            tools->LoadTabContainer(ToolsShared::GroupAnalysis, ToolsShared::TabZones);
        }
        const Panel unlinked = panel();
        EXPECT_EQ(unlinked.figures.last(), selection.figures.last());
        EXPECT_EQ(unlinked.histogram, selection.histogram);
        EXPECT_EQ(unlinked.zones, selection.zones);
    }
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("Millimetre")));
    EXPECT_EQ(panel().figures, selection.figures);
    EXPECT_EQ(panel().histogram, selection.histogram);
    EXPECT_EQ(panel().zones, selection.zones);
}

} // namespace
