#pragma once
// The command tests run every case over both paths to the simulator: the USB stand-in and the
// pseudo-terminal. The simulator answers with its own command set attached.
#include "LinkTestSupport.h"
#include "SimCommands.h"
#include "core/UnitManager.h"
#include "link/DevCommands.h"

#include <memory>
#include <string>

namespace CommandTest {

enum class Path { Usb, Serial };

inline std::string PathName(const ::testing::TestParamInfo<Path>& info) {
    return info.param == Path::Usb ? "Usb" : "Serial";
}

// ToDev's contents before each command: every byte differs from its neighbours.
inline uint8_t Pattern(int i) {
    return static_cast<uint8_t>(i * 7 + 3);
}

inline void ResetCommands() {
    DevCommands::ResetDeviceInfo();
    DevCommands::ResetCommandState();
    DevCommands::SetUpgradeProgressHandler({});
    UnitManager::CurUnit = 0;
}

class CommandSimTest : public ::testing::TestWithParam<Path> {
protected:
    void SetUp() override {
        ResetCommands();
        start(SimFixture());
        FillToDev();
    }
    void TearDown() override {
        stop();
        ResetCommands();
    }

    // (Re)starts the simulator as the given instrument and opens the link to it.
    void start(const SimFixture& fixture) {
        stop();
        instrument = std::make_unique<SimInstrument>(fixture);
        commands = std::make_unique<SimCommands>(*instrument);
        if (GetParam() == Path::Usb) {
            DualComm::Transport = 0;
            MyUSB_Lib::SetBackend(std::make_shared<SimHidBackend>(*instrument));
        } else {
            serial = std::make_unique<SimSerialLink>(*instrument);
            QString error;
            ASSERT_TRUE(serial->open(&error)) << qPrintable(error);
            qputenv("TARNOVISTA_COM7", serial->path().toLocal8Bit());
            DualComm::Transport = 1;
            DualComm::ComPort = 7;
        }
        ASSERT_EQ(DualComm::OpenLink(), -1);
    }

    void stop() {
        if (serial) {
            DualComm::MSComm1().SetPortOpen(false);
            serial.reset();
            qunsetenv("TARNOVISTA_COM7");
        }
        MyUSB_Lib::ResetUsbState();
        MyUSB_Lib::SetBackend(nullptr);
        commands.reset();
        instrument.reset();
    }

    static void FillToDev() {
        for (int i = 0; i < DualComm::BufferSize; ++i) DualComm::ToDev[i] = Pattern(i);
    }

    // The first two bytes of each request the simulator received: its command word, or data.
    std::vector<int> commandWords() const {
        std::vector<int> words;
        for (const auto& r : instrument->requests()) words.push_back(r[0] << 8 | r[1]);
        return words;
    }

    LinkTest::LinkStateScope scope;
    std::unique_ptr<SimInstrument> instrument;
    std::unique_ptr<SimCommands> commands;
    std::unique_ptr<SimSerialLink> serial;
};

} // namespace CommandTest
