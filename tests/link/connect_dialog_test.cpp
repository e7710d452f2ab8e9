// The connect dialog as a window: its texts by link, its percentage, the Close button, the
// Bluetooth progress steps and its unloading at the end of a sequence.
#include "ConnectTestSupport.h"
#include "core/LinkState.h"
#include "data/Workspace.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

using ConnectTest::ConnectDialogTest;

TEST_F(ConnectDialogTest, LoadShowsTheLinkOfTheConfiguration) {
    struct Case {
        int16_t transport;
        QString text;
        bool percentShown;
    };
    // Transports 0, 1 and 2 each choose their own label text, and only 2 hides the percentage.
    for (const Case& c : {Case{0, "T460", true}, Case{1, "T461", true}, Case{2, "T520", false}}) {
        LinkState::Get().Transport = c.transport;
        frmConnect::Open(Workspace::get());
        frmConnect* dialog = Forms::find<frmConnect>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->lblConnect->text(), c.text);
        EXPECT_EQ(dialog->xcmdClose->text(), "T50");
        EXPECT_TRUE(dialog->xcmdClose->isEnabled());
        EXPECT_EQ(dialog->apbarConnect->value(), 0);
        EXPECT_EQ(dialog->lblPercent->text(), "0%");
        EXPECT_EQ(dialog->lblPercent->isVisibleTo(dialog), c.percentShown);
        EXPECT_FALSE(dialog->CloseRequested);
        // Unloading removes the dialog from Forms, so the next case opens a new one.
        dialog->unload();
        EXPECT_EQ(Forms::find<frmConnect>(), nullptr);
    }
}

TEST_F(ConnectDialogTest, PlacedRightOfTheCentre) {
    // Traced: 20000 / 2 - 7545 / 2 + 1000 = 7228 in integer division and 12000 / 2 - 2370 = 3630,
    // a placement right of and above the centre.
    EXPECT_EQ(frmConnect::Placement(20000, 12000), QPoint(20000 / 2 - 7545 / 2 + 1000, 12000 / 2 - 2370));
}

TEST_F(ConnectDialogTest, BluetoothStepsWrapAfterFull) {
    LinkState::Get().Transport = LinkType::Bluetooth;
    frmConnect::Open(Workspace::get());
    frmConnect* dialog = Forms::find<frmConnect>();
    ASSERT_NE(dialog, nullptr);
    dialog->apbarConnect->setValue(90);
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        dialog->DoBlue();
        seen.push_back(dialog->apbarConnect->value());
    }
    // From 90 the bar stops at 100 rather than passing it, a full bar wraps to 0, and the next
    // step adds 20.
    EXPECT_EQ(seen, (std::vector<int>{100, 0, 20}));
    EXPECT_EQ(dialog->lblPercent->text(), "0%"); // hidden and untouched in this mode
}

} // namespace
