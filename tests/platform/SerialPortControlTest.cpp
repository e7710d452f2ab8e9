/*
 * Tests the serial port wrapper: how a port number becomes a device path, which settings texts are
 * accepted, and how a port that fails to open behaves. Environment variables are set and unset
 * around each check.
 */
#include "platform/SerialPortControl.h"

#include <gtest/gtest.h>

namespace {

TEST(SerialPortControlTest, PortNumberMapsToEnvironmentOrSerialDevice) {
    // Port n maps to /dev/ttyS(n−1), so 3 gives /dev/ttyS2, unless TARNOVISTA_COMn is set. The
    // variable is cleared first so a leftover value cannot change the result.
    qunsetenv("TARNOVISTA_COM3");
    EXPECT_EQ(SerialPortControl::PortPath(1), "/dev/ttyS0");
    EXPECT_EQ(SerialPortControl::PortPath(3), "/dev/ttyS2");
    qputenv("TARNOVISTA_COM3", "/dev/pts/9");
    EXPECT_EQ(SerialPortControl::PortPath(3), "/dev/pts/9");
    qunsetenv("TARNOVISTA_COM3");
}

TEST(SerialPortControlTest, SettingsText) {
    // Four comma-separated fields are needed. Three or five fields fail, as do a zero or
    // non-numeric rate, parity q, 9 data bits and 3 stop bits.
    for (const char* good : {"38400,n,8,1", "9600,N,8,1", "2400,e,7,2", "1200,o,5,1.5"}) {
        EXPECT_TRUE(SerialPortControl::ValidSettings(good)) << good;
    }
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
    // The path leads nowhere, so opening fails. The port must then stay closed, give a reason,
    // hold no input and refuse output.
    EXPECT_FALSE(port.SetPortOpen(true));
    EXPECT_FALSE(port.PortOpen());
    EXPECT_FALSE(port.LastError().isEmpty());
    EXPECT_EQ(port.InBufferCount(), 0);
    EXPECT_FALSE(port.Output("x"));
    EXPECT_TRUE(port.Input().isEmpty());
    // Settings with three fields also fail to open, and the error names the settings text.
    port.Settings = "38400,n,8";
    EXPECT_FALSE(port.SetPortOpen(true));
    EXPECT_TRUE(port.LastError().contains("38400,n,8"));
    qunsetenv("TARNOVISTA_COM4");
}

} // namespace
