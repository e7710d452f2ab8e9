// The serial line guarded: an echo that differs from the byte sent fails the exchange and says so,
// and a device chattering on an idle line is kept to a bound instead of growing the program.
#include "LinkTestSupport.h"
#include "SimPty.h"
#include "TestSupport.h"
#include "core/LanguageManager.h"
#include "core/MessageRequest.h"
#include "core/TextNumbers.h"
#include "platform/Platform.h"
#include "platform/SerialPortControl.h"

#include <QElapsedTimer>
#include <fcntl.h>
#include <unistd.h>

using namespace DualComm;

namespace {

class SerialGuardTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestSupport::UseEnglishTexts({Txt::SerialLink, Txt::EchoGarbled, Txt::SerialBytesDropped});
        General::SetMessagePresenter([this](const General::MessageRequest& r) {
            told.push_back(r.text);
            return uint8_t{0};
        });
    }
    void TearDown() override { General::SetMessagePresenter({}); }

    LinkTest::LinkStateScope scope;
    std::vector<QString> told;
};

// One garbled echo in the handshake or in a request: the step fails, nothing of the reply is
// taken, the user is told once, and the next clean exchange goes through.
TEST_F(SerialGuardTest, GarbledEchoFailsTheExchangeAndIsTold) {
    LinkTest::SerialSim sim;
    ASSERT_TRUE(sim.opened);
    sim.instrument.switches.garbledEchoes = 1;
    EXPECT_FALSE(OpenLink());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], LanguageManager::LangText[Txt::EchoGarbled]);
    ASSERT_TRUE(OpenLink());

    // The echoes of two requests' first bytes come back changed; the replies themselves are sound.
    FromDev.fill(0xEE);
    sim.instrument.switches.garbledEchoes = 2;
    EXPECT_EQ(TransferPacket(0x2010, true, true, 5), PacketStatus::Garbled);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(FromDev[i], 0) << i;
    EXPECT_EQ(TransferPacket(0x2010, true, true, 5), PacketStatus::Garbled);
    EXPECT_EQ(told.size(), 2u); // told once until something goes through again
    EXPECT_EQ(TransferPacket(0x2010, true, true, 5), PacketStatus::Done);
    EXPECT_EQ(LinkTest::FromDevPacket(), sim.instrument.identityBlock());
    sim.instrument.switches.garbledEchoes = 1;
    EXPECT_EQ(TransferPacket(0x2010, true, true, 5), PacketStatus::Garbled);
    EXPECT_EQ(told.size(), 3u);
}

// A device that floods the idle line: the port keeps at most its bound, what came beyond is
// dropped, and the user hears of it once.
TEST_F(SerialGuardTest, FloodOnAnIdleLineStaysWithinTheBound) {
    int master = -1;
    int slave = -1;
    QString path;
    QString error;
    ASSERT_TRUE(OpenRawPty(master, slave, path, &error)) << qPrintable(error);
    qputenv("TARNOVISTA_COM7", path.toLocal8Bit());
    ComPort = 7;
    Transport = 1;
    ASSERT_TRUE(OpenSerialPort("38400,n,8,1"));
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);

    const QByteArray chunk(4096, 'x');
    constexpr qint64 Flood = 16 * IdleInputLimit;
    qint64 sent = 0;
    qint64 most = 0;
    QElapsedTimer clock;
    clock.start();
    while (sent < Flood && clock.elapsed() < 60000) {
        const ssize_t n = ::write(master, chunk.constData(), static_cast<size_t>(chunk.size()));
        if (n > 0) sent += n;
        // The program goes on with its work: events are handled, nothing reads the port.
        WaitPumping(1);
        most = std::max<qint64>(most, MSComm1().InBufferCount());
    }
    EXPECT_GE(sent, Flood);
    EXPECT_LE(most, IdleInputLimit + chunk.size());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], LanguageManager::LangText[Txt::SerialBytesDropped]);

    MSComm1().SetPortOpen(false);
    CloseRawPty(master, slave);
    qunsetenv("TARNOVISTA_COM7");
}

} // namespace
