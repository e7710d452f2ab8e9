// Bursts pushed by the simulator's Bluetooth side over a pseudo-terminal: which become transfers,
// which printed text, which start nothing, and how a sender that never pauses is cut.
#include "NoticeLog.h"
#include "SimBluetooth.h"

#include "core/LanguageManager.h"
#include "core/MessageRequest.h"
#include "core/ProgramSettings.h"
#include "link/Bluetooth.h"
#include "link/DlogTable.h"
#include "link/DualComm.h"
#include "link/Link.h"
#include "link/MainStatus.h"
#include "platform/SerialPortControl.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Bluetooth;

namespace {

constexpr int Port = 8;
const char* const Transfer = "bLuE2kTv! DEV_HA TV-9 DEV_H0 ROW DEV_H5 END\n"
                             "KLV 1 2 F1 25/12/19 10:30\nROW= 1 10 20\nEND\n";

class BluetoothReception : public ::testing::Test {
protected:
    void SetUp() override {
        QString error;
        ASSERT_TRUE(link.open(&error)) << qPrintable(error);
        qputenv("TARNOVISTA_COM8", link.path().toLocal8Bit());
        LinkState::Get().BluePort = Port;
        DualComm::Get().BlueState = 1;
        General::SetMessagePresenter([this](const General::MessageRequest& r) {
            messages.push_back(r);
            return uint8_t{1};
        });
        // The status the status bar would show at each rewrite.
        QObject::connect(&Notices::get(), &Notices::statusChanged, &notices,
                         [this] { states.push_back(DualComm::Get().BlueState); });
        ASSERT_TRUE(OpenPort("38400,n,8,1"));
        ASSERT_EQ(notices.lines, std::vector<std::string>{"bluetoothPolling on"});
        notices.clear();
    }
    void TearDown() override {
        General::SetMessagePresenter({});
        // The program's port closes before the simulator's end of the line goes.
        MSComm2().SetPortOpen(false);
        link.close();
        qunsetenv("TARNOVISTA_COM8");
    }
    // One tick of the poll timer once the pushed bytes have arrived.
    void pollWhenReady() {
        ASSERT_TRUE(MSComm2().WaitForInput(3000, true));
        PollReception();
    }

