// The alarm limits model: which limits it counts as set, what a box shows for them, which values
// would cross a pair, the zone marks, and the limits of a first start.
#include "TestSupport.h"
#include "core/AlarmLimits.h"
#include "core/ConfigManager.h"
#include "core/SettingNames.h"
#include "core/UnitManager.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

class AlarmLimitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ConfigManager::Reset();
        UnitManager::Reset();
    }
    void TearDown() override { ConfigManager::Reset(); }
    AlarmLimits& limits = AlarmLimits::get();
};

TEST_F(AlarmLimitsTest, ALimitAtEitherMarkerShowsNoValue) {
    const TestSupport::LocaleScope comma{QLocale(QLocale::German)};
    const struct {
        int k;
        float value;
        const char* shown;
    } cases[] = {{0, -99999.0f, "----- "}, {1, 99999.0f, "----- "}, {2, 99999.0f, "----- "},
                 {4, 99999.0f, "----- "},  {3, 12.5f, "12,5"},      {0, 0.0f, "0"}};
    for (const auto& c : cases) {
        limits.set(c.k, c.value);
        EXPECT_EQ(limits.text(c.k), QString::fromUtf8(c.shown)) << c.k << ' ' << c.value;
    }
}

TEST_F(AlarmLimitsTest, ALowLimitAtOrAboveItsSetHighLimitCrossesIt) {
    const struct {
        int k;
        float value;
        float partner; // the other limit of the pair
        bool crosses;
    } cases[] = {
        {0, 50, 40, true},      {0, 40, 40, true},         {0, 39, 40, false}, {1, 10, 20, true},
        {1, 21, 20, false},     {2, 80, 70, true},         {3, 70, 70, true},  {0, 50, 99999, false},
        {1, -5, -99999, false}, {0, -99999, -1000, false}, // a limit switched off crosses nothing
    };
    for (const auto& c : cases) {
        limits.set(AlarmLimits::Partner(c.k), c.partner);
        EXPECT_EQ(limits.crosses(c.k, c.value), c.crosses) << c.k << ' ' << c.value << ' ' << c.partner;
    }
    limits.set(AlarmLimits::Reference, 5);
    EXPECT_FALSE(limits.crosses(AlarmLimits::Reference, 1e6f)) << "the reference has no partner";
}

TEST_F(AlarmLimitsTest, ChangesAreAnnouncedAndZoneMarksFollowTheEnables) {
    QSignalSpy values(&limits, &AlarmLimits::limitChanged);
    QSignalSpy enables(&limits, &AlarmLimits::enablesChanged);
    limits.set(1, 30);
    ASSERT_EQ(values.size(), 1);
    EXPECT_EQ(values[0][0].toInt(), 1);
    limits.setEnabled(1, true);
    limits.setEnabled(2, true);
    EXPECT_EQ(enables.size(), 2);
    EXPECT_EQ(ConfigManager::CfgBits(CfgS::AlarmEnables), 0x6000);
    EXPECT_EQ(limits.zoneMarks(), 0b0110);
    limits.setEnabled(1, false);
    EXPECT_EQ(limits.zoneMarks(), 0b0100);
}

TEST_F(AlarmLimitsTest, AFirstStartHasNoLimitSet) {
    TestSupport::ProgramFolderScope folder;
    // Without a settings file, and with the settings file that comes with the program.
    ConfigManager::LoadConfig();
    for (int k = 0; k < 4; ++k) EXPECT_FALSE(limits.isSet(k)) << "no file, limit " << k;
    ConfigManager::Reset();
    folder.copyData(QStringLiteral("Tarnovista.cfg"));
    ConfigManager::LoadConfig();
    for (int k = 0; k < 4; ++k) {
        EXPECT_FALSE(limits.isSet(k)) << "program's file, limit " << k;
        EXPECT_FALSE(limits.enabled(k)) << k;
    }
    EXPECT_TRUE(limits.isSet(AlarmLimits::Reference)) << "a reference of 0 is a value";
}

