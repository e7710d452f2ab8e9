// The whole road with the main window: the USB auto-connect finds the simulated instrument when it
// appears, the connect dialog takes it over, the status bar names it, and a second click on the
// connect icon disconnects it.
#include "../mainwindow/mainwindow_fixture.h"
#include "ConnectTestSupport.h"
#include "core/LinkState.h"
#include "core/SettingNames.h"
#include "mainwindow/MDIMain.h"
#include "platform/Platform.h"

#include <QComboBox>
#include <QElapsedTimer>

namespace {

bool WaitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) WaitPumping(20);
    return done();
}

TEST(ConnectAutoTest, UsbInstrumentConnectsOnItsOwnWhenItAppears) {
    ConnectTest::ResetProgramState();
    MainWindowTest::ResetModules();
    const LinkScope link;
    TestSupport::ProgramFolderScope folder;
    TestSupport::MessageBoxRecorder boxes;
    SimFixture fixture = *SimFixture::parse(ConnectTest::TwoFiles);
    SimInstrument instrument(fixture);
    SimCommands commands(instrument);
    InstallScript(commands, EncodeScript(SimScriptDescription{}));
    instrument.switches.absent = true;
    auto backend = std::make_shared<SimHidBackend>(instrument);
    MyUSB_Lib::SetBackend(backend);

    MDIMain::Services services = MDIMain::DefaultServices();
    services.loadLanguage = [] {};
    services.loadUnits = [] {};
    {
        MDIMain window(services);
        window.Load();
        LinkState::Get().Transport = LinkType::Usb;
        ConfigManager::CfgInt()[CfgI::ConnectOptions] |= 1; // USB auto-connect on
        DualComm::Get().AutoConnectArmed = true;

        // Absent: the ticks find nothing.
        WaitPumping(1500);
        EXPECT_FALSE(LinkState::Get().Connected);
        EXPECT_EQ(Forms::find<frmConnect>(), nullptr);

        // Plugged in: the next tick connects it through the dialog.
        instrument.switches.absent = false;
        EXPECT_TRUE(WaitFor([] { return LinkState::Get().Connected && !DualComm::Get().Connecting; }, 8000));
        WaitPumping(50);
        EXPECT_EQ(Forms::find<frmConnect>(), nullptr); // the dialog unloaded itself
        EXPECT_TRUE(window.lblPanel[1]->text().contains("TV-105")) << qPrintable(window.lblPanel[1]->text());
        EXPECT_TRUE(window.lblPanel[1]->text().contains("Pro")) << qPrintable(window.lblPanel[1]->text());
        EXPECT_GT(window.scmbUnit->count(), 0);
        frmTools* tools = Forms::find<frmTools>();
        ASSERT_NE(tools, nullptr);
        EXPECT_EQ(tools->currentPage(), *ToolsShared::PageFor(0, 0));

        // The connect icon disconnects it again.
        window.imgMainTools_Click(0);
        EXPECT_FALSE(LinkState::Get().Connected);
        EXPECT_EQ(commands.endSessionValue(), 800);
        EXPECT_FALSE(window.lblPanel[1]->text().contains("TV-105"));
        window.trmAutoConnectUSB->stop();
    }
    MyUSB_Lib::SetBackend(nullptr);
    ConnectTest::ResetProgramState();
}

} // namespace
