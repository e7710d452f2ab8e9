// The instrument configuration view composed from what the instrument told of itself, and the
// instrument pages of the panel with and without a linked instrument.
#include "TestSupport.h"
#include "core/LanguageManager.h"
#include "core/LinkState.h"
#include "data/Workspace.h"
#include "link/Bluetooth.h"
#include "link/DevCommands.h"
#include "link/DevScript.h"
#include "link/DualComm.h"
#include "mainwindow/MDIMain.h"
#include "platform/Forms.h"
#include "reports/Report.h"
#include "tools/ToolsShared.h"
#include "tools/ToolsView.h"
#include "tools/frmTools.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A table's columns: one narrower than its text takes the width it lacks from those with room, in
// proportion to their room, never below their own texts; the table grows only when none is left.
TEST(ToolsView, ColumnsTakeWhatTheirTextLacksFromTheSpareWidthOfOthers) {
    // Each case gives the current widths, what each column's text needs, and the widths FitColumns
    // must return. In "room in proportion" the first column lacks 20, and the others have 60 and
    // 20 to spare (80 in all), so they give 15 and 5 and end at 65 and 55. In "not enough room"
    // the first lacks 100 but only 15 is spare, so the others drop to their needs and the first
    // still reaches 200.
    const struct {
        const char* name;
        std::vector<int> widths, needs, fitted;
    } cases[] = {
        {"all fit: unchanged", {100, 80, 80}, {90, 40, 40}, {100, 80, 80}},
        {"the first lacks 30: 15 from each", {100, 80, 80}, {130, 40, 40}, {130, 65, 65}},
        {"room in proportion", {100, 80, 60}, {120, 20, 40}, {120, 65, 55}},
        {"not enough room: the rest grows the table", {100, 80, 80}, {200, 70, 75}, {200, 70, 75}},
        {"empty columns give all their room", {100, 80}, {150, 0}, {150, 30}},
    };
    for (const auto& c : cases) {
        // FitColumns is given the two vectors position by position, so widths and needs in a case
        // are always the same length.
        const std::vector<int> fitted = ToolsView::FitColumns(c.widths, c.needs);
        // The case name is streamed into the failure message, so a failing row says which case
        // broke without stopping the loop.
        EXPECT_EQ(fitted, c.fitted) << c.name;
    }
}

using ToolsView::ComposeDevConfig;
using ToolsView::InstrumentFacts;

// Builds a unit whose name and symbol are the same text, with the given decimals, in use, and with
// Threshold, Min and Max set far beyond the 125..250 values these tests format.
UnitManager::UnitDef Unit(const char* name, uint8_t decimals) {
    UnitManager::UnitDef u;
    u.Name = QString::fromLatin1(name);
    u.Symbol = QString::fromLatin1(name);
    u.Decimals = decimals;
    u.Threshold = 1000000;
    u.Min = -1000000;
    u.Max = 1000000;
    u.InUse = true;
    return u;
}

// Builds a script variable of type 3 with the given name and raw value, the form ComposeDevConfig
// reads from ownValues.
DevScript::ScriptVar Var(const char* name, int32_t value) {
    DevScript::ScriptVar v;
    v.Type = 3;
    v.Name = QString::fromLatin1(name);
    v.Value = value;
    return v;
}

// A linked instrument in millimetres with every fixed cell present and a clock, days first.
InstrumentFacts Instrument() {
    // Every field set here is one that the FixedRows cases change or rely on, so each case starts
    // from the same full instrument and alters one thing.
    InstrumentFacts f;
    f.units[0] = Unit("mm", 1);
    f.lowAlarm = DevScript::DevValue(int32_t{125});
    f.highAlarm = DevScript::DevValue(int32_t{250});
    f.reference = DevScript::DevValue(int32_t{0});
    f.autoOff = int32_t{3600};
    f.tickScale = int32_t{100};
    f.keyboard = uint8_t{3};
    f.hasClock = true;
    // Eight lists of sixteen names, each spelled L<list>V<index>, so an expected text such as L2V3
    // shows exactly which list and entry the composer picked.
    for (int list = 0; list < 8; ++list)
        for (int v = 0; v < 16; ++v) f.valueNames[list][v] = QStringLiteral("L%1V%2").arg(list).arg(v);
    return f;
}

