/*
 * Tests the serial port control against pseudo-terminals. A port number maps to a device path,
 * either from TARNOVISTA_COMn or /dev/ttyS(n-1). The tests also cover settings text being checked,
 * a failed open leaving the control closed with an error, and single-byte reads ending as
 * Received, TimedOut or Closed. Losing the far end must close the port once and call OnDeviceGone,
 * and the overrun count exists only on a real serial port. Each test sets TARNOVISTA_COMn to a pty
 * path before SetPortOpen(true) and unsets it afterwards.
 */
#include "SimPty.h"
#include "platform/SerialPortControl.h"

#include "platform/Platform.h"

#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

TEST(SerialPortControlTest, PortNumberMapsToEnvironmentOrSerialDevice) {
    // Unsetting first makes the default path checked whatever the test's environment holds; port 3
    // maps to /dev/ttyS2, the number minus one.
    qunsetenv("TARNOVISTA_COM3");
    EXPECT_EQ(SerialPortControl::PortPath(1), "/dev/ttyS0");
    EXPECT_EQ(SerialPortControl::PortPath(3), "/dev/ttyS2");
    qputenv("TARNOVISTA_COM3", "/dev/pts/9");
    EXPECT_EQ(SerialPortControl::PortPath(3), "/dev/pts/9");
    qunsetenv("TARNOVISTA_COM3");
}

TEST(SerialPortControlTest, SettingsText) {
    // Fields are baud, parity letter in either case, data bits and stop bits; 1.5 stop bits is
    // accepted here with 5 data bits.
    for (const char* good : {"38400,n,8,1", "9600,N,8,1", "2400,e,7,2", "1200,o,5,1.5"}) {
        EXPECT_TRUE(SerialPortControl::ValidSettings(good)) << good;
    }
    // Each text breaks one rule: empty, too few fields, zero or non-numeric baud, unknown parity,
    // 9 data bits, 3 stop bits, or a fifth field.
    for (const char* bad : {"", "38400", "38400,n,8", "0,n,8,1", "fast,n,8,1", "38400,q,8,1", "38400,n,9,1",
                            "38400,n,8,3", "38400,n,8,1,1"}) {
        EXPECT_FALSE(SerialPortControl::ValidSettings(bad)) << bad;
    }
}

TEST(SerialPortControlTest, FailedOpenSaysWhyAndStaysClosed) {
    SerialPortControl port;
    qputenv("TARNOVISTA_COM4", "/nonexistent/tty");
    port.CommPort = 4;
    port.Settings = "38400,n,8,1";
    // After a failed open every call acts as on a closed port: no buffered bytes, Output fails,
    // Input is empty.
    EXPECT_FALSE(port.SetPortOpen(true));
    EXPECT_FALSE(port.PortOpen());
    EXPECT_FALSE(port.LastError().isEmpty());
    EXPECT_EQ(port.InBufferCount(), 0);
    EXPECT_FALSE(port.Output("x"));
    EXPECT_TRUE(port.Input().isEmpty());
    // A bad settings text also fails the open, and LastError quotes the rejected text.
    port.Settings = "38400,n,8";
    EXPECT_FALSE(port.SetPortOpen(true));
    EXPECT_TRUE(port.LastError().contains("38400,n,8"));
    qunsetenv("TARNOVISTA_COM4");
}

// One byte at a time over a pseudo-terminal, as the link and the Bluetooth reception read.
class SerialReadByteTest : public ::testing::Test {
protected:
    using Status = SerialPortControl::ReadStatus;

    void SetUp() override {
        QString path;
        QString error;
        // The control opens the slave path given through TARNOVISTA_COM5, while the test writes to
        // the master descriptor.
        ASSERT_TRUE(OpenRawPty(master, slave, path, &error)) << qPrintable(error);
        qputenv("TARNOVISTA_COM5", path.toLocal8Bit());
        port.CommPort = 5;
        port.Settings = "38400,n,8,1";
        ASSERT_TRUE(port.SetPortOpen(true)) << qPrintable(port.LastError());
    }
    void TearDown() override {
        // Closing the port before the pty keeps the control from meeting a vanished far end, which
        // it treats as a lost device.
        port.SetPortOpen(false);
        CloseRawPty(master, slave);
        qunsetenv("TARNOVISTA_COM5");
    }
    void send(const QByteArray& bytes) const {
        // A short write would leave the reads waiting for bytes never sent, so it fails the test
        // at once.
        ASSERT_EQ(::write(master, bytes.data(), static_cast<size_t>(bytes.size())), bytes.size());
    }

    int master = -1;
    int slave = -1;
    SerialPortControl port;
};

TEST_F(SerialReadByteTest, TakesOneByteAtATimeAZeroByteToo) {
    // InputLen is still 0 after both reads, so ReadByte leaves it as it was.
    port.InputLen = 0;
    // The explicit length 2 keeps the leading zero byte, where a C string would end.
    send(QByteArray("\0A", 2));
    const SerialPortControl::ByteRead first = port.ReadByte(1000);
    EXPECT_EQ(first.status, Status::Received);
    EXPECT_EQ(first.value, 0);
    const SerialPortControl::ByteRead second = port.ReadByte(1000);
    EXPECT_EQ(second.status, Status::Received);
    EXPECT_EQ(second.value, 'A');
    EXPECT_EQ(port.InputLen, 0);
}

