#pragma once
// Shared set-ups of the link tests: a clean link state, a recording HID backend, and the simulator
// behind a real pseudo-terminal.
#include "SimHidBackend.h"
#include "SimInstrument.h"
#include "SimSerialLink.h"
#include "core/ConfigManager.h"
#include "core/ProgramSettings.h"
#include "core/SettingNames.h"
#include "link/DualComm.h"
#include "link/Link.h"
#include "link/MyUSB_Lib.h"
#include "platform/SerialPortControl.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace LinkTest {

// Packet n of a recording backend's replies: byte i = n * 16 + i (mod 256), so every reply differs.
inline uint8_t ReplyByte(int n, int i) {
    return static_cast<uint8_t>(n * 16 + i);
}

// Records every output report and answers each with the next numbered reply.
class RecordingHidBackend : public HidBackend {
public:
    std::vector<HidReport> written;
    int inputLength = 65;
    int outputLength = 65;
    int readResult = 65;           // what read() reports when a reply is due
    std::function<void()> onWrite; // runs once inside the next write(), e.g. to start a second exchange

    std::optional<HidDeviceInfo> find(uint16_t vendorId, uint16_t productId) override {
        return HidDeviceInfo{"test:recording", vendorId, productId, inputLength, outputLength};
    }
    bool write(const HidReport& report) override {
        written.push_back(report);
        if (auto hook = std::exchange(onWrite, nullptr)) hook();
        return true;
    }
    int read(HidReport& report, int) override {
        const int n = static_cast<int>(written.size()) - 1;
        report[0] = 0;
        for (int i = 0; i < 64; ++i) report[i + 1] = ReplyByte(n, i);
        return readResult;
    }
    void close() override {}

    // Command word of written report n.
    int command(size_t n) const { return written.at(n)[1] << 8 | written.at(n)[2]; }
};

// A fresh link and fresh settings for the test (no device, port or clock installed in the link);
// the link and settings before come back at its end, as they were. The port control of the RS-232
// line is the platform's, which every link shares: it is closed and put back to its start at both
// ends, as the program's close does.
class LinkStateScope {
public:
    LinkStateScope() { DualComm::MSComm1().Reset(); }
    ~LinkStateScope() { DualComm::MSComm1().Reset(); }
    LinkStateScope(const LinkStateScope&) = delete;
    LinkStateScope& operator=(const LinkStateScope&) = delete;

private:
    ProgramSettings::Scope settings_;
    LinkScope link_;
};

// The simulator on a pseudo-terminal, reachable as RS-232 port 7.
class SerialSim {
public:
    static constexpr int Port = 7;
    SerialSim() : link(instrument) {
        QString error;
        opened = link.open(&error);
        EXPECT_TRUE(opened) << qPrintable(error);
        qputenv("TARNOVISTA_COM7", link.path().toLocal8Bit());
        LinkState::Get().Transport = LinkType::Serial;
        LinkState::Get().ComPort = Port;
    }
    ~SerialSim() {
        DualComm::MSComm1().SetPortOpen(false);
        link.close();
        qunsetenv("TARNOVISTA_COM7");
    }
    SerialSim(const SerialSim&) = delete;
    SerialSim& operator=(const SerialSim&) = delete;

    SimInstrument instrument;
    SimSerialLink link;
    bool opened = false;
};

// The simulator as the USB device.
class UsbSim {
public:
    UsbSim() : backend(std::make_shared<SimHidBackend>(instrument)) {
        MyUSB_Lib::SetBackend(backend);
        LinkState::Get().Transport = LinkType::Usb;
    }
    ~UsbSim() { MyUSB_Lib::SetBackend(nullptr); }
    UsbSim(const UsbSim&) = delete;
    UsbSim& operator=(const UsbSim&) = delete;
    SimInstrument instrument;
    std::shared_ptr<SimHidBackend> backend;
};

// The packet exchange against a recording backend, ToDev filled with a pattern.
class TransferPacketTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = std::make_shared<RecordingHidBackend>();
        MyUSB_Lib::SetBackend(backend);
        for (int i = 0; i < DualComm::BufferSize; ++i)
            DualComm::Get().ToDev[i] = static_cast<uint8_t>(i * 7 + 3);
        ASSERT_TRUE(MyUSB_Lib::FindDevice());
    }
    // Payload byte k of written report n (k counts from the packet's byte 0).
    uint8_t sent(size_t n, int k) const { return backend->written.at(n)[k + 1]; }

    LinkStateScope scope;
    std::shared_ptr<RecordingHidBackend> backend;
};

// The USB path against the simulator.
class UsbLinkTest : public ::testing::Test {
protected:
    LinkStateScope scope;
    UsbSim sim;
};

// The first 64 bytes of FromDev as a packet.
inline SimInstrument::Packet FromDevPacket(int at = 0) {
    SimInstrument::Packet p{};
    for (int i = 0; i < 64; ++i) p[i] = DualComm::Get().FromDev[at + i];
    return p;
}

} // namespace LinkTest