    // A fresh link for each test, made first; the program's Bluetooth port is opened into it.
    const LinkScope freshLink;
    SimBluetoothLink link;
    NoticeLog notices;
    std::vector<int16_t> states; // BlueState at each statusChanged
    std::vector<General::MessageRequest> messages;
};

TEST_F(BluetoothReception, LeadByteAndGreetingMakeATransfer) {
    link.push(QByteArray(1, '\x7F') + Transfer);
    ASSERT_NO_FATAL_FAILURE(pollWhenReady());
    EXPECT_TRUE(Bluetooth::Get().BlueFlags & 0x8000);
    EXPECT_EQ(LoggerDirectory::Get().DeviceFileCount, 1);
    EXPECT_EQ(LoggerDirectory::Get().DeviceDir[0].Name, "F1");
    EXPECT_EQ(Bluetooth::Get().BlueText, QString::fromLatin1(Transfer));
    // Each notice once: the status bar is rewritten when the reception begins and when it ends.
    const std::vector<std::string> expected{"bluetoothPolling off", "receptionRunning on", "statusChanged",
                                            "fileListCleared",      "transferDone",        "statusChanged",
                                            "bluetoothPolling on",  "receptionRunning off"};
    EXPECT_EQ(notices.lines, expected);
    EXPECT_EQ(states, (std::vector<int16_t>{2, 1}));
    EXPECT_EQ(DualComm::Get().BlueState, 1);
    EXPECT_FALSE(Receiving());
    EXPECT_TRUE(messages.empty());
}

// The Bluetooth adapter vanishes: while the poll waits, or in the middle of a burst. The port closes,
// the poll stops and the status bar is rewritten without the listening state.
TEST_F(BluetoothReception, VanishedDeviceClosesThePortAndStopsThePoll) {
    LanguageManager::LangText()[MainStatus::TextBluetoothClosed] = QStringLiteral("closed");
    LanguageManager::LangText()[MainStatus::TextBluetoothLost] = QStringLiteral("lost");
    link.close();
    PollReception();
    EXPECT_FALSE(MSComm2().PortOpen());
    EXPECT_EQ(notices.lines, (std::vector<std::string>{"bluetoothPolling off", "statusChanged"}));
    EXPECT_EQ(DualComm::Get().BlueState, 0);
    EXPECT_EQ(MainStatus::StatusPanelTexts().bluetooth, QStringLiteral("lost"));

    // Open again; the far end goes while a burst is received.
    QString error;
    ASSERT_TRUE(link.open(&error)) << qPrintable(error);
    qputenv("TARNOVISTA_COM8", link.path().toLocal8Bit());
    ASSERT_TRUE(OpenPort("38400,n,8,1"));
    DualComm::Get().BlueState = 1;
    EXPECT_FALSE(DualComm::Get().BlueLost) << "a port opened again is no longer lost";
    notices.clear();
    states.clear();
    link.pushEndless("0123456789", 5);
    QTimer::singleShot(200, [this] { link.close(); });
    ASSERT_NO_FATAL_FAILURE(pollWhenReady());
    EXPECT_FALSE(MSComm2().PortOpen());
    EXPECT_EQ(DualComm::Get().BlueState, 0);
    EXPECT_EQ(notices.count("bluetoothPolling on"), 0) << "no poll of a closed port";
    EXPECT_EQ(notices.lines.back(), "receptionRunning off");
    EXPECT_EQ(states.back(), 0);
    EXPECT_EQ(MainStatus::StatusPanelTexts().bluetooth, QStringLiteral("lost"));
    EXPECT_FALSE(Receiving());
}

TEST_F(BluetoothReception, WithoutTheLeadByteTheGreetingIsText) {
    // The first letter only starts the reception, so the burst reads LUE2KTV! ...
    link.push(Transfer);
    ASSERT_NO_FATAL_FAILURE(pollWhenReady());
    EXPECT_FALSE(Bluetooth::Get().BlueFlags & 0x8000);
    EXPECT_EQ(notices.printedText, QString::fromLatin1(Transfer).mid(1));
    EXPECT_EQ(LoggerDirectory::Get().DeviceFileCount, 0);
    const std::vector<std::string> expected{
        "bluetoothPolling off", "receptionRunning on", "statusChanged",       "printedTextReceived",
        "statusChanged",        "bluetoothPolling on", "receptionRunning off"};
    EXPECT_EQ(notices.lines, expected);
    EXPECT_EQ(states, (std::vector<int16_t>{2, 1}));
}

TEST_F(BluetoothReception, PrintedTextReachesTheTextReceiver) {
    SimFixture fixture;
    fixture.logger.files.push_back(SimLoggerFile{});
    fixture.logger.files.back().name = "RUN";
    fixture.logger.files.back().lines = QStringList{"1 2 u1 3"};
    const QByteArray printed = SimBluetoothText::Printed(fixture, SimScriptDescription());
    link.push(printed);
    ASSERT_NO_FATAL_FAILURE(pollWhenReady());
    EXPECT_EQ(notices.printedText, QString::fromLatin1(printed.mid(1)));
    EXPECT_TRUE(notices.printedText.contains("1 2 3"));
}

TEST_F(BluetoothReception, AFirstByteOfZeroStartsNothing) {
    link.push(QByteArray("\0BLUE2KTV!", 10));
    ASSERT_NO_FATAL_FAILURE(pollWhenReady());
    EXPECT_TRUE(notices.lines.empty());
    EXPECT_FALSE(Bluetooth::Get().BlueTimedOut); // a byte came: it was a zero
    EXPECT_EQ(DualComm::Get().BlueState, 1);
    EXPECT_TRUE(Bluetooth::Get().BlueText.isEmpty());
    // The rest is still waiting; once it is taken, a read times out.
    QByteArray rest;
    for (int k = 0; k < 20 && !Bluetooth::Get().BlueTimedOut; ++k) {
        const uint8_t b = ReadByte(200);
        if (!Bluetooth::Get().BlueTimedOut) rest += static_cast<char>(b);
    }
    EXPECT_EQ(rest, "BLUE2KTV!");
    EXPECT_TRUE(Bluetooth::Get().BlueTimedOut);
}

// The instrument goes out of reach part-way: before its first file, or inside its last one. The user
// is told; what came is kept.
TEST_F(BluetoothReception, ATransferThatStopsEarlyIsTold) {
    const ProgramSettings::Scope settings;
    for (int n = 831; n <= 834; ++n) LanguageManager::LangText()[n] = QStringLiteral("T%1").arg(n);
    const QByteArray whole(Transfer);
    struct Case {
        const char* name;
        QByteArray burst;
        int files;
        QString text;
    };
    const Case cases[] = {
        {"cut 20 ms in", whole.left(30), 0, "T832\r\nT834"},
        {"cut inside the file", whole.left(whole.size() - 4), 1, "T833\r\nT834"},
    };
    for (const Case& c : cases) {
        messages.clear();
        link.push(QByteArray(1, '\x7F') + c.burst);
        pollWhenReady();
        EXPECT_TRUE(Bluetooth::Get().BlueFlags & 0x8000) << c.name;
        EXPECT_EQ(LoggerDirectory::Get().DeviceFileCount, c.files) << c.name;
        ASSERT_EQ(messages.size(), 1u) << c.name;
        EXPECT_EQ(messages[0].title, "T831") << c.name;
        EXPECT_EQ(messages[0].text, c.text) << c.name;
    }
    EXPECT_EQ(LoggerDirectory::Get().DeviceDir[0].Name, "F1");
    EXPECT_GT(LoggerDirectory::Get().DeviceDir[0].Size, 0) << "the words that came are kept";
}

TEST_F(BluetoothReception, ASenderThatNeverPausesIsCutBySize) {
    SetReceptionLimits(4096, 60000);
    link.pushEndless("printed line without end\r\n");
    QElapsedTimer clock;
    clock.start();
    ASSERT_NO_FATAL_FAILURE(pollWhenReady());
    link.stopPushing();
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(Bluetooth::Get().BlueText.size(), 4096);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(notices.lines.back(), "receptionRunning off");
}

TEST_F(BluetoothReception, ASenderThatNeverFallsSilentIsCutByTime) {
    SetReceptionLimits(1 << 20, 1500);
    link.pushEndless("tick\r\n", 100); // pauses far shorter than the silence that ends a burst
    QElapsedTimer clock;
    clock.start();
    ASSERT_NO_FATAL_FAILURE(pollWhenReady());
    link.stopPushing();
    EXPECT_GE(clock.elapsed(), 1500);
    EXPECT_LT(clock.elapsed(), 6000);
    EXPECT_TRUE(Bluetooth::Get().BlueText.startsWith("ick\r\n"));
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(BluetoothReception, APortClosedDuringABurstEndsIt) {
    QObject::connect(&Notices::get(), &Notices::receptionRunning, &notices, [](bool on) {
        if (on) MSComm2().SetPortOpen(false);
    });
    link.pushEndless("more\r\n", 50);
    ASSERT_NO_FATAL_FAILURE(pollWhenReady());
    link.stopPushing();
    EXPECT_FALSE(Receiving());
    EXPECT_TRUE(Bluetooth::Get().BlueText.isEmpty());
}

TEST_F(BluetoothReception, NoPortNumberOpensNothing) {
    // The user takes the port away: the program closes it (the settings dialog's change of link).
    MSComm2().SetPortOpen(false);
    LinkState::Get().BluePort = 0;
    notices.clear();
    EXPECT_TRUE(OpenPort("38400,n,8,1"));
    EXPECT_FALSE(MSComm2().PortOpen());
    EXPECT_TRUE(notices.lines.empty());
    qputenv("TARNOVISTA_COM8", "/nonexistent/port");
    LinkState::Get().BluePort = Port;
    EXPECT_FALSE(OpenPort("38400,n,8,1"));
    EXPECT_TRUE(notices.lines.empty());
}

} // namespace
