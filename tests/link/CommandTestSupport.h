#pragma once
// The command tests run every case over both paths to the simulator: the USB stand-in and the
// pseudo-terminal. The simulator answers with its own command set attached.
#include "LinkTestSupport.h"
#include "SimCommands.h"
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
}

class CommandSimTest : public ::testing::TestWithParam<Path> {
protected:
    void SetUp() override {
        ResetCommands();
        if (GetParam() == Path::Usb) {
            usb = std::make_unique<LinkTest::UsbSim>();
            instrument = &usb->instrument;
            ASSERT_EQ(DualComm::OpenLink(), -1);
        } else {
            serial = std::make_unique<LinkTest::SerialSim>();
            ASSERT_TRUE(serial->opened);
            instrument = &serial->instrument;
            ASSERT_EQ(DualComm::OpenLink(), -1);
        }
        commands = std::make_unique<SimCommands>(*instrument);
        FillToDev();
    }
    void TearDown() override { ResetCommands(); }

    static void FillToDev() {
        for (int i = 0; i < DualComm::BufferSize; ++i) DualComm::ToDev[i] = Pattern(i);
    }

    // Command words of the requests the simulator received (0 for a data packet).
    std::vector<int> commandWords() const {
        std::vector<int> words;
        for (const auto& r : instrument->requests()) words.push_back(r[0] << 8 | r[1]);
        return words;
    }

    LinkTest::LinkStateScope scope;
    std::unique_ptr<LinkTest::UsbSim> usb;
    std::unique_ptr<LinkTest::SerialSim> serial;
    SimInstrument* instrument = nullptr;
    std::unique_ptr<SimCommands> commands; // goes before the instrument it serves
};

} // namespace CommandTest
