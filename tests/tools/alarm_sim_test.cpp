// The instrument's alarm limits against the simulator: read into the display unit, sent back as raw
// values of the instrument's unit into its non-volatile memory, and a silent instrument.
#include "../link/ConnectTestSupport.h"
#include "core/ConfigManager.h"
#include "core/DevVarTags.h"
#include "core/SettingNames.h"
#include "core/TextNumbers.h"
#include "datawindow/frmGrid.h"
#include "platform/Basic.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace ConnectTest;
using ConnectSequence::Outcome;

namespace {

// Unit 0 of the simulated instrument counts micrometres without decimals, unit 1 millimetres.
const char* Instrument = "model = 0x0105\nunit = 0\n";

// Connects the program to a simulated instrument whose unit 0 counts micrometres and switches the
// display to millimetres. It then clicks the tools panel's read and send buttons for the alarm
// limits. The message presenter records each message instead of showing it, so a test can check
// that no message came or that exactly one error came. Every test starts with connect(), and
// TearDown unloads any data window before the base fixture closes the simulated link.
class AlarmSimTest : public ConnectSimTest {
protected:
    void TearDown() override {
        if (frmGrid* grid = Forms::find<frmGrid>()) grid->unload();
        ConnectSimTest::TearDown();
    }
    frmTools* connect() {
        // Known failure texts let the silent-instrument tests compare a message's text with them.
        LanguageManager::LangText()[Txt::ToolsAlarmsReadFailed] = QStringLiteral("not read");
        LanguageManager::LangText()[Txt::ToolsAlarmsSendFailed] = QStringLiteral("not sent");
        start(QString::fromLatin1(Instrument));
        // start() reports its problems as gtest fatal failures; returning null lets each test stop
        // at its ASSERT_TRUE.
        if (HasFatalFailure()) return nullptr;
        useRealWindows();
        main->show();
        // Each message is recorded and answered with 0, so no window waits for a user.
        General::SetMessagePresenter([this](const General::MessageRequest& r) {
            messages.push_back(r);
            return uint8_t{0};
        });
        ConnectInstrument();
        // The user shows millimetres.
        main->scmbUnit_Click(2);
        // Combo index 2 is expected to make unit 1, the millimetres, current, so every value below
        // is checked in millimetres while the instrument keeps its micrometres.
        EXPECT_EQ(UnitManager::CurUnit(), 1);
        return Forms::find<frmTools>();
    }
    std::vector<General::MessageRequest> messages;
};

TEST_P(AlarmSimTest, ReadShowsTheInstrumentsAlarmsInTheDisplayUnit) {
    frmTools* tools = connect();
    ASSERT_TRUE(tools);
    // The link reports the instrument in its unit 0, so the raw values it holds are micrometres.
    ASSERT_EQ(LinkState::Get().OneUnit, 0);
    // The instrument's high alarm changed since the connection: the read asks it again.
    commands->setMemory(
        static_cast<uint32_t>(DevTables::Get().DevVar[DevGroup::Settings][SettingsTag::HighAlarm].FarAddr),
        {0x07, 0xD0}); // 2000
    // The two bytes written above are the big-endian word 2000, and 2000 micrometres read into
    // millimetres is 2.0.
    QTest::mouseClick(tools->xcmdGetDevAlarms, Qt::LeftButton);
    EXPECT_FLOAT_EQ(ConfigManager::CfgSingle()[CfgS::LowAlarm], 0.5f);
    EXPECT_FLOAT_EQ(ConfigManager::CfgSingle()[CfgS::HighAlarm], 2.0f);
    EXPECT_EQ(tools->txtAlarm[0]->text(), Basic::LocaleNumberText(0.5f));
    EXPECT_EQ(tools->txtAlarm[1]->text(), Basic::LocaleNumberText(2.0f));
    // The main window's own alarm field is expected to follow the read as well.
    EXPECT_EQ(main->txtAlarm[1]->text(), Basic::LocaleNumberText(2.0f));
    EXPECT_TRUE(messages.empty());
}

TEST_P(AlarmSimTest, SendWritesRawValuesOfTheInstrumentsUnitIntoItsMemory) {
    frmTools* tools = connect();
    ASSERT_TRUE(tools);
    // The high alarm first: a low alarm is never taken above it.
    type(tools->txtAlarm[1], 2.5f);
    // In millimetres, so the send has to scale by 1000 into the instrument's unit.
    type(tools->txtAlarm[0], 0.25f);
    instrument->clearRequests();
    QTest::mouseClick(tools->xcmdSendDevAlarms, Qt::LeftButton);
    // held(18) and held(17) are checked as big-endian words: 0.25 mm is 250 = 0x00FA, and 2.5 mm
    // is 2500 = 0x09C4.
    EXPECT_EQ(held(18), (std::vector<uint8_t>{0x00, 0xFA})) << "250 micrometres";
    EXPECT_EQ(held(17), (std::vector<uint8_t>{0x09, 0xC4})) << "2500 micrometres";
    // The command words seen since clearRequests() show the order of the send.
    const std::vector<int> words = commandWords();
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words.front(), 0x2040) << "writing enabled first";
    EXPECT_EQ(words.back(), 0x2041) << "and disabled after";
    // The program's own flag must agree with the last command: writing is off again after the
    // send.
    EXPECT_FALSE(DevCommands::Get().WriteEnabled);
    EXPECT_TRUE(messages.empty());
}

