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

} // namespace