// The fixture fills language texts 0..1000 with T<n>, so each expected caption names the index the
// code looked up, for instance T299 for an absent limit.
class InstrumentViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int n = 0; n <= 1000; ++n) LanguageManager::LangText()[n] = QStringLiteral("T%1").arg(n);
    }
};

// Checks value rows 0..6, where each case changes one fact of the standard instrument and names
// the row and text it expects.
TEST_F(InstrumentViewTest, FixedRows) {
    struct Row {
        const char* name;
        std::function<void(InstrumentFacts&)> arrange;
        int row;
        QString shown;
    };
    const UnitManager::UnitDef mm = Unit("mm", 1);
    // Expected alarm texts go through the same RawToText call with the mm unit, so the test does
    // not hard-code the number format.
    auto raw = [&](int32_t v) { return UnitManager::RawToText(v, mm, true); };
    const Row rows[] = {
        {"unit", [](InstrumentFacts&) {}, 0, QStringLiteral("mm")},
        {"low alarm", [](InstrumentFacts&) {}, 1, raw(125)},
        {"high alarm", [](InstrumentFacts&) {}, 2, raw(250)},
        {"absent reference", [](InstrumentFacts& f) { f.reference.reset(); }, 3, QStringLiteral("T299")},
        {"3600 ticks at 100", [](InstrumentFacts&) {}, 4, QStringLiteral("60 T308")},
        {"ticks cut to whole minutes", [](InstrumentFacts& f) { f.autoOff = int32_t{3659}; }, 4,
         QStringLiteral("60 T308")},
        {"tick scale 0", [](InstrumentFacts& f) { f.tickScale = int32_t{0}; }, 4, QStringLiteral("---")},
        {"keyboard", [](InstrumentFacts&) {}, 5, QStringLiteral("3")},
        {"keyboard without a value", [](InstrumentFacts& f) { f.keyboard = int32_t{999999999}; }, 5,
         UnitManager::NoValueText()},
        {"power-off time without a value", [](InstrumentFacts& f) { f.autoOff = int32_t{999999999}; }, 4,
         UnitManager::NoValueText()},
        {"days first", [](InstrumentFacts&) {}, 6, QStringLiteral("T296")},
        {"months first", [](InstrumentFacts& f) { f.monthFirst = true; }, 6, QStringLiteral("T297")},
        {"no clock", [](InstrumentFacts& f) { f.hasClock = false; }, 6, QStringLiteral("T298")},
        {"unit beyond the table", [](InstrumentFacts& f) { f.oneUnit = 16; }, 0, QStringLiteral("---")},
        {"unit beyond the table, a limit", [](InstrumentFacts& f) { f.oneUnit = 16; }, 2,
         QStringLiteral("---")},
        {"unit beyond the table, absent limit",
         [](InstrumentFacts& f) {
             // With the unit index out of the table and the low alarm absent, the absent text T299
             // is expected rather than the "---" that row 1 would otherwise show.
             f.oneUnit = 200;
             f.lowAlarm.reset();
         },
         1, QStringLiteral("T299")},
    };
    // A fresh Instrument per row keeps one case's changes, such as a reset reference, from
    // reaching the next.
    for (const Row& row : rows) {
        InstrumentFacts f = Instrument();
        row.arrange(f);
        // Row 4 expects "60 T308" for both 3600 and 3659 ticks, so a count beyond a whole minute
        // is cut, not rounded, and a tick scale of 0 yields "---".
        EXPECT_EQ(ComposeDevConfig(f).values[static_cast<size_t>(row.row)], row.shown) << row.name;
    }
}

