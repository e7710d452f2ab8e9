// A restart between: whatever unit was shown at the close (the first unit, another one chosen, a
// file's, a linked instrument's) and whatever is shown first after the start (the instrument's in
// micrometres, a file's in millimetres, an instrument's in mils), the boxes read the limits that were
// set and a file's readings take the same zone colours. And a limit typed after the start, before any
// unit is shown, is a value of the first unit shown, whatever unit the settings file names.
#include "platform/ChildWindow.h"
#include "platform/Colors.h"
#include "unit_paths_fixture.h"

#include <QApplication>
#include <QPointer>
#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace MainWindowTest;

namespace {

// The program closes and starts again on the settings it wrote.
class RestartFixture : public UnitPathsFixture {
public:
    // Every start reads the units file, as the program does: mils convert from micrometres.
    void adjust(MDIMain::Services& s) override {
        UnitPathsFixture::adjust(s);
        folder.copyData(QStringLiteral("basics.uni"));
        s.loadUnits = MDIMain::DefaultServices().loadUnits;
    }
    // The mm file open without an instrument: the back colours of its readings.
    std::vector<QColor> fileZoneColours() {
        if (LinkState::Get().Connected) disconnect();
        if (Workspace::get().OpenGridCount == 0) openFile();
        std::vector<QColor> backs;
        for (const auto& [back, text] : coloursShown()) backs.push_back(back);
        return backs;
    }
    // The program closes (its settings written) and starts again, with no instrument linked.
    void restart() {
        if (LinkState::Get().Connected) {
            ASSERT_NO_FATAL_FAILURE(disconnect());
        }
        path.detach();
        ASSERT_FALSE(window->QueryUnload()) << "the close went through";
        StartedMainWindow::TearDown();
        // The program's other windows end with it.
        std::vector<QPointer<ChildWindow>> open;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* other = qobject_cast<ChildWindow*>(widget)) open.emplace_back(other);
        for (const QPointer<ChildWindow>& other : open) delete other.data();
        StartedMainWindow::SetUp();
    }
};

// A restart: what is shown at the close (the limits set in micrometres, the first unit of the table),
// and what shows a unit first after the start.
struct RestartCase {
    std::string name;
    std::function<void(RestartFixture&)> atClose;
    std::function<void(RestartFixture&)> firstShown;
    QStringList shown; // the boxes after the start
};
void PrintTo(const RestartCase& c, std::ostream* os) {
    *os << c.name;
}

class LimitsRestartTest : public RestartFixture, public ::testing::WithParamInterface<RestartCase> {};

const QStringList Mils{"25.59", "37.4", "27.56", "35.43"};

void MicrometreInstrument(RestartFixture& t) {
    ASSERT_NO_FATAL_FAILURE(t.plugIn(0));
    ASSERT_NO_FATAL_FAILURE(t.connect());
}
void MillimetreInstrument(RestartFixture& t) {
    ASSERT_NO_FATAL_FAILURE(t.plugIn(1));
    ASSERT_NO_FATAL_FAILURE(t.connect());
}
void MilInstrument(RestartFixture& t) {
    ASSERT_NO_FATAL_FAILURE(t.plugIn(2));
    ASSERT_NO_FATAL_FAILURE(t.connect());
}
void MillimetreFile(RestartFixture& t) {
    if (Workspace::get().OpenGridCount == 0) {
        ASSERT_NO_FATAL_FAILURE(t.openFile());
    }
}
void MilChosen(RestartFixture& t) {
    ASSERT_NO_FATAL_FAILURE(t.choose(QStringLiteral("Mil")));
}

TEST_P(LimitsRestartTest, TheLimitsSetAreShownAndColourTheSameAfterARestart) {
    const RestartCase& c = GetParam();
    // The limits typed in micrometres on the instrument, distinct zone colours, the mm file saved.
    ASSERT_NO_FATAL_FAILURE(MicrometreInstrument(*this));
    typeLimits("650", "950", "700", "900");
    ASSERT_EQ(mainBoxes(), Micrometres);
    const std::array<int32_t, 5> zones = {0xFF0000, 0x0000FF, 0xFFFF00, 0x00FFFF, 0x00FF00};
    for (int k = 0; k < 4; ++k)
        ConfigManager::CfgColor()[static_cast<size_t>(k)] = zones[static_cast<size_t>(k)];
    ConfigManager::CfgColor()[CfgC::Normal] = zones[4];
    ASSERT_NO_FATAL_FAILURE(saveMillimetreFile(QStringLiteral("mm.tvd")));
    // 0.6 mm a low alarm, 0.7 on the low warning, 0.8 normal, 0.9 on the high warning, 1.2 a high
    // alarm: the colours of the limits set, before the restart as after it.
    std::vector<QColor> zoneColours;
    for (const size_t zone : {size_t{0}, size_t{2}, size_t{4}, size_t{3}, size_t{1}})
        zoneColours.push_back(Colors::FromBgr(zones[zone]));

    ASSERT_NO_FATAL_FAILURE(c.atClose(*this));
    if (Workspace::get().OpenGridCount > 0) {
        EXPECT_EQ(fileZoneColours(), zoneColours) << "before the restart";
    }
    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_NO_FATAL_FAILURE(c.firstShown(*this));
    EXPECT_EQ(mainBoxes(), c.shown);
    EXPECT_EQ(fileZoneColours(), zoneColours);
    EXPECT_EQ(mainBoxes(), Millimetres) << "the file shows its unit after the restart";
}

