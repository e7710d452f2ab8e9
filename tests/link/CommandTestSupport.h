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

// The simulated instrument put behind one path of the program (the link itself is not opened):
// the USB stand-in as the HID backend, or a pseudo-terminal as serial port 7.
struct SimPath {
    std::shared_ptr<SimHidBackend> backend;
    std::unique_ptr<SimSerialLink> serial;

    bool attach(Path path, SimInstrument& instrument, QString* error) {
        detach();
        if (path == Path::Usb) {
            LinkState::Get().Transport = LinkType::Usb;
            backend = std::make_shared<SimHidBackend>(instrument);
            MyUSB_Lib::SetBackend(backend);
            return true;
        }
        serial = std::make_unique<SimSerialLink>(instrument);
        if (!serial->open(error)) return false;
        qputenv("TARNOVISTA_COM7", serial->path().toLocal8Bit());
        LinkState::Get().Transport = LinkType::Serial;
        LinkState::Get().ComPort = 7;
        return true;
    }

    void detach() {
        if (serial) {
            DualComm::MSComm1().SetPortOpen(false);
            serial.reset();
            qunsetenv("TARNOVISTA_COM7");
        }
        // The stand-in unplugged within a test ("the instrument is gone"): the device closes and the
        // link forgets it at once, as the module's Reset does (the program's close waits for the
        // device to settle, which a test of a vanished instrument does not want).
        MyUSB_Lib::Reset();
        MyUSB_Lib::SetBackend(nullptr);
        backend.reset();
    }
};

// The first two bytes of each request the simulator received: its command word, or data.
inline std::vector<int> CommandWords(const SimInstrument& instrument) {
    std::vector<int> words;
    for (const auto& r : instrument.requests()) words.push_back(r[0] << 8 | r[1]);
    return words;
}

class CommandSimTest : public ::testing::TestWithParam<Path> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(start(SimFixture()));
        FillToDev();
    }
    void TearDown() override { stop(); }

    // (Re)starts the simulator as the given instrument and opens the link to it.
    void start(const SimFixture& fixture) {
        stop();
        instrument = std::make_unique<SimInstrument>(fixture);
        commands = std::make_unique<SimCommands>(*instrument);
        QString error;
        ASSERT_TRUE(path.attach(GetParam(), *instrument, &error)) << qPrintable(error);
        ASSERT_TRUE(DualComm::OpenLink());
    }

    void stop() {
        path.detach();
        commands.reset();
        instrument.reset();
    }

    static void FillToDev() {
        for (int i = 0; i < DualComm::BufferSize; ++i) DualComm::Get().ToDev[i] = Pattern(i);
    }

    std::vector<int> commandWords() const { return CommandWords(*instrument); }

    // A fresh link for each test, made first: the simulator's path is installed into it.
    LinkTest::LinkStateScope scope;
    std::unique_ptr<SimInstrument> instrument;
    std::unique_ptr<SimCommands> commands;
    SimPath path;
};

} // namespace CommandTest