// Own variables are laid into caption and value rows 7..13 in index order, absent indices leave no
// gap, and anything past the seventh shown variable is dropped.
TEST_F(InstrumentViewTest, OwnValuesFillRowsSevenOnInOrderSkippingAbsentOnes) {
    struct Row {
        const char* name;
        std::function<void(InstrumentFacts&)> arrange;
        std::vector<QString> captions; // rows 7..13
        std::vector<QString> values;
    };
    const UnitManager::UnitDef bar = Unit("bar", 2);
    const Row rows[] = {
        {"variables 0, 2 and 3; 2 enumerated",
         [](InstrumentFacts& f) {
             f.ownValues[0] = Var("V0", 1);
             // 0x13 is 19, and its low four bits are 3, so variable 2 shows L2V3 from list 2;
             // variable 1 is absent, so V3 lands in row 9 and rows 10..13 stay empty.
             f.ownValues[2] = Var("V2", 0x13); // only the low four bits pick the name
             f.ownValues[3] = Var("V3", 7);
         },
         {"V0", "V2", "V3", "", "", "", ""},
         {"L0V1", "L2V3", "L3V7", "", "", "", ""}},
        {"ten variables: the first seven",
         [](InstrumentFacts& f) {
             // Ten variables but only seven rows, so V7..V9 never appear.
             for (int i = 0; i < 10; ++i) f.ownValues[i] = Var(qPrintable(QStringLiteral("V%1").arg(i)), i);
         },
         {"V0", "V1", "V2", "V3", "V4", "V5", "V6"},
         {"L0V0", "L1V1", "L2V2", "L3V3", "L4V4", "L5V5", "L6V6"}},
        {"variables 8..14 only: no value names, one with a unit; 15 never shown",
         [&bar](InstrumentFacts& f) {
             // Variables 8 and up are expected to show T40 instead of a name, since the value-name
             // lists cover only 0..7; V15 is the eighth and finds no row.
             for (int i = 8; i <= 15; ++i)
                 f.ownValues[i] = Var(qPrintable(QStringLiteral("V%1").arg(i)), 250);
             // Giving variable 9 a unit makes its row show 250 formatted with bar's two decimals
             // while the others stay T40.
             f.ownUnits[9] = bar;
         },
         {"V8", "V9", "V10", "V11", "V12", "V13", "V14"},
         {"T40", UnitManager::RawToText(*std::make_unique<int32_t>(250), bar, true), "T40", "T40", "T40",
          "T40", "T40"}},
    };
    for (const Row& row : rows) {
        // SCOPED_TRACE tags every failure in this row with the case name, and the trailing << r
        // adds the row.
        SCOPED_TRACE(row.name);
        InstrumentFacts f = Instrument();
        row.arrange(f);
        const ToolsView::DevConfigView view = ComposeDevConfig(f);
        // Screen rows 7..13 map to expected positions 0..6, hence r - 7.
        for (int r = 7; r <= 13; ++r) {
            EXPECT_EQ(view.captions[static_cast<size_t>(r)], row.captions[static_cast<size_t>(r - 7)]) << r;
            EXPECT_EQ(view.values[static_cast<size_t>(r)], row.values[static_cast<size_t>(r - 7)]) << r;
        }
    }
}

// KeyOfEntry writes an entry as a space, the number and '#'; EntryOfKey reads it back, and 0, 5
// and 100 survive the round trip. An empty key, a bare '#', 101 (past the directory's last entry,
// 100) and a number too long for an int all give a false result.
TEST(ToolsViewKeys, KeysNameTheirEntriesBothWays) {
    EXPECT_EQ(ToolsView::KeyOfEntry(7), QStringLiteral(" 7#"));
    EXPECT_EQ(ToolsView::KeyOfEntry(100), QStringLiteral(" 100#"));
    for (int entry : {0, 5, 100}) EXPECT_EQ(ToolsView::EntryOfKey(ToolsView::KeyOfEntry(entry)), entry);
    EXPECT_FALSE(ToolsView::EntryOfKey(QString()));
    EXPECT_FALSE(ToolsView::EntryOfKey(QStringLiteral("#")));
    EXPECT_FALSE(ToolsView::EntryOfKey(QStringLiteral(" 101#"))) << "beyond the directory";
    EXPECT_FALSE(ToolsView::EntryOfKey(QStringLiteral(" 99999999999#")));
}

class InstrumentPagesTest : public InstrumentViewTest {
protected:
    void SetUp() override {
        InstrumentViewTest::SetUp();
        // A full main window with its default services is built for each test, so the tools form
        // has a parent frame as in the program.
        main = std::make_unique<MDIMain>(MDIMain::DefaultServices());
        // On screen, as the user sees it: a hidden frame would hold back the panel's resize events.
        main->resize(1200, 900);
        main->show();
    }
    void TearDown() override {
        // The tools form is unloaded before the main window goes, so the next test's Forms::get
        // builds it afresh instead of reusing this one's state.
        if (frmTools* tools = Forms::find<frmTools>()) tools->unload();
        main.reset();
    }
    std::unique_ptr<MDIMain> main;
};