TEST_P(AlarmSimTest, ASilentInstrumentGivesTheMessageAndLeavesTheLimitsOnARead) {
    frmTools* tools = connect();
    ASSERT_TRUE(tools);
    // Copied before the failed read so the values after it can be compared with it.
    const auto before = ConfigManager::CfgSingle();
    const QString shown = tools->txtAlarm[1]->text();
    // The simulator stops answering, so the read gets no reply.
    instrument->switches.silent = true;
    QTest::mouseClick(tools->xcmdGetDevAlarms, Qt::LeftButton);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, General::MessageKind::Error);
    EXPECT_EQ(messages[0].text, LanguageManager::LangText()[Txt::ToolsAlarmsReadFailed]);
    // A failed read keeps the configured limits and the field on screen as they were.
    EXPECT_EQ(ConfigManager::CfgSingle()[CfgS::LowAlarm], before[0]);
    EXPECT_EQ(ConfigManager::CfgSingle()[CfgS::HighAlarm], before[1]);
    EXPECT_EQ(tools->txtAlarm[1]->text(), shown);
}

TEST_P(AlarmSimTest, ASilentInstrumentGivesTheMessageOnASend) {
    frmTools* tools = connect();
    ASSERT_TRUE(tools);
    // The raw bytes and the table's number of the high alarm are taken before the failed send.
    const std::vector<uint8_t> high = held(17);
    const int32_t raw =
        *DevTables::ValueNumber(DevTables::Get().DevVar[DevGroup::Settings][SettingsTag::HighAlarm].Value);
    instrument->switches.silent = true;
    // A new high alarm typed in so the send has something to change.
    type(tools->txtAlarm[1], 3.0f);
    QTest::mouseClick(tools->xcmdSendDevAlarms, Qt::LeftButton);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, General::MessageKind::Error);
    EXPECT_EQ(messages[0].text, LanguageManager::LangText()[Txt::ToolsAlarmsSendFailed]);
    instrument->switches.silent = false;
    EXPECT_EQ(held(17), high);
    EXPECT_EQ(
        DevTables::ValueNumber(DevTables::Get().DevVar[DevGroup::Settings][SettingsTag::HighAlarm].Value),
        raw)
        << "the table keeps the instrument's value";
}

// The suite runs once, over the USB path, with test names from PathName.
INSTANTIATE_TEST_SUITE_P(Usb, AlarmSimTest, ::testing::Values(Path::Usb), CommandTest::PathName);

} // namespace
