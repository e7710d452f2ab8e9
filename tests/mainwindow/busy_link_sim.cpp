// Every timer tick and every command that may start an exchange does nothing while the link is busy:
// each entry point is tried from inside each busy state (an exchange, a connect or disconnect
// sequence between its steps, a command between its packets, a Bluetooth reception).
#include "../link/LinkTestSupport.h"
#include "NoticeLog.h"
#include "SimBluetooth.h"
#include "core/LinkState.h"
#include "core/Notices.h"
#include "core/SettingNames.h"
#include "data/Workspace.h"
#include "link/ConnectSequence.h"
#include "link/DlogTable.h"
#include "link/frmConnect.h"
#include "mainwindow/ResetAll.h"
#include "menus_fixture.h"
#include "reports/Report.h"
#include "tools/frmTools.h"

#include <QTimer>
#include <QTreeWidget>

using namespace MainWindowTest;

namespace {

// What each entry point started.
struct Started {
    bool autoConnect = false;   // the USB auto-connect tick looked for the instrument
    bool bluetoothPoll = false; // the Bluetooth poll tick polled
    bool connectIcon = false;   // the connect icon ran the connect dialog
    bool fileList = false;      // the file list's double click sent a packet or filled a slot
    bool connectDialog = false; // the connect dialog ran a sequence
};

// Presses Close two steps after the bar passed 10; at 10 it hands one wait of the sequence to a job.
class SteppingDisplay : public ConnectSequence::Display {
public:
    std::function<void()> inWait;
    void ShowStatus(int) override {}
    void ShowBar(int value) override {
        if (value == 10 && inWait) QTimer::singleShot(0, inWait);
        closed_ = value >= 12;
    }
    void EnableClose(bool) override {}
    bool CloseClicked() const override { return closed_; }

private:
    bool closed_ = false;
};

class BusyLinkTest : public StartedMainWindow {
protected:
    void adjust(MDIMain::Services& s) override {
        s.findDevice = [this] {
            ++looks;
            return false;
        };
    }
    void SetUp() override {
        StartedMainWindow::SetUp();
        ConfigManager::CfgInt()[CfgI::ConnectOptions] = 1; // auto-connect on
        MyUSB_Lib::SetBackend(backend);
        LinkState::Get().Transport = LinkType::Usb;
        ASSERT_TRUE(MyUSB_Lib::FindDevice());
        LinkState::Get().Connected = true;
        // One file in the instrument's logger, listed by the tools panel.
        GridShared::FileInfoRec& entry = LoggerDirectory::Get().DeviceDir[0];
        entry.InUse = true;
        entry.Name = QStringLiteral("RUN");
        entry.Start = 0;
        entry.Size = 64;
        LoggerDirectory::Get().DeviceFileCount = 1;
        tools = Forms::get<frmTools>(Workspace::get(), Report::get());
        ASSERT_EQ(tools->lstFiles->topLevelItemCount(), 1);
    }
    void TearDown() override {
        StartedMainWindow::TearDown();
        ResetAll();
        MyUSB_Lib::SetBackend(nullptr);
    }

    // Tries every entry point once (the connect dialog when asked) and says which started something.
    Started probe(bool withDialog) {
        Started s;
        const int looked = looks;
        window->trmAutoConnectUSB_Timer();
        s.autoConnect = looks != looked;

        const auto called = [this](const char* what, const auto& body) {
            const auto before = std::count(calls.begin(), calls.end(), QString::fromLatin1(what));
            body();
            return std::count(calls.begin(), calls.end(), QString::fromLatin1(what)) != before;
        };
        s.bluetoothPoll = called("blue poll", [this] { window->tmrBlue_Timer(); });
        s.connectIcon = called("connect", [this] { window->imgMainTools_Click(0); });

        const size_t packets = backend->written.size();
        TestSupport::DoubleClick(*tools->lstFiles, *tools->lstFiles->topLevelItem(0));
        s.fileList = backend->written.size() != packets || Workspace::get().OpenGridCount != 0;

        if (withDialog) {
            const bool ownDialog = Forms::find<frmConnect>() == nullptr;
            NoticeLog notices;
            Forms::get<frmConnect>()->DoConnect(Workspace::get());
            s.connectDialog = notices.count("statusChanged") > 0;
            if (frmConnect* dialog = Forms::find<frmConnect>(); dialog && ownDialog) dialog->unload();
        }
        return s;
    }

    int looks = 0;
    std::shared_ptr<LinkTest::RecordingHidBackend> backend =
        std::make_shared<LinkTest::RecordingHidBackend>();
    frmTools* tools = nullptr;
};

TEST_F(BusyLinkTest, EveryEntryPointWaitsWhileTheLinkIsBusy) {
    using Inside = std::function<void()>;
    struct Row {
        const char* state;
        std::function<void(const Inside&)> enter; // puts the link in the state and runs inside there
    };
    const Row rows[] = {
        {"exchange",
         [this](const Inside& inside) {
             backend->onWrite = inside;
             DualComm::TransferPacket(0x2010, true, true, 5);
         }},
        {"disconnect sequence between its steps",
         [](const Inside& inside) {
             SteppingDisplay display;
             display.inWait = inside;
             ConnectSequence::DoConnect(Workspace::get(), display);
             LinkState::Get().Connected = true;
         }},
        {"command between its packets",
         [](const Inside& inside) {
             DevCommands::Get().WriteEnabled = true;
             QObject scope;
             bool once = false;
             QObject::connect(&Notices::get(), &Notices::upgradeProgress, &scope, [&](int) {
                 if (!std::exchange(once, true)) inside();
             });
             int32_t addr = 0, len = 64;
             DevCommands::WriteFirmwareBlock(addr, len);
             DevCommands::Get().WriteEnabled = false;
         }},
        {"Bluetooth reception",
         [this](const Inside& inside) {
             SimBluetoothLink link;
             ASSERT_TRUE(link.open());
             qputenv("TARNOVISTA_COM8", link.path().toLocal8Bit());
             LinkState::Get().BluePort = 8;
             ASSERT_TRUE(Bluetooth::OpenPort(QStringLiteral("38400,n,8,1")));
             QObject scope;
             QObject::connect(&Notices::get(), &Notices::receptionRunning, &scope, [&](bool on) {
                 if (on) inside();
             });
             link.push(QByteArray("\x7Fprinted line\r\n"));
             ASSERT_TRUE(Bluetooth::MSComm2().WaitForInput(3000, true));
             Bluetooth::PollReception();
             window->tmrBlue->stop();
             // The program's port closes before the simulator's end of the line goes.
             Bluetooth::MSComm2().SetPortOpen(false);
             link.close();
             qunsetenv("TARNOVISTA_COM8");
             LinkState::Get().BluePort = 0;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.state);
        std::optional<Started> started;
        row.enter([&] { started = probe(true); });
        ASSERT_TRUE(started.has_value()) << "the state was never entered";
        EXPECT_FALSE(started->autoConnect);
        EXPECT_FALSE(started->bluetoothPoll);
        EXPECT_FALSE(started->connectIcon);
        EXPECT_FALSE(started->fileList);
        EXPECT_FALSE(started->connectDialog);
        EXPECT_EQ(LoggerDirectory::Get().DeviceDir[0].Downloaded, 0);
    }

    // With the link idle the same entry points start their work (the connect dialog's own sequence
    // is shown by its tests).
    const Started idle = probe(false);
    EXPECT_TRUE(idle.autoConnect);
    EXPECT_TRUE(idle.bluetoothPoll);
    EXPECT_TRUE(idle.connectIcon);
    EXPECT_TRUE(idle.fileList);
}

} // namespace
