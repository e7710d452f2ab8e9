// The main window's status panels: the link, the instrument (linked, greeted over Bluetooth, from a
// data file, none) and the Bluetooth reception state.
#include "link/DevScript.h"
#include "mainwindow/MainStatus.h"
#include "menus_fixture.h"

#include <QLabel>

using namespace MainWindowTest;

namespace {

class StatusBarTest : public StartedMainWindow {
protected:
    void SetUp() override {
        StartedMainWindow::SetUp();
        DevScript::ClearScript();
    }
    void TearDown() override {
        DevScript::Reset();
        StartedMainWindow::TearDown();
    }
    void describe(bool present) {
        auto& model = DevScript::DevVar[0][16];
        auto& variant = DevScript::DevVar[0][18];
        model.Type = present ? 14 : 255;
        model.Value = present ? DevScript::DevValue(QStringLiteral("TVA 200")) : DevScript::DevValue();
        variant.Type = 14;
        variant.Value = QStringLiteral("Pro");
    }
    QString panel(int k) {
        window->UpdateStatusBar();
        return window->lblPanel[k]->text();
    }
};

TEST_F(StatusBarTest, LinkPanelNamesTheTransportAndItsPort) {
    DualComm::ComPort = 3;
    DualComm::BluePort = 12;
    const std::pair<int16_t, QString> cases[] = {
        {0, QStringLiteral("T36")},
        {1, QStringLiteral("T37 (Com 3)")},
        {2, QStringLiteral("Bluetooth (Com 12)")},
        {7, QStringLiteral("Bluetooth (Com 12)")}}; // unknown: unchanged
    for (const auto& [transport, text] : cases) {
        DualComm::Transport = transport;
        EXPECT_EQ(panel(0), text) << transport;
    }
}

TEST_F(StatusBarTest, InstrumentPanelByLinkGreetingDataFileOrNothing) {
    EXPECT_EQ(panel(1), QStringLiteral("T38"));
    DualComm::FileDevLoaded = true;
    describe(true);
    EXPECT_EQ(panel(1), QStringLiteral("T0: TVA 200-Pro"));
    Bluetooth::BlueFlags = 0x8000; // a transfer's greeting, no link
    EXPECT_EQ(panel(1), QStringLiteral("T39: TVA 200-Pro"));
    Bluetooth::BlueFlags = 0;
    DualComm::Connected = true;
    EXPECT_EQ(panel(1), QStringLiteral("T39: TVA 200-Pro"));
    describe(false);
    EXPECT_EQ(panel(1), QStringLiteral("T39: T40")) << "a linked instrument that described no model";
}

TEST_F(StatusBarTest, BluetoothPanelListensReceivesOrStaysAsItWas) {
    DualComm::BlueState = 1;
    EXPECT_EQ(panel(2), QStringLiteral("T114"));
    DualComm::BlueState = 2;
    EXPECT_EQ(panel(2), QStringLiteral("T115"));
    DualComm::BlueState = 0;
    EXPECT_EQ(panel(2), QStringLiteral("T115"));
}

} // namespace
