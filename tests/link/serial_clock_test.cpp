// The RS-232 exchange and the Bluetooth reception on a port and clock the test plays: what each
// instrument costs in time on the link's clock, and how each exchange ends, the same way every run.
#include "LinkTestSupport.h"
#include "SerialPlay.h"
#include "TestSupport.h"
#include "core/LanguageManager.h"
#include "core/LinkState.h"
#include "core/LoggerDirectory.h"
#include "core/MessageRequest.h"
#include "core/TextNumbers.h"
#include "data/FileSlot.h"
#include "link/Bluetooth.h"
#include "link/DevScript.h"
#include "link/DlogTable.h"
#include "link/Link.h"

#include <QByteArray>
#include <functional>
#include <vector>

namespace {

// How the played instrument answers the request's bytes and sends its reply.
struct Instrument {
    const char* name;
    int echoMs;       // pause before each echo; -1: no echo at all
    uint8_t changeAt; // the echo of this request byte comes back changed (64: none)
    int lateReplyMs;  // pause before the reply's 10th byte
    DualComm::PacketStatus status;
    int64_t mostMs; // the exchange ends within this time on the link's clock
};

class SerialClockTest : public ::testing::TestWithParam<Instrument> {
protected:
    void SetUp() override {
        DualComm::SetClock(&clock);
        DualComm::SetPort(&port);
        LinkState::Get().Transport = LinkType::Serial;
        LinkState::Get().ComPort = 3;
        LinkState::Get().Connected = true;
        ASSERT_TRUE(DualComm::OpenSerialPort("38400,n,8,1"));
        General::SetMessagePresenter([this](const General::MessageRequest& r) {
            messages.push_back(r);
            return uint8_t{1};
        });
    }
    void TearDown() override {
        General::SetMessagePresenter({});
        DualComm::SetPort(nullptr);
        DualComm::SetClock(nullptr);
    }

    LinkTest::LinkStateScope scope;
    SerialPlay::Clock clock;
    SerialPlay::Port port{clock};
    std::vector<General::MessageRequest> messages;
};

TEST_P(SerialClockTest, EndsAsTheInstrumentAnswers) {
    const Instrument& played = GetParam();
    QByteArray reply;
    for (int i = 0; i < DualComm::PacketSize; ++i) reply += static_cast<char>(0x80 + i);
    int received = 0;
    port.Sent = [&](uint8_t b) {
        if (played.echoMs < 0) return;
        port.Arrive(received == played.changeAt ? b ^ 0x5A : b, played.echoMs);
        if (++received < DualComm::PacketSize) return;
        for (int i = 0; i < reply.size(); ++i)
            port.Arrive(static_cast<uint8_t>(reply[i]), i == 10 ? played.lateReplyMs : 0);
    };
    const int64_t start = clock.NowMs();
    const DualComm::PacketStatus status = DualComm::TransferPacket(0x0102, true, true, 5);

    EXPECT_EQ(status, played.status);
    EXPECT_LE(clock.NowMs() - start, played.mostMs);
    EXPECT_EQ(port.written.size(), DualComm::PacketSize);
    const QByteArray landed(reinterpret_cast<const char*>(DualComm::Get().FromDev.data()),
                            DualComm::PacketSize);
    if (status == DualComm::PacketStatus::Done) {
        EXPECT_EQ(landed, reply);
    } else {
        // Nothing of a failed reply is taken.
        EXPECT_EQ(landed, QByteArray(DualComm::PacketSize, '\0'));
    }
    // Only a garbled line is told.
    EXPECT_EQ(messages.size(), status == DualComm::PacketStatus::Garbled ? 1u : 0u);
    EXPECT_FALSE(DualComm::Get().LinkBusy);
}

// A silent instrument costs one echo wait and the wait for the owed echoes, not a wait for each byte.
INSTANTIATE_TEST_SUITE_P(
    Instruments, SerialClockTest,
    ::testing::Values(Instrument{"Prompt", 0, 64, 0, DualComm::PacketStatus::Done, 100},
                      Instrument{"EchoesLate", 30, 64, 0, DualComm::PacketStatus::Done, 3000},
                      Instrument{"Silent", -1, 64, 0, DualComm::PacketStatus::TimedOut, 1500},
                      Instrument{"ChangesAnEcho", 0, 17, 0, DualComm::PacketStatus::Garbled, 100},
                      Instrument{"ReplyStalls", 0, 64, 200, DualComm::PacketStatus::TimedOut, 2000}),
    [](const ::testing::TestParamInfo<Instrument>& info) { return std::string(info.param.name); });

// A line that changes the bytes while the directory or a file is read: the user is told once, of
// the line, and no second message blames the instrument for an answer it gave.
TEST_F(SerialClockTest, ALineThatChangesBytesIsOneFaultAndOneMessage) {
    TestSupport::UseEnglishTexts({Txt::SerialLink, Txt::EchoGarbled});
    port.Sent = [&](uint8_t b) { port.Arrive(b ^ 0x5A); };
    LinkState::Get().DlogBegin = 0x100;
    LinkState::Get().DlogTable = 64;
    struct Path {
        const char* name;
        std::function<void()> run;
    };
    const Path paths[] = {
        {"reading the directory", [] { EXPECT_FALSE(DevScript::ReadDlogTable()); }},
        {"downloading a file",
         [] {
             // A file the directory lists (reading the directory above cleared it).
             GridShared::FileInfoRec& entry = LoggerDirectory::Get().DeviceDir[0];
             entry.Name = QStringLiteral("F1");
             entry.Start = 0x200;
             entry.Size = 100;
             entry.InUse = true;
             FileSlot slot;
             EXPECT_FALSE(DevScript::DownloadDlogFile(0, slot).Filled);
         }},
    };
    for (const Path& p : paths) {
        SCOPED_TRACE(p.name);
        messages.clear();
        DualComm::Get().GarbledTold = false;
        p.run();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].title, LanguageManager::LangText()[Txt::SerialLink]);
        EXPECT_EQ(messages[0].text, LanguageManager::LangText()[Txt::EchoGarbled]);
    }
}