// What the settings file keeps: without a unit known the numbers as they are, naming none; the
// numbers as set, in the unit they were set in, while every set limit stands on one in one unit; else
// the values shown in the display unit. Read back, the numbers are values of the unit the file named.
TEST_F(AlarmLimitsTest, TheSettingsFileKeepsTheLimitsInTheUnitItNames) {
    const TestSupport::LocaleScope english{QLocale(QLocale::English, QLocale::UnitedStates)};
    auto& units = UnitManager::Units();
    units[0] = {0, 999999, 0, 999999, QStringLiteral("um"), QStringLiteral("Micrometre"), 0, 3, 0x86, true};
    units[1] = {1, 999999, 0, 999999, QStringLiteral("mil"), QStringLiteral("Mil"), 0, 4, 0x83, true};
    UnitManager::UnitConvTable()[3][4] = {10000, 254, 0, 0};
    UnitManager::UnitConvTable()[4][3] = {254, 10000, 0, 0};
    const ConfigManager::LimitsUnit micrometres{3, 0x86}, mils{4, 0x83};
    UnitManager::CurUnit() = 5; // no unit in use shown yet
    limits.Reset();
    limits.set(AlarmLimits::LowAlarm, 650);
    EXPECT_EQ(limits.stored().unit, std::nullopt) << "no unit known";
    EXPECT_EQ(limits.stored().values[0], 650.0f);

    limits.setDisplayUnit(0);
    const float set[] = {650, 950, 700, 900};
    for (int k = 0; k < 4; ++k) limits.set(k, set[k]);
    limits.setDisplayUnit(1, true);
    EXPECT_EQ(limits.text(3), "35.43");
    ConfigManager::StoredLimits stored = limits.stored();
    EXPECT_EQ(stored.unit, micrometres) << "the numbers as set, not their rounded mils";
    for (int k = 0; k < 4; ++k) EXPECT_EQ(stored.values[static_cast<size_t>(k)], set[k]) << k;
    EXPECT_EQ(stored.values[AlarmLimits::Reference], ConfigManager::CfgSingle()[AlarmLimits::Reference]);

    limits.set(AlarmLimits::HighWarning, 35.5f); // typed in mils
    stored = limits.stored();
    EXPECT_EQ(stored.unit, mils) << "set in two units: the values shown";
    EXPECT_EQ(stored.values[0], 25.59f);
    EXPECT_EQ(stored.values[3], 35.5f);

    // The next start: the numbers of a file that names mils, micrometres shown first.
    limits.Reset();
    ConfigManager::LimitsUnitRead() = mils;
    ConfigManager::CfgSingle()[0] = 25.59f;
    ConfigManager::CfgSingle()[3] = 35.5f;
    EXPECT_EQ(limits.stored().unit, mils) << "nothing shown yet: as read";
    limits.setDisplayUnit(0);
    EXPECT_EQ(limits.text(0), "650");
    EXPECT_EQ(limits.text(3), "901.7");
    // A file of an earlier version names no unit: its numbers are values of the first unit shown.
    limits.Reset();
    ConfigManager::LimitsUnitRead().reset();
    ConfigManager::CfgSingle()[0] = 25.59f;
    limits.setDisplayUnit(0);
    EXPECT_EQ(limits.text(0), "25.59");
}

// A number typed while no unit is shown is a value of the first unit shown, though the settings file
// named mils for the limits it gave: those are converted from mils, the typed one taken as it
// stands. Closed before any unit is shown, the file names mils while a limit of the file stands
// beside the typed one, and no unit once every set limit was typed.
TEST_F(AlarmLimitsTest, ANumberTypedBeforeAnyUnitIsAValueOfTheFirstUnitShown) {
    const TestSupport::LocaleScope english{QLocale(QLocale::English, QLocale::UnitedStates)};
    auto& units = UnitManager::Units();
    units[0] = {0, 999999, 0, 999999, QStringLiteral("um"), QStringLiteral("Micrometre"), 0, 3, 0x86, true};
    UnitManager::UnitConvTable()[4][3] = {254, 10000, 0, 0};
    const ConfigManager::LimitsUnit mils{4, 0x83};
    const auto readFile = [&] {
        ConfigManager::Reset();
        ConfigManager::LimitsUnitRead() = mils;
        for (int k = 0; k <= 4; ++k)
            ConfigManager::CfgSingle()[static_cast<size_t>(k)] = AlarmLimits::NotSet(k);
        ConfigManager::CfgSingle()[1] = 37.4f;
        limits.Reset();
        UnitManager::CurUnit() = 5; // the selector empty
    };
    readFile();
    limits.set(AlarmLimits::LowAlarm, 0.5f);
    EXPECT_EQ(limits.stored().unit, mils) << "the file's own limit keeps its unit";
    limits.setDisplayUnit(0);
    EXPECT_EQ(limits.text(0), "0.5");
    EXPECT_EQ(limits.text(1), "950");

    readFile();
    limits.set(AlarmLimits::LowAlarm, 0.5f);
    limits.set(AlarmLimits::HighAlarm, 2.5f);
    const ConfigManager::StoredLimits stored = limits.stored();
    EXPECT_EQ(stored.unit, std::nullopt) << "every set limit typed before any unit";
    EXPECT_EQ(stored.values[0], 0.5f);
    EXPECT_EQ(stored.values[1], 2.5f);
}

} // namespace
