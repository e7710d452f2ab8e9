// Every way the unit selector is set (a connection, a second connection, a Bluetooth transfer, a
// language change, a data file opened) with the limits kept in another unit: the selector names the
// display unit, the four boxes of the main window and of the tools panel read the limits in it, and a
// step button steps from what the boxes show. And the connect icon: the statistics and the zone
// colours follow the unit the link brings or takes.
#include "mainwindow/frmConfigSoft.h"
#include "platform/Basic.h"
#include "unit_paths_fixture.h"

#include <QAction>
#include <QPushButton>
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
class LinkUnitTest : public UnitPathsFixture {};

TEST_F(LinkUnitTest, StatisticsAndZoneColoursFollowTheConnectIcon) {
    ASSERT_NO_FATAL_FAILURE(plugIn(0));
    ASSERT_NO_FATAL_FAILURE(connect());
    typeLimits("650", "950", "700", "900");
    for (int k = 0; k < 4; ++k) ConfigManager::CfgColor()[static_cast<size_t>(k)] = 0x102030 * (k + 1);
    ASSERT_NO_FATAL_FAILURE(saveMillimetreFile(QStringLiteral("mm.tvd")));
    ASSERT_NO_FATAL_FAILURE(disconnect());
    ASSERT_NO_FATAL_FAILURE(openFile());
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
