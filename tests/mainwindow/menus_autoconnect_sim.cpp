// The main window's timers: the USB auto-connect against the simulator's USB stand-in, its arming
// and the moments it must stay still; the Bluetooth timers' bodies and switching.
#include "SimHidBackend.h"
#include "core/LinkState.h"
#include "core/SettingNames.h"
#include "link/MyUSB_Lib.h"
#include "link/frmConnect.h"
#include "menus_fixture.h"

#include <QProgressBar>
#include <QTest>
#include <QTimer>

using namespace MainWindowTest;

namespace {

// Runs the started main window with its device lookup routed through the USB library to a
// simulated instrument, so each auto-connect tick decides from the simulator's presence switch
// rather than from the fixture's devicePresent flag.
class AutoConnectTest : public StartedMainWindow {
protected:
    // The base SetUp calls this before the window is built, so the backend is in place before the
    // window's first tick looks for the instrument.
    void adjust(MDIMain::Services& s) override {
        MyUSB_Lib::SetBackend(backend);
        s.findDevice = MyUSB_Lib::FindDevice;
    }
    void SetUp() override {
        StartedMainWindow::SetUp();
        ConfigManager::CfgInt()[CfgI::ConnectOptions] = 1; // auto-connect on
        // An attempt opens the USB link and then fails, as a connection that breaks off does.
        onConnect = [] {
            DualComm::OpenLink();
            LinkState::Get().Connected = false;
        };
    }
    void TearDown() override {
        StartedMainWindow::TearDown();
        // Cleared only after the window is gone, so no USB call made while it closes reaches a
        // backend that is already detached.
        MyUSB_Lib::SetBackend(nullptr);
    }
    // Counts only the "connect" entries; the "open connect" entry that comes before each attempt
    // is not counted.
    int attempts() const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), QStringLiteral("connect")));
    }

    SimInstrument instrument;
    // Declared after instrument, so the backend is built on an instrument that already exists.
    std::shared_ptr<SimHidBackend> backend = std::make_shared<SimHidBackend>(instrument);
};

TEST_F(AutoConnectTest, FirstTickAfterStartUpConnectsThenWaitsForTheInstrumentToBeUnplugged) {
    ASSERT_TRUE(DualComm::Get().AutoConnectArmed) << "start-up arms the auto-connect";
    window->trmAutoConnectUSB_Timer();
    EXPECT_EQ(calls, (std::vector<QString>{QStringLiteral("open connect"), QStringLiteral("connect")}));
    EXPECT_FALSE(DualComm::Get().AutoConnectArmed);

    // The first attempt disarmed the timer; with the instrument still present these ticks start
    // nothing.
    for (int tick = 0; tick < 3; ++tick) window->trmAutoConnectUSB_Timer();
    EXPECT_EQ(attempts(), 1) << "still plugged in: no new attempt";

    // An absent instrument re-arms the timer on this tick without trying; the next tick that finds
    // it present makes the second attempt.
    instrument.switches.absent = true;
    window->trmAutoConnectUSB_Timer();
    EXPECT_TRUE(DualComm::Get().AutoConnectArmed);
    EXPECT_EQ(attempts(), 1);

    instrument.switches.absent = false;
    window->trmAutoConnectUSB_Timer();
    EXPECT_EQ(attempts(), 2) << "plugged in again";
}

TEST_F(AutoConnectTest, TickStartsNothingWhileSwitchedOffLinkedConnectingOrBusy) {
    struct Case {
        const char* what;
        int16_t settings;
        bool connected, connecting, busy;
    };
    const Case cases[] = {{"switched off", 0, false, false, false},
                          {"linked", 1, true, false, false},
                          {"connecting", 1, false, true, false},
                          {"transfer running", 1, false, false, true}};
    // The cases run one after another on the same window, and each must leave the timer armed with
    // no attempt, so a state that attempted or disarmed would show up in its own case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConfigManager::CfgInt()[CfgI::ConnectOptions] = c.settings;
        LinkState::Get().Connected = c.connected;
        DualComm::Get().Connecting = c.connecting;
        DualComm::Get().LinkBusy = c.busy;
        window->trmAutoConnectUSB_Timer();
        EXPECT_EQ(attempts(), 0);
        EXPECT_TRUE(DualComm::Get().AutoConnectArmed);
    }
    LinkState::Get().Connected = DualComm::Get().Connecting = DualComm::Get().LinkBusy = false;
    // A single lookup in four ticks means the switched-off, connecting and busy ticks returned
    // before looking for the instrument.
    EXPECT_EQ(backend->findCount(), 1) << "only the linked tick looked for the instrument";
}

TEST_F(AutoConnectTest, NothingBeforeStartUpHasFinished) {
    // Made but never given Load, so start-up has not finished for this window.
    MDIMain early(MDIMain::DefaultServices());
    early.trmAutoConnectUSB_Timer();
    EXPECT_EQ(backend->findCount(), 0);
    EXPECT_EQ(attempts(), 0);
}

TEST_F(AutoConnectTest, NoTickWhileAClosedDeviceSettles) {
    ASSERT_TRUE(window->trmAutoConnectUSB->isActive());
    EXPECT_EQ(window->trmAutoConnectUSB->interval(), 1000);
    bool activeDuringSettling = true;
    // Samples the timer at 1.5 s, in the middle of CloseDevice's three-second settle, while that
    // call still handles events.
    QTimer::singleShot(1500, [&] { activeDuringSettling = window->trmAutoConnectUSB->isActive(); });
    MyUSB_Lib::CloseDevice(); // waits three seconds, handling events
    EXPECT_FALSE(activeDuringSettling);
    EXPECT_EQ(attempts(), 0) << "the instrument is present, but no tick came while it settled";
    // Gives the timer up to two more seconds to run again after the settle.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->trmAutoConnectUSB->isActive(); }, 2000))
        << "running again after the pause";
}

// Uses the plain fixture, because the Bluetooth timers need no simulated USB backend.
TEST_F(StartedMainWindow, BluetoothTimersCallPollAndProgress) {
    EXPECT_EQ(window->tmrBlue->interval(), 500);
    EXPECT_EQ(window->tmrBlueMsg->interval(), 300);
    EXPECT_FALSE(window->tmrBlue->isActive()) << "off on a USB link";
    EXPECT_FALSE(window->tmrBlueMsg->isActive());
    window->tmrBlue_Timer();
    EXPECT_EQ(calls, std::vector<QString>{QStringLiteral("blue poll")});
    // The progress tick steps the connect dialog's bar (without a dialog it does nothing).
    window->tmrBlueMsg_Timer();
    LinkState::Get().Transport = LinkType::Bluetooth;
    frmConnect::Open();
    frmConnect* dialog = Forms::find<frmConnect>();
    ASSERT_NE(dialog, nullptr);
    window->tmrBlueMsg_Timer();
    // One progress tick with the dialog open moves its bar to 20.
    EXPECT_EQ(dialog->apbarConnect->value(), 20);
    dialog->unload();
}

} // namespace
