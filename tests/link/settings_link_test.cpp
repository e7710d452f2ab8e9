// Tried as a new user would: the simulated instrument on a pseudo-terminal as serial port 1; the
// settings dialog chooses RS-232 on port 1, and the connect icon links the instrument.
#include "ConnectTestSupport.h"
#include "mainwindow/frmConfigSoft.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

using namespace ConnectTest;

namespace {

// Adds to the shared simulator fixture only the undoing of what this test changes outside it.
class SettingsLinkTest : public ConnectSimTest {
protected:
    void TearDown() override {
        // Pressing OK in the dialog leaves port 1 open, and the variable points port 1 at the
        // pseudo-terminal; both are undone before the base tear-down, so the next test starts with
        // neither.
        DualComm::MSComm1().SetPortOpen(false);
        qunsetenv("TARNOVISTA_COM1");
        ConnectSimTest::TearDown();
    }
};

TEST_P(SettingsLinkTest, ChoosingRs232PortOneInTheDialogThenConnecting) {
    start(TwoFiles);
    // This is set before the dialog runs, so that whatever opens port 1 reaches the simulated
    // instrument's pseudo-terminal.
    qputenv("TARNOVISTA_COM1", path.serial->path().toLocal8Bit());
    // A first start: USB, no serial port.
    DualComm::Transport = 0;
    DualComm::ComPort = 0;
    LanguageManager::LangText[38] = QStringLiteral("No instrument");
    LanguageManager::LangText[39] = QStringLiteral("Instrument");
    main = std::make_unique<MDIMain>(MDIMain::DefaultServices());
    main->mnuConfigSoft->trigger();
    frmConfigSoft* dialog = Forms::find<frmConfigSoft>();
    ASSERT_TRUE(dialog);
    dialog->atabConfig->setCurrentIndex(1);
    // This is a real mouse click near the left edge, so the button's own handlers run as they
    // would for a user; that is what has to enable the port list checked next.
    QTest::mouseClick(dialog->aoptCom[1], Qt::LeftButton, {}, QPoint(6, dialog->aoptCom[1]->height() / 2));
    ASSERT_TRUE(dialog->scmbCom->isEnabled());
    // The first entry of the list stands for port 1, as the second integer setting reads 1 after
    // OK.
    dialog->scmbCom->setCurrentIndex(0);
    QTest::mouseClick(dialog->xcmdOk, Qt::LeftButton);
    EXPECT_EQ(ConfigManager::CfgInt[0], 1);
    EXPECT_EQ(ConfigManager::CfgInt[1], 1);
    EXPECT_TRUE(DualComm::MSComm1().PortOpen());
    EXPECT_TRUE(boxes.shown.empty());

    main->imgMainTools_Click(0);
    ASSERT_TRUE(DualComm::Connected);
    // Only the first ten characters, the length of "Instrument", are compared, so text the panel
    // adds after it does not matter.
    EXPECT_EQ(main->lblPanel[1]->text().left(10), QStringLiteral("Instrument"));
    frmTools* tools = Forms::find<frmTools>();
    ASSERT_TRUE(tools);
    EXPECT_EQ(tools->OpenListedFile(0), 0);
    EXPECT_EQ(GridShared::FileInfo[0].Name, QStringLiteral("RUN-1"));
}

INSTANTIATE_TEST_SUITE_P(Paths, SettingsLinkTest, ::testing::Values(Path::Serial), CommandTest::PathName);

} // namespace