TEST_F(SerialReadByteTest, NothingInTimeIsATimeOutDuringWhichEventsRun) {
    int ticks = 0;
    QTimer timer;
    // With a 5 ms timer, at least 3 ticks during the 100 ms wait shows ReadByte runs events
    // instead of blocking.
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(5);
    QElapsedTimer clock;
    clock.start();
    const SerialPortControl::ByteRead read = port.ReadByte(100);
    EXPECT_EQ(read.status, Status::TimedOut);
    EXPECT_EQ(read.value, 0);
    EXPECT_GE(clock.elapsed(), 100);
    EXPECT_GE(ticks, 3);
}

TEST_F(SerialReadByteTest, APortClosedBeforeOrDuringTheWaitEndsTheRead) {
    // The close arrives as an event handled inside the wait, so the read ends as Closed rather
    // than TimedOut.
    QTimer::singleShot(20, [this] { port.SetPortOpen(false); });
    EXPECT_EQ(port.ReadByte(300).status, Status::Closed);
    send("A"); // nothing reads it any more
    EXPECT_EQ(port.ReadByte(300).status, Status::Closed);
}

// The far end of the terminal closes (an adapter pulled, the instrument's side gone): whether the
// program meets it writing, reading or idle, the control closes itself once, says so, and acts as a
// closed port from then on.
TEST(SerialDeviceGoneTest, ClosesThePortOnceWhereverTheLossIsMet) {
    using Status = SerialPortControl::ReadStatus;
    // Each case meets the loss in a different place: in a write, in a read, or while only events
    // run.
    const struct {
        const char* met;
        std::function<void(SerialPortControl&)> meet;
    } cases[] = {
        {"writing", [](SerialPortControl& port) { EXPECT_FALSE(port.Output("abc")); }},
        {"reading", [](SerialPortControl& port) { EXPECT_EQ(port.ReadByte(500).status, Status::Closed); }},
        {"idle, events handled", [](SerialPortControl&) { WaitPumping(200); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.met);
        int master = -1;
        int slave = -1;
        QString path;
        QString error;
        ASSERT_TRUE(OpenRawPty(master, slave, path, &error)) << qPrintable(error);
        qputenv("TARNOVISTA_COM5", path.toLocal8Bit());
        SerialPortControl port;
        int told = 0;
        // The check inside the callback proves the port is already closed when OnDeviceGone is
        // called.
        port.OnDeviceGone = [&] {
            ++told;
            EXPECT_FALSE(port.PortOpen()) << "closed before it tells";
        };
        port.CommPort = 5;
        port.Settings = "38400,n,8,1";
        ASSERT_TRUE(port.SetPortOpen(true)) << qPrintable(port.LastError());
        // A first successful write shows the link worked before its far end goes.
        ASSERT_TRUE(port.Output("x"));

        CloseRawPty(master, slave);
        c.meet(port);
        EXPECT_FALSE(port.PortOpen());
        EXPECT_EQ(told, 1);
        EXPECT_FALSE(port.LastError().isEmpty());
        EXPECT_FALSE(port.Output("y"));
        EXPECT_EQ(port.ReadByte(50).status, Status::Closed);
        // Pumping more events after the loss must not call OnDeviceGone a second time.
        WaitPumping(50);
        EXPECT_EQ(told, 1);
        port.OnDeviceGone = nullptr;
        qunsetenv("TARNOVISTA_COM5");
    }
}

// The using-declaration makes the inherited LineLossCount public for these tests.
class CountReadingPort : public SerialPortControl {
public:
    using SerialPortControl::LineLossCount;
};

// A real serial port gives the system's overrun count; a pseudo-terminal, whose sender waits
// instead of losing bytes, has none.
TEST(SerialLineLossTest, TheSystemsOverrunCountIsReadWhereThePortHasOne) {
    int master = -1, slave = -1;
    QString path, error;
    ASSERT_TRUE(OpenRawPty(master, slave, path, &error)) << qPrintable(error);
    CountReadingPort pty;
    qputenv("TARNOVISTA_COM6", path.toLocal8Bit());
    pty.CommPort = 6;
    pty.Settings = "38400,n,8,1";
    ASSERT_TRUE(pty.SetPortOpen(true)) << qPrintable(pty.LastError());
    EXPECT_FALSE(pty.LineLossCount().has_value());
    pty.SetPortOpen(false);
    ::close(master);
    ::close(slave);
    qunsetenv("TARNOVISTA_COM6");

    CountReadingPort serial;
    serial.CommPort = 1; // the machine's first serial port, where it has one
    serial.Settings = "38400,n,8,1";
    // Without a serial port the test is skipped, and a count is required only on Linux.
    if (!serial.SetPortOpen(true)) GTEST_SKIP() << "no serial port here: " << qPrintable(serial.LastError());
#ifdef Q_OS_LINUX
    EXPECT_TRUE(serial.LineLossCount().has_value());
#endif
}

} // namespace
