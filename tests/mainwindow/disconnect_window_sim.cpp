// The connect dialog as a user meets it from the main window's connect icon: it goes away by itself
// when the connection is made and when the instrument is disconnected, with no Close to press.
#include "link/ConnectTestSupport.h"
#include "link/frmConnect.h"

#include <QLabel>
#include <QTest>

using namespace ConnectTest;

namespace {

class DisconnectWindowTest : public ConnectSimTest {};

TEST_P(DisconnectWindowTest, TheDialogClosesWhenTheSequenceEnds) {
    ASSERT_NO_FATAL_FAILURE(start(TwoFiles));
    main = std::make_unique<MDIMain>(MDIMain::DefaultServices());
    main->resize(1000, 700);
    main->show();
    QLabel* icon = main->imgMainTools[0];
    QTest::mouseClick(icon, Qt::LeftButton, {}, icon->rect().center());
    ASSERT_TRUE(LinkState::Get().Connected);
    EXPECT_EQ(Forms::find<frmConnect>(), nullptr) << "closed after the connection";

    QTest::mouseClick(icon, Qt::LeftButton, {}, icon->rect().center());
    EXPECT_FALSE(LinkState::Get().Connected);
    EXPECT_EQ(Forms::find<frmConnect>(), nullptr) << "closed after the disconnect";
}

INSTANTIATE_TEST_SUITE_P(BothPaths, DisconnectWindowTest, ::testing::Values(Path::Usb, Path::Serial),
                         CommandTest::PathName);

} // namespace
