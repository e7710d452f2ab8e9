// "Search ports" after the RS-232 port chosen would not open at start-up, with the simulated
// instrument on another port: nothing is told to have failed that did not. A click of the connect
// icon while the question waits connects on the port the search found once it is answered; without
// one, the message names the port used and the instrument is asked nothing.
#include "../link/ConnectTestSupport.h"
#include "core/ConfigManager.h"
#include "core/LinkState.h"
#include "core/MessageRequest.h"
#include "core/SettingNames.h"
#include "link/Link.h"
#include "link/LinkBusy.h"
#include "mainwindow/MDIMain.h"
#include "mainwindow_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace MainWindowTest;

namespace {

class PortSearchTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ResetModules();
        // The instrument on port 2; ports 1 and 3 (the one chosen) are not there.
        ASSERT_NO_FATAL_FAILURE(ConnectTest::StartSimulator(
            QStringLiteral("model = 0x0105\n"), CommandTest::Path::Serial, path, instrument, commands));
        qputenv("TARNOVISTA_COM2", qgetenv("TARNOVISTA_COM7"));
        qputenv("TARNOVISTA_COM1", missing.filePath(QStringLiteral("port1")).toLocal8Bit());
        qputenv("TARNOVISTA_COM3", missing.filePath(QStringLiteral("port3")).toLocal8Bit());
        ConfigManager::CfgInt()[CfgI::LinkType] = LinkType::Serial;
        ConfigManager::CfgInt()[CfgI::SerialPort] = 3;
        folder.write(QStringLiteral("Tarnovista.cfg"), ConfigManager::ConfigBytes());
        ConfigManager::Reset();
    }
    void TearDown() override {
        General::SetMessagePresenter({});
        window.reset();
        path.detach();
        for (const char* name : {"TARNOVISTA_COM1", "TARNOVISTA_COM2", "TARNOVISTA_COM3"}) qunsetenv(name);
        commands.reset();
        instrument.reset();
    }

    // Starts the program; at the port question the user clicks the connect icon or not, then
    // answers Search ports. Every message is recorded, as the program gives it.
    void start(bool clickConnect) {
        MDIMain::Services s = MDIMain::DefaultServices();
        s.loadLanguage = NumberTexts;
        s.loadUnits = [] {};
        s.findDevice = [] { return false; }; // no USB instrument
        window = std::make_unique<MDIMain>(s);
        // After the main window, which installs its message window.
        General::SetMessagePresenter([this, clickConnect](const General::MessageRequest& r) {
            seen.push_back({r.title, r.text});
            if (r.title != QStringLiteral("T478 3")) return uint8_t{0};
            if (clickConnect) QTest::mouseClick(window->imgMainTools[0], Qt::LeftButton);
            return uint8_t{1}; // Search ports
        });
        window->Load();
    }

    bool linked() const { return LinkState::Get().Connected && !LinkBusy::Busy(); }
    bool told(const QString& title) const {
        return std::any_of(seen.begin(), seen.end(), [&](const auto& m) { return m.first == title; });
    }

    const LinkScope link;
    TestSupport::ProgramFolderScope folder;
    TestSupport::MessageBoxRecorder boxes;
    QTemporaryDir missing;
    CommandTest::SimPath path;
    std::unique_ptr<SimInstrument> instrument;
    std::unique_ptr<SimCommands> commands;
    std::unique_ptr<MDIMain> window;
    std::vector<std::pair<QString, QString>> seen; // title and text
};

TEST_P(PortSearchTest, SearchPortsTellsNoFailureThatDidNotHappen) {
    const bool clickConnect = GetParam();
    ASSERT_NO_FATAL_FAILURE(start(clickConnect));
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, QStringLiteral("T478 3")) << "the question";
    EXPECT_EQ(seen[1].first, QStringLiteral("T478"));
    EXPECT_EQ(seen[1].second, QStringLiteral("T856")) << "port 3 would not open, port 2 is used";
    EXPECT_EQ(LinkState::Get().ComPort, 2);
    if (!clickConnect) {
        // The search found a port and says only that: the instrument was asked nothing.
        EXPECT_TRUE(instrument->requests().empty());
        EXPECT_FALSE(LinkState::Get().Connected);
        EXPECT_EQ(seen.size(), 2u);
        return;
    }
    // The connection asked for while the question waited goes over the port found.
    ASSERT_TRUE(QTest::qWaitFor([this] { return linked(); }, 15000));
    EXPECT_FALSE(told(QStringLiteral("T467"))) << "no connection failed";
    EXPECT_EQ(seen.size(), 2u) << "nothing but the question and the port used";
}

INSTANTIATE_TEST_SUITE_P(ConnectClicked, PortSearchTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "DuringTheQuestion" : "Afterwards"; });

} // namespace
