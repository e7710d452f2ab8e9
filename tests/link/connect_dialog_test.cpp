// The connect dialog as a window: its texts by link, its percentage, the Close button, the
// Bluetooth progress steps and its unloading at the end of a sequence.
#include "ConnectTestSupport.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

class ConnectDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ConnectTest::ResetProgramState();
        for (int n : {50, 460, 461, 462, 467, 468, 520})
            LanguageManager::LangText[n] = QStringLiteral("T%1").arg(n);
        // No main window here, so no other window answers the notices: the dialog's own behaviour only.
    }
    void TearDown() override {
        if (frmConnect* dialog = Forms::find<frmConnect>()) dialog->unload();
        ConnectTest::ResetProgramState();
        LanguageManager::Reset();
    }
    TestSupport::MessageBoxRecorder boxes;
};

TEST_F(ConnectDialogTest, LoadShowsTheLinkOfTheConfiguration) {
    struct Case {
        int16_t transport;
        QString text;
        bool percentShown;
    };
    for (const Case& c : {Case{0, "T460", true}, Case{1, "T461", true}, Case{2, "T520", false}}) {
        DualComm::Transport = c.transport;
        frmConnect::Open();
        frmConnect* dialog = Forms::find<frmConnect>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->lblConnect->text(), c.text);
        EXPECT_EQ(dialog->xcmdClose->text(), "T50");
        EXPECT_TRUE(dialog->xcmdClose->isEnabled());
        EXPECT_EQ(dialog->apbarConnect->value(), 0);
        EXPECT_EQ(dialog->lblPercent->text(), "0%");
        EXPECT_EQ(dialog->lblPercent->isVisibleTo(dialog), c.percentShown);
        EXPECT_FALSE(dialog->CloseRequested);
        dialog->unload();
        EXPECT_EQ(Forms::find<frmConnect>(), nullptr);
    }
}

TEST_F(ConnectDialogTest, PlacedRightOfTheCentre) {
    EXPECT_EQ(frmConnect::Placement(20000, 12000), QPoint(20000 / 2 - 7545 / 2 + 1000, 12000 / 2 - 2370));
}

TEST_F(ConnectDialogTest, BluetoothStepsWrapAfterFull) {
    DualComm::Transport = 2;
    frmConnect::Open();
    frmConnect* dialog = Forms::find<frmConnect>();
    ASSERT_NE(dialog, nullptr);
    dialog->apbarConnect->setValue(90);
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        dialog->DoBlue();
        seen.push_back(dialog->apbarConnect->value());
    }
    EXPECT_EQ(seen, (std::vector<int>{100, 0, 20}));
    EXPECT_EQ(dialog->lblPercent->text(), "0%"); // hidden and untouched in this mode
}

// A click on Close during the first steps cancels; the dialog shows it and unloads itself.
TEST_F(ConnectDialogTest, CloseClickCancelsAndTheDialogUnloads) {
    DualComm::Transport = 0;
    frmConnect::Open();
    QPointer<frmConnect> dialog = Forms::find<frmConnect>();
    ASSERT_FALSE(dialog.isNull());
    std::vector<QString> texts;
    QTimer::singleShot(100, [&] {
        QTest::mouseClick(dialog->xcmdClose, Qt::LeftButton);
        texts.push_back(dialog->lblPercent->text());
    });
    QTimer::singleShot(600, [&] { texts.push_back(dialog->lblConnect->text()); });
    EXPECT_EQ(dialog->DoConnect(Workspace::get()), ConnectSequence::Outcome::Cancelled);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0], "0%"); // the bar had moved on
    EXPECT_EQ(texts[1], "T468");
    EXPECT_EQ(Forms::find<frmConnect>(), nullptr);
    EXPECT_FALSE(DualComm::Connecting);
}

// No instrument: the Failed display with the bar full, Close disabled, then the dialog unloads.
TEST_F(ConnectDialogTest, NoInstrumentEndsInTheFailedDisplay) {
    DualComm::Transport = 1;
    DualComm::ComPort = 0; // nothing answers the handshake
    frmConnect::Open();
    frmConnect* dialog = Forms::find<frmConnect>();
    ASSERT_NE(dialog, nullptr);
    QString text, percent;
    bool closeEnabled = true;
    QTimer::singleShot(1500, [&] {
        text = dialog->lblConnect->text();
        percent = dialog->lblPercent->text();
        closeEnabled = dialog->xcmdClose->isEnabled();
    });
    EXPECT_EQ(dialog->DoConnect(Workspace::get()), ConnectSequence::Outcome::Failed);
    EXPECT_EQ(text, "T467");
    EXPECT_EQ(percent, "100%");
    EXPECT_FALSE(closeEnabled);
    EXPECT_FALSE(DualComm::Connected);
}

} // namespace
