// The played port of the tests (tests/SerialPlay.h) beside the real port over a pseudo-terminal: the
// same steps end the same way on both, so a test on the played port sees what the program would see
// on a line.
#include "SerialPlay.h"
#include "SimPty.h"
#include "platform/Platform.h"
#include "platform/SerialPortControl.h"

#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace {

using Status = SerialPortControl::ReadStatus;

// A device on the far side of a port: it sends bytes, and lets them reach the port.
class Line {
public:
    virtual ~Line() = default;
    virtual SerialPortControl& port() = 0;
    virtual void send(const QByteArray& bytes) = 0;
    // True once the port has taken in `count` bytes since it opened (kept or dropped).
    bool settle(int count) {
        return QTest::qWaitFor([&] { return port().InBufferCount() + dropped >= count; }, 5000);
    }
    bool open() {
        port().Settings = QStringLiteral("38400,n,8,1");
        port().OnBytesDropped = [this](qint64 n) { dropped += n; };
        return port().SetPortOpen(true);
    }
    qint64 dropped = 0;
};

class PtyLine final : public Line {
public:
    PtyLine() {
        QString error;
        ok = OpenRawPty(master_, slave_, path_, &error);
        qputenv("TARNOVISTA_COM7", path_.toLocal8Bit());
        port_.CommPort = 7;
    }
    ~PtyLine() override {
        port_.SetPortOpen(false);
        CloseRawPty(master_, slave_);
        qunsetenv("TARNOVISTA_COM7");
    }
    SerialPortControl& port() override { return port_; }
    void send(const QByteArray& bytes) override {
        if (::write(master_, bytes.data(), static_cast<size_t>(bytes.size())) != bytes.size()) ok = false;
    }
    bool ok = false;

private:
    int master_ = -1;
    int slave_ = -1;
    QString path_;
    SerialPortControl port_;
};

class PlayedLine final : public Line {
public:
    SerialPortControl& port() override { return port_; }
    void send(const QByteArray& bytes) override {
        for (const char c : bytes) port_.Arrive(static_cast<uint8_t>(c));
    }

private:
    SerialPlay::Clock clock_;
    SerialPlay::Port port_{clock_};
};

class BothPorts : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam()) {
            line = std::make_unique<PlayedLine>();
        } else {
            auto pty = std::make_unique<PtyLine>();
            ASSERT_TRUE(pty->ok);
            line = std::move(pty);
        }
        ASSERT_TRUE(line->open());
    }
    SerialPortControl& port() { return line->port(); }
    std::unique_ptr<Line> line;
};

TEST_P(BothPorts, OpeningAnOpenPortKeepsWhatWaits) {
    line->send("AB");
    ASSERT_TRUE(line->settle(2));
    EXPECT_TRUE(port().SetPortOpen(true));
    EXPECT_TRUE(port().PortOpen());
    EXPECT_EQ(port().InBufferCount(), 2);
    EXPECT_EQ(port().Input(), QByteArray("AB"));
}

TEST_P(BothPorts, BeyondTheInBufferLimitTheOldestBytesAreDroppedAndTold) {
    port().InBufferLimit = 4;
    line->send("0123456789");
    ASSERT_TRUE(line->settle(10));
    EXPECT_EQ(line->dropped, 6);
    EXPECT_EQ(port().InBufferCount(), 4);
    EXPECT_EQ(port().Input(), QByteArray("6789"));
}

// A wait handles window events: what a click or a timer does meanwhile shows in how the read ends.
TEST_P(BothPorts, EventsRunDuringTheWaitsOfARead) {
    const struct {
        const char* name;
        std::function<void(Line&)> meanwhile;
        Status status;
        uint8_t value;
    } cases[] = {
        {"nothing comes", [](Line&) {}, Status::TimedOut, 0},
        {"a byte comes", [](Line& l) { l.send("Z"); }, Status::Received, 'Z'},
        {"the port is closed", [](Line& l) { l.port().SetPortOpen(false); }, Status::Closed, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(port().PortOpen() || line->open());
        bool ran = false;
        bool insideWait = false;
        QTimer::singleShot(0, [&] {
            ran = true;
            insideWait = InsideWait();
            c.meanwhile(*line);
        });
        const SerialPortControl::ByteRead read = port().ReadByte(200);
        EXPECT_TRUE(ran);
        EXPECT_TRUE(insideWait);
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.value, c.value);
    }
}

INSTANTIATE_TEST_SUITE_P(Ports, BothPorts, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "Played" : "Pseudoterminal");
});

} // namespace