TEST_F(SerialClockTest, LineDroppedUnderTheRequestEndsTheLink) {
    int received = 0;
    port.Sent = [&](uint8_t b) {
        if (++received == 20) {
            port.Drop();
            return;
        }
        port.Arrive(b);
    };
    EXPECT_EQ(DualComm::TransferPacket(0x0102, true, true, 0), DualComm::PacketStatus::PortClosed);
    EXPECT_FALSE(LinkState::Get().Connected);
    EXPECT_FALSE(port.PortOpen());
}

class BluetoothClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        DualComm::SetClock(&clock);
        Bluetooth::SetPort(&port);
        General::SetMessagePresenter([this](const General::MessageRequest& r) {
            messages.push_back(r);
            return uint8_t{1};
        });
        LinkState::Get().BluePort = 8;
        ASSERT_TRUE(Bluetooth::OpenPort("38400,n,8,1"));
        DualComm::Get().BlueState = 1;
    }
    void TearDown() override {
        General::SetMessagePresenter({});
        Bluetooth::MSComm2().SetPortOpen(false);
    }

    // A fresh link for each test, made first; the played port and clock are installed into it.
    const LinkScope link;
    SerialPlay::Clock clock;
    SerialPlay::Port port{clock};
    std::vector<General::MessageRequest> messages;
};

// A device that never falls silent is cut at the reception's time bound on the link's clock, and the
// user is told.
TEST_F(BluetoothClockTest, EndlessSenderIsCutAtTheTimeBound) {
    // A byte every 100 ms for longer than the bound.
    const int count = Bluetooth::MaxBurstMs / 100 + 500;
    for (int i = 0; i < count; ++i) port.Arrive('A', i * 100);
    const int64_t start = clock.NowMs();
    Bluetooth::PollReception();

    EXPECT_GE(clock.NowMs() - start, Bluetooth::MaxBurstMs);
    EXPECT_LT(Bluetooth::Get().BlueText.size(), count - 400);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_FALSE(Bluetooth::Receiving());
}

} // namespace
