// The simulator's own side: its fixture, its packet engine and its serial framing.
#include "SimFixture.h"
#include "SimInstrument.h"
#include "SimSerialLink.h"
#include "link/LinkConstants.h"

#include <QElapsedTimer>
#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Packet = SimInstrument::Packet;

Packet Request(uint16_t command) {
    Packet p{};
    p[0] = static_cast<uint8_t>(command >> 8);
    p[1] = static_cast<uint8_t>(command);
    return p;
}

// `parse` skips comment text after `#` and blank lines, allows spaces around `=`, and reads both
// hex (`0x0312`) and decimal (`515`). A key left out keeps the value a default-built `SimFixture`
// has, which is what the `language` check compares against.
TEST(SimFixtureTest, ReadsKeysInDecimalAndHex) {
    QString error;
    const auto f =
        SimFixture::parse("# an instrument\nmodel = 0x0312\n  version=515  # 2.3\nunit = 4\n\n", &error);
    ASSERT_TRUE(f) << qPrintable(error);
    EXPECT_EQ(f->model, 0x0312);
    EXPECT_EQ(f->version, 515);
    EXPECT_EQ(f->unit, 4);
    EXPECT_EQ(f->language, SimFixture().language);
}

TEST(SimFixtureTest, RefusesBadLinesNamingThem) {
    struct Case {
        const char* text;
        const char* error;
    };
    for (const Case& c : {Case{"colour = 3", "line 1: unknown key: colour = 3"},
                          Case{"model = 0x10000", "line 1: bad value: model = 0x10000"},
                          Case{"\nunit = 256", "line 2: bad value: unit = 256"},
                          Case{"unit = -1", "line 1: bad value: unit = -1"},
                          Case{"model 5", "line 1: expected key = value: model 5"}}) {
        QString error;
        EXPECT_FALSE(SimFixture::parse(c.text, &error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
    QString error;
    // A file that cannot be loaded fails with an error that starts with its path.
    EXPECT_FALSE(SimFixture::load("/nonexistent/fixture.sim", &error));
    EXPECT_TRUE(error.startsWith("/nonexistent/fixture.sim: "));
}

// The identity block holds the model at bytes 2–3 and the version at 4–5, both big-endian. The
// boot loader is at 37, the enables at 38–39, the unit at 41 and the language at 43. The check
// word in bytes 62–63 is `IdentitySeed` plus the sum of bytes 0 through 61.
TEST(SimInstrumentTest, IdentityBlockCarriesTheFixtureAndItsCheckWord) {
    SimFixture f;
    f.model = 0x0207;
    f.version = 0x0304;
    f.enables = 0x0C01;
    f.unit = 9;
    f.language = 2;
    f.bootLoader = 0x80;
    SimInstrument instrument(f);
    const Packet block = instrument.answer(Request(SimInstrument::CmdIdentity));
    EXPECT_EQ(block, instrument.identityBlock());
    EXPECT_EQ(block[2], 0x02);
    EXPECT_EQ(block[3], 0x07);
    EXPECT_EQ(block[4], 0x03);
    EXPECT_EQ(block[5], 0x04);
    EXPECT_EQ(block[37], 0x80);
    EXPECT_EQ(block[38], 0x0C);
    EXPECT_EQ(block[39], 0x01);
    EXPECT_EQ(block[41], 9);
    EXPECT_EQ(block[43], 2);
    int sum = LinkConstants::IdentitySeed;
    for (int i = 0; i < 62; ++i) sum += block[i];
    EXPECT_EQ(block[62] << 8 | block[63], sum);
}

// The handler only stores a 150-byte stream; later continue and last requests hand it out 64 bytes
// at a time. The first packet carries values 1–64 and the second 65–128. The last carries the
// remaining 22 bytes (129–150) and is zero-filled after them. Once the stream is spent, a last
// request gets all zeros.
TEST(SimInstrumentTest, PendingStreamIsServedInPacketsAndEndsWithTheLast) {
    SimInstrument instrument;
    std::vector<uint8_t> stream(150);
    for (size_t i = 0; i < stream.size(); ++i) stream[i] = static_cast<uint8_t>(i + 1);
    instrument.setHandler(0x7001, [&](SimInstrument& self, const Packet&) {
        self.setPending(stream);
        return Packet{};
    });
    instrument.answer(Request(0x7001));
    const Packet first = instrument.answer(Request(SimInstrument::CmdContinue));
    const Packet second = instrument.answer(Request(SimInstrument::CmdContinue));
    const Packet last = instrument.answer(Request(SimInstrument::CmdLast));
    const Packet after = instrument.answer(Request(SimInstrument::CmdLast));
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(first[i], i + 1);
        EXPECT_EQ(second[i], i + 65);
        EXPECT_EQ(last[i], i < 22 ? i + 129 : 0) << i;
        EXPECT_EQ(after[i], 0);
    }
    // Every answered request is recorded, including the one whose handler set the stream.
    EXPECT_EQ(instrument.requests().size(), 5u);
    EXPECT_EQ(instrument.answer(Request(0x7777)), Packet{}); // unknown command
}

TEST(SimInstrumentTest, DataPacketsGoToTheirHandlerWhateverTheirFirstBytes) {
    SimInstrument instrument;
    int data = 0;
    // The next two packets go to this handler whatever their first bytes are. The third request is
    // again read as a command.
    instrument.expectDataPackets(2, [&](SimInstrument&, const Packet&) {
        ++data;
        return Packet{};
    });
    instrument.answer(Request(SimInstrument::CmdIdentity)); // data, though it looks like a command
    instrument.answer(Request(0));
    EXPECT_EQ(data, 2);
    EXPECT_EQ(instrument.answer(Request(SimInstrument::CmdIdentity)), instrument.identityBlock());
}

// The program's end of the pseudo-terminal, as raw bytes.
class SerialEnd {
public:
    explicit SerialEnd(const QString& path) {
        // `O_NOCTTY` keeps the pseudo-terminal from becoming the test's controlling terminal.
        // `cfmakeraw` turns off line buffering, local echo and character translation, so bytes
        // pass through unchanged.
        fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        termios tio{};
        tcgetattr(fd, &tio);
        cfmakeraw(&tio);
        tcsetattr(fd, TCSANOW, &tio);
    }
    ~SerialEnd() { ::close(fd); }
    SerialEnd(const SerialEnd&) = delete;
    SerialEnd& operator=(const SerialEnd&) = delete;

    void send(const std::vector<uint8_t>& bytes) const {
        EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    // Everything that arrives within ms after the last byte.
    std::vector<uint8_t> receive(int ms = 150) const {
        std::vector<uint8_t> got;
        uint8_t buffer[512];
        pollfd p{fd, POLLIN, 0};
        // Each poll waits up to `ms`, so the loop ends only after `ms` of silence, or when a read
        // returns nothing or fails.
        while (poll(&p, 1, ms) > 0) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0) break;
            got.insert(got.end(), buffer, buffer + n);
        }
        return got;
    }
    int fd = -1;
};

// `count` wake-up codes followed by one closing code; the link answers only when there are 26 of
// them, not 25.
std::vector<uint8_t> WakeUp(int count) {
    std::vector<uint8_t> bytes(count, LinkConstants::WakeUpCode);
    bytes.push_back(LinkConstants::ClosingCode);
    return bytes;
}

class SimSerialLinkTest : public ::testing::Test {
protected:
    // The link is opened anew for each test.
    void SetUp() override { ASSERT_TRUE(link.open()); }
    // Declared before `link`, so the instrument already exists when `link` is built around it.
    SimInstrument instrument;
    SimSerialLink link{instrument};
};

TEST_F(SimSerialLinkTest, EchoesEveryByteAndAnswersTheWakeUp) {
    SerialEnd end(link.path());
    end.send({0x01, 0x02});
    // Each byte is echoed back. The answer code follows the echo only after a full wake-up.
    EXPECT_EQ(end.receive(), (std::vector<uint8_t>{0x01, 0x02})); // echo only, no session yet
    end.send(WakeUp(25));
    EXPECT_EQ(end.receive(), WakeUp(25)); // one wake-up byte short: no answer
    EXPECT_FALSE(link.inSession());
    std::vector<uint8_t> expected = WakeUp(26);
    end.send(expected);
    expected.push_back(LinkConstants::AnswerCode);
    EXPECT_EQ(end.receive(), expected);
    EXPECT_TRUE(link.inSession());
}

TEST_F(SimSerialLinkTest, FramesPacketsAndDropsOneCutShort) {
    SerialEnd end(link.path());
    end.send(WakeUp(26));
    end.receive();
    // Half a request, then silence: dropped, so the next request is framed from its start.
    end.send(std::vector<uint8_t>(30, 0x55));
    // The 30 bytes are echoed, and the long silence after them is what makes the link drop the
    // partial packet.
    end.receive(1300);
    const Packet request = Request(SimInstrument::CmdIdentity);
    end.send(std::vector<uint8_t>(request.begin(), request.end()));
    const std::vector<uint8_t> got = end.receive();
    // 64 echoed request bytes followed by the 64-byte identity block.
    ASSERT_EQ(got.size(), 128u);
    EXPECT_TRUE(std::equal(request.begin(), request.end(), got.begin()));
    const Packet block = instrument.identityBlock();
    EXPECT_TRUE(std::equal(block.begin(), block.end(), got.begin() + 64));
    // Only one request was recorded, so the dropped fragment never reached the instrument.
    EXPECT_EQ(instrument.requests().size(), 1u);

    link.returnToHandshake();
    // Drains whatever the link sent while going back to the handshake.
    end.receive(60);
    end.send(std::vector<uint8_t>(request.begin(), request.end()));
    EXPECT_EQ(end.receive().size(), 64u); // echo only: waiting for the wake-up again
}

TEST_F(SimSerialLinkTest, LateEchoComesLate) {
    instrument.switches.echoDelayMs = 30;
    SerialEnd end(link.path());
    QElapsedTimer clock;
    clock.start();
    end.send({0x11});
    pollfd p{end.fd, POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, 1000), 1);
    // The check uses 25 ms, slightly below the 30 ms set, to leave room for timer granularity.
    EXPECT_GE(clock.elapsed(), 25);
}