TEST_F(InstrumentPagesTest, AnUpgradeCapableInstrumentShowsItsIdentityAndTheButtonsThatTalkToIt) {
    // Before any link, every instrument button and Open must be disabled.
    frmTools* tools = Forms::get<frmTools>(Workspace::get(), Report::get());
    std::vector<QWidget*> buttons = {tools->xcmdGetDevDiff, tools->xcmdGetDevMeasMode,
                                     tools->xcmdGetDevAlarms, tools->xcmdSendDevAlarms};
    // The commands the program does not carry out stay unavailable with an instrument too.
    std::vector<QWidget*> unavailable = {tools->xcmdRestoreConfig, tools->xcmdSaveConfig,
                                         tools->xcmdEditConfig,    tools->xcmdRename,
                                         tools->xcmdDelete,        tools->xcmdSendDevDiff};
    for (QWidget* b : buttons) EXPECT_FALSE(b->isEnabled());
    for (QWidget* b : unavailable) EXPECT_FALSE(b->isEnabled());
    EXPECT_FALSE(tools->xcmdOpen->isEnabled());

    // Identity, versions, the upgrade flag and Connected are set before DoFusion, which reads them
    // all in one pass to fill the upgrade grid and enable the buttons.
    DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Model].Value = QStringLiteral("TV-9");
    DevTables::Get().DevVar[DevGroup::Identity][IdentityTag::Variant].Value = QStringLiteral("B");
    LinkState::Get().VersionBuild = 0x0503;
    LinkState::Get().VersionAux = 0x0100;
    DevCommands::Get().UpgradeAllowed = true;
    LinkState::Get().Connected = true;
    tools->DoFusion();
    // Rows 1..4 of column 1 hold model, variant, build and aux versions; 0x0503 shows as 1.05.003
    // and 0x0100 as 1.01.000, the high byte as the second part and the low byte as the third.
    const QString column1[4] = {"TV-9", "B", "1.05.003", "1.01.000"};
    for (int row = 1; row <= 4; ++row) {
        EXPECT_EQ(tools->MSHGridUpg->item(row, 1)->text(), column1[row - 1]);
        EXPECT_EQ(tools->MSHGridUpg->item(row, 2)->text(), QStringLiteral("-----"));
    }
    EXPECT_TRUE(tools->xcmdUpgLocal->isEnabled());
    EXPECT_TRUE(tools->txtUpgFile->isEnabled());
    // Choosing a file is allowed at once, but starting the upgrade stays off.
    EXPECT_FALSE(tools->xcmdBeginUpg->isEnabled());
    EXPECT_EQ(tools->lblUpgHelp->text(), QStringLiteral("T739"));
    for (QWidget* b : buttons) EXPECT_TRUE(b->isEnabled());
    for (QWidget* b : unavailable) EXPECT_FALSE(b->isEnabled());
    // The logger holds no file: the one no-files item, in a list that stays enabled.
    EXPECT_TRUE(tools->lstFiles->isEnabled());
    ASSERT_EQ(tools->lstFiles->topLevelItemCount(), 1);
    EXPECT_EQ(tools->lstFiles->topLevelItem(0)->text(0), QStringLiteral("T208"));
    // Open follows the list: with no file to open it is unavailable, its tip saying why.
    EXPECT_FALSE(tools->xcmdOpen->isEnabled());
    EXPECT_EQ(tools->xcmdOpen->toolTip(), QStringLiteral("T208"));
    EXPECT_FALSE(tools->xcmdSetClock->isEnabled()) << "no clock";

    // With upgrades refused, the same DoFusion call dashes the build row and turns the advice to
    // T237.
    DevCommands::Get().UpgradeAllowed = false;
    tools->DoFusion();
    EXPECT_EQ(tools->MSHGridUpg->item(3, 1)->text(), QStringLiteral("-----"));
    EXPECT_FALSE(tools->xcmdUpgLocal->isEnabled());
    EXPECT_EQ(tools->lblUpgHelp->text(), QStringLiteral("T237"));

    // A Bluetooth transfer's captions reach value rows 0..12 and the titles of rows 7..12.
    Bluetooth::Get().DevConfigCaption.fill(QStringLiteral("c"));
    Bluetooth::Get().DevConfigTagCaption.fill(QStringLiteral("t"));
    // ShowTransfer copies the Bluetooth captions into value labels 0..12 and tag labels 7..12
    // only, so tag 6 keeps its own T216 and value 13 keeps what it had.
    tools->ShowTransfer();
    EXPECT_EQ(tools->lblDevConfig[12]->text(), QStringLiteral("c"));
    EXPECT_EQ(tools->lblDevConfigTag[12]->text(), QStringLiteral("t"));
    EXPECT_EQ(tools->lblDevConfigTag[6]->text(), QStringLiteral("T216"));
    EXPECT_NE(tools->lblDevConfig[13]->text(), QStringLiteral("c"));
}