std::vector<RestartCase> RestartCases() {
    const struct {
        const char* name;
        std::function<void(RestartFixture&)> way;
    } closes[] = {
        {"FirstUnit", [](RestartFixture&) {}}, // the instrument's micrometres, the table's first unit
        {"AnotherChosen", MilChosen},
        {"FileUnit",
         [](RestartFixture& t) {
             ASSERT_NO_FATAL_FAILURE(t.disconnect());
             ASSERT_NO_FATAL_FAILURE(MillimetreFile(t));
         }},
        {"InstrumentUnit",
         [](RestartFixture& t) {
             ASSERT_NO_FATAL_FAILURE(t.disconnect());
             ASSERT_NO_FATAL_FAILURE(MillimetreInstrument(t));
         }},
    };
    const struct {
        const char* name;
        std::function<void(RestartFixture&)> way;
        QStringList shown;
    } starts[] = {
        {"MicrometreInstrument", MicrometreInstrument, Micrometres},
        {"MillimetreFile", MillimetreFile, Millimetres},
        {"MilInstrument", MilInstrument, Mils},
    };
    std::vector<RestartCase> cases;
    for (const auto& close : closes)
        for (const auto& start : starts)
            cases.push_back({std::string("ClosedIn") + close.name + "Then" + start.name, close.way, start.way,
                             start.shown});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Restarts, LimitsRestartTest, ::testing::ValuesIn(RestartCases()),
                         [](const ::testing::TestParamInfo<RestartCase>& info) { return info.param.name; });

} // namespace

namespace {

// A number typed into a box while the selector is still empty (the program just started on a
// settings file whose limits are written in mils) is a value of the first unit the selector names,
// whichever way it comes, while the limits the file gave are converted from mils as set.
struct FirstUnitCase {
    std::string name;
    std::function<void(RestartFixture&)> firstShown;
    QStringList shown; // the boxes then: the typed low alarm, the file's other three limits
};
void PrintTo(const FirstUnitCase& c, std::ostream* os) {
    *os << c.name;
}

class TypedBeforeAnyUnitTest : public RestartFixture, public ::testing::WithParamInterface<FirstUnitCase> {};

TEST_P(TypedBeforeAnyUnitTest, IsAValueOfTheFirstUnitShown) {
    const FirstUnitCase& c = GetParam();
    // The millimetre file, saved with the instrument's units.
    ASSERT_NO_FATAL_FAILURE(MicrometreInstrument(*this));
    ASSERT_NO_FATAL_FAILURE(saveMillimetreFile(QStringLiteral("mm.tvd")));
    // The settings file the close writes names mils for limits set in them.
    const float mils[] = {25.59f, 37.4f, 27.56f, 35.43f};
    for (int k = 0; k < 4; ++k) ConfigManager::CfgSingle()[static_cast<size_t>(k)] = mils[k];
    AlarmLimits::get().Reset();
    ConfigManager::LimitsUnitRead() = ConfigManager::LimitsUnit{4, 0x83};
    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_EQ(ConfigManager::LimitsUnitRead(), (ConfigManager::LimitsUnit{4, 0x83}));
    ASSERT_EQ(window->scmbUnit->count(), 0) << "the selector is empty";

    QLineEdit* box = window->txtAlarm[AlarmLimits::LowAlarm];
    box->setText(QStringLiteral("0.5"));
    box->setModified(true);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
    ASSERT_EQ(box->text(), "0.5");

    ASSERT_NO_FATAL_FAILURE(c.firstShown(*this));
    EXPECT_EQ(mainBoxes(), c.shown);
    EXPECT_EQ(toolBoxes(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    FirstUnits, TypedBeforeAnyUnitTest,
    ::testing::Values(
        FirstUnitCase{"ALinkedInstrument", MicrometreInstrument, {"0.5", "950", "700", "899.9"}},
        FirstUnitCase{"AFileOpened", MillimetreFile, {"0.5", "0.95", "0.7", "0.9"}},
        // The unit chosen after the instrument's converts the number as any limit; choosing the
        // instrument's again gives the number typed.
        FirstUnitCase{"AUnitChosenAndChosenBack",
                      [](RestartFixture& t) {
                          ASSERT_NO_FATAL_FAILURE(MicrometreInstrument(t));
                          ASSERT_NO_FATAL_FAILURE(t.choose(QStringLiteral("Mil")));
                          EXPECT_EQ(t.mainBoxes(), (QStringList{"0.02", "37.4", "27.56", "35.43"}));
                          ASSERT_NO_FATAL_FAILURE(t.choose(QStringLiteral("Micrometre")));
                      },
                      {"0.5", "950", "700", "899.9"}}),
    [](const ::testing::TestParamInfo<FirstUnitCase>& info) { return info.param.name; });

} // namespace
