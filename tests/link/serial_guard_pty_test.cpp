// The serial line guarded: an echo that differs from the byte sent fails the exchange and says so,
// and a device chattering on an idle line is kept to a bound instead of growing the program.
#include "LinkTestSupport.h"
#include "SimPty.h"
#include "TestSupport.h"
#include "core/LanguageManager.h"
#include "core/LinkState.h"
#include "core/MessageRequest.h"
#include "core/TextNumbers.h"
#include "link/Bluetooth.h"
#include "platform/Platform.h"
#include "platform/SerialPortControl.h"

#include <QElapsedTimer>
#include <fcntl.h>
#include <functional>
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
    EXPECT_EQ(told[0], LanguageManager::LangText()[Txt::EchoGarbled]);
    ASSERT_TRUE(OpenLink());

    // The echoes of two requests' first bytes come back changed; the replies themselves are sound.
    DualComm::Get().FromDev.fill(0xEE);
    sim.instrument.switches.garbledEchoes = 1;
    EXPECT_EQ(TransferPacket(0x2010, true, true, 5), PacketStatus::Garbled);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(DualComm::Get().FromDev[i], 0) << i;
    sim.instrument.switches.garbledEchoes = 1;
    EXPECT_EQ(TransferPacket(0x2010, true, true, 5), PacketStatus::Garbled);
    EXPECT_EQ(told.size(), 2u); // told once until something goes through again
    EXPECT_EQ(TransferPacket(0x2010, true, true, 5), PacketStatus::Done);
    EXPECT_EQ(LinkTest::FromDevPacket(), sim.instrument.identityBlock());
    sim.instrument.switches.garbledEchoes = 1;
    EXPECT_EQ(TransferPacket(0x2010, true, true, 5), PacketStatus::Garbled);
    EXPECT_EQ(told.size(), 3u);
}

// A device that floods a line nobody reads: the RS-232 port keeps at most its bound, what came
// beyond is dropped and the user hears of it once; the Bluetooth port keeps at most what one
// reception takes (its reception tells of a cut itself).
TEST_F(SerialGuardTest, FloodOnAnIdleLineStaysWithinTheBound) {
    const struct {
        const char* name;
        std::function<bool()> open;
        std::function<SerialPortControl&()> port;
        qint64 bound;
        size_t told;
    } lines[] = {
        {"RS-232", [] { return OpenSerialPort("38400,n,8,1"); },
         []() -> SerialPortControl& { return MSComm1(); }, IdleInputLimit, 1},
        {"Bluetooth", [] { return Bluetooth::OpenPort("38400,n,8,1"); },
         []() -> SerialPortControl& { return Bluetooth::MSComm2(); }, Bluetooth::MaxBurstBytes, 0},
    };
    for (const auto& line : lines) {
        SCOPED_TRACE(line.name);
        told.clear();
        int master = -1;
        int slave = -1;
        QString path;
        QString error;
        ASSERT_TRUE(OpenRawPty(master, slave, path, &error)) << qPrintable(error);
        qputenv("TARNOVISTA_COM7", path.toLocal8Bit());
        LinkState::Get().ComPort = LinkState::Get().BluePort = 7;
        LinkState::Get().Transport = LinkType::Serial;
        ASSERT_TRUE(line.open());
        ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);

        const QByteArray chunk(16384, 'x');
        const qint64 flood = 3 * line.bound;
        qint64 sent = 0;
        qint64 most = 0;
        QElapsedTimer clock;
        clock.start();
        while (sent < flood && clock.elapsed() < 60000) {
            const ssize_t n = ::write(master, chunk.constData(), static_cast<size_t>(chunk.size()));
            if (n > 0) sent += n;
            // The program goes on with its work: events are handled, nothing reads the port.
            WaitPumping(1);
            most = std::max<qint64>(most, line.port().InBufferCount());
        }
        EXPECT_GE(sent, flood);
        EXPECT_LE(most, line.bound + chunk.size());
        EXPECT_EQ(told.size(), line.told);
        if (!told.empty()) {
            EXPECT_EQ(told[0], LanguageManager::LangText()[Txt::SerialBytesDropped]);
        }

        line.port().SetPortOpen(false);
        CloseRawPty(master, slave);
        qunsetenv("TARNOVISTA_COM7");
    }
}

} // namespace