// The firmware page's advice says what is true of the instrument as it stands, and the file button,
// when unavailable, says why in its tip; every way to the page's state follows the one rule.
TEST_F(InstrumentPagesTest, TheFirmwarePageSaysWhatIsTrueInEachState) {
    // Each case reaches a state by its own path and lists the advice text, whether the file button
    // is enabled, and its tip, which is empty when enabled.
    frmTools* tools = Forms::get<frmTools>(Workspace::get(), Report::get());
    struct Case {
        const char* name;
        std::function<void()> reach;
        const char* advice;
        bool choice;
        const char* tip;
    };
    // Both boot-loader cases expect T236 and an enabled button, even with UpgradeAllowed false, so
    // being in the boot loader decides the page before the upgrade flag does. Under Bluetooth the
    // tip is T740 while the advice still follows the instrument's state.
    const Case cases[] = {
        {"no instrument", [tools] { tools->UndoFusion(); }, "T235", false, "T235"},
        {"an instrument that runs normally",
         [tools] {
             LinkState::Get().Connected = true;
             DevCommands::Get().UpgradeAllowed = true;
             tools->DoFusion();
         },
         "T739", true, ""},
        {"an instrument in its boot loader, taken over",
         [tools] {
             LinkState::Get().Connected = true;
             LinkState::Get().BootLoaderFlags = 0x80;
             tools->ShowBootLoader();
         },
         "T236", true, ""},
        {"an instrument in its boot loader, panel refreshed",
         [tools] {
             LinkState::Get().Connected = true;
             LinkState::Get().BootLoaderFlags = 0x80;
             DevCommands::Get().UpgradeAllowed = false;
             tools->DoFusion();
         },
         "T236", true, ""},
        {"an instrument that takes no firmware",
         [tools] {
             LinkState::Get().Connected = true;
             DevCommands::Get().UpgradeAllowed = false;
             tools->DoFusion();
         },
         "T237", false, "T237"},
        {"the Bluetooth link",
         [tools] {
             LinkState::Get().Transport = LinkType::Bluetooth;
             tools->UndoFusion();
         },
         "T235", false, "T740"},
        {"a Bluetooth transfer",
         [tools] {
             LinkState::Get().Transport = LinkType::Bluetooth;
             tools->UndoFusion();
             tools->ShowTransfer();
         },
         "T349", false, "T740"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The link singleton keeps its values between cases, so connection, boot-loader flags and
        // transport are reset before each path runs.
        LinkState::Get().Connected = false;
        LinkState::Get().BootLoaderFlags = 0;
        LinkState::Get().Transport = LinkType::Usb;
        c.reach();
        EXPECT_EQ(tools->lblUpgHelp->text(), QLatin1String(c.advice));
        EXPECT_EQ(tools->xcmdUpgLocal->isEnabled(), c.choice);
        EXPECT_EQ(tools->xcmdUpgLocal->toolTip(), QLatin1String(c.tip));
    }
    // The same reset after the loop keeps this test's link state out of later tests that share the
    // singletons.
    LinkState::Get().Connected = false;
    LinkState::Get().BootLoaderFlags = 0;
    LinkState::Get().Transport = LinkType::Usb;
}

} // namespace