// On a paced line nothing comes back sooner than the line carries it: a request sent in one go
// arrives byte after byte, each echoed as it arrives, and the reply follows the last echo.
TEST(SimSerialLinkPacedTest, AnswersNoSoonerThanTheLineCarriesTheBytes) {
    SimInstrument instrument;
    SimSerialLink link(instrument);
    link.setLineRate(9600);
    ASSERT_TRUE(link.open());
    SerialEnd end(link.path());
    // Ten bits per byte (start, eight data, stop) at 9600 baud gives about 1.042 ms per byte.
    constexpr double ByteMs = 10 * 1000.0 / 9600;
    end.send(WakeUp(26));
    // 26 wake-up codes and the closing code echoed, plus one answer code.
    EXPECT_EQ(end.receive().size(), 28u);
    const Packet request = Request(SimInstrument::CmdIdentity);
    QElapsedTimer clock;
    clock.start();
    end.send(std::vector<uint8_t>(request.begin(), request.end()));
    std::vector<uint8_t> got;
    uint8_t buffer[256];
    pollfd p{end.fd, POLLIN, 0};
    // Reads until both echo and reply (128 bytes) have come, or the line is silent for 2 s.
    while (got.size() < 128 && poll(&p, 1, 2000) > 0) {
        const ssize_t n = ::read(end.fd, buffer, sizeof buffer);
        if (n <= 0) break;
        got.insert(got.end(), buffer, buffer + n);
    }
    // 64 bytes in, the last one's echo, 64 reply bytes.
    EXPECT_GE(clock.nsecsElapsed() / 1e6, (64 + 1 + 64) * ByteMs);
    ASSERT_EQ(got.size(), 128u);
    EXPECT_TRUE(std::equal(request.begin(), request.end(), got.begin()));
    const Packet block = instrument.identityBlock();
    EXPECT_TRUE(std::equal(block.begin(), block.end(), got.begin() + 64));
}

} // namespace
