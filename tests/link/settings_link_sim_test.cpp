// Tried as a new user would: the simulated instrument on a pseudo-terminal as serial port 1; the
// settings dialog chooses RS-232 on port 1, and the connect icon links the instrument.
#include "ConnectTestSupport.h"
#include "core/LinkState.h"
#include "core/SettingNames.h"
#include "core/TextNumbers.h"
#include "datawindow/frmGrid.h"
#include "mainwindow/frmConfigSoft.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <algorithm>

using namespace ConnectTest;

namespace {

class SettingsLinkTest : public ConnectSimTest {
protected:
    void TearDown() override {
        DualComm::MSComm1().SetPortOpen(false);
        qunsetenv("TARNOVISTA_COM1");
        ConnectSimTest::TearDown();
    }
};

TEST_P(SettingsLinkTest, ChoosingRs232PortOneInTheDialogThenConnecting) {
    ASSERT_NO_FATAL_FAILURE(start(TwoFiles));
    qputenv("TARNOVISTA_COM1", path.serial->path().toLocal8Bit());
    // A first start: USB, no serial port.
    LinkState::Get().Transport = LinkType::Usb;
    LinkState::Get().ComPort = 0;
    LanguageManager::LangText()[Txt::NoInstrumentConnected] = QStringLiteral("No instrument");
    LanguageManager::LangText()[Txt::Instrument] = QStringLiteral("Instrument");
    main = std::make_unique<MDIMain>(MDIMain::DefaultServices());
    main->mnuConfigSoft->trigger();
    frmConfigSoft* dialog = Forms::find<frmConfigSoft>();
    ASSERT_TRUE(dialog);
    dialog->atabConfig->setCurrentIndex(1);
    QTest::mouseClick(dialog->aoptCom[1], Qt::LeftButton, {}, QPoint(6, dialog->aoptCom[1]->height() / 2));
    ASSERT_TRUE(dialog->scmbCom->isEnabled());
    dialog->scmbCom->setCurrentIndex(0);
    QTest::mouseClick(dialog->xcmdOk, Qt::LeftButton);
    EXPECT_EQ(ConfigManager::CfgInt()[CfgI::LinkType], 1);
    EXPECT_EQ(ConfigManager::CfgInt()[CfgI::SerialPort], 1);
    EXPECT_TRUE(DualComm::MSComm1().PortOpen());
    EXPECT_TRUE(boxes.shown.empty());

    main->imgMainTools_Click(0);
    ASSERT_TRUE(LinkState::Get().Connected);
    EXPECT_EQ(main->lblPanel[1]->text().left(10), QStringLiteral("Instrument"));
    frmTools* tools = Forms::find<frmTools>();
    ASSERT_TRUE(tools);
    EXPECT_EQ(tools->OpenListedFile(0), 0);
    EXPECT_EQ(Workspace::get().slot(0).FileInfo.Name, QStringLiteral("RUN-1"));
}

INSTANTIATE_TEST_SUITE_P(Paths, SettingsLinkTest, ::testing::Values(Path::Serial), CommandTest::PathName);

// A first start in a program folder as the build leaves it (with the default settings file): the
// instrument found on the USB, a file of its logger downloaded; its grid shows dark text on a light
// background.
class FirstStartTest : public ConnectSimTest {};

TEST_P(FirstStartTest, DownloadedFileShowsDarkTextOnALightGrid) {
    TestSupport::ProgramFolderScope folder;
    for (const char* name : {"Lang_00.lng", "basics.uni", "Tarnovista.cfg"})
        folder.copyData(QString::fromLatin1(name));
    ASSERT_NO_FATAL_FAILURE(start(TwoFiles));
    main = std::make_unique<MDIMain>(MDIMain::DefaultServices());
    main->Load();
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text.toStdString();
    main->imgMainTools_Click(0);
    ASSERT_TRUE(LinkState::Get().Connected);
    frmTools* tools = Forms::find<frmTools>();
    ASSERT_TRUE(tools);
    ASSERT_EQ(tools->OpenListedFile(0), 0);
    frmGrid* grid = Forms::find<frmGrid>();
    ASSERT_TRUE(grid);
    FlexGrid* cells = grid->MSHGridMain[0];
    // The cell of the third reading, away from the current cell.
    int row = -1, col = -1;
    for (int r = 1; r < cells->Rows() && row < 0; ++r)
        for (int c = 1; c < cells->Cols() && row < 0; ++c)
            if (cells->TextMatrix(r, c).trimmed() == QStringLiteral("300")) row = r, col = c;
    ASSERT_GT(row, 0) << "the reading is shown";
    const QImage image = cells->grab().toImage();
    int left = cells->frameWidth(), top = cells->frameWidth();
    for (int c = 0; c < col; ++c) left += Twips::toPx(cells->ColWidth(c));
    for (int r = 0; r < row; ++r) top += Twips::toPx(cells->RowHeight(r));
    const QRect cell(left, top, Twips::toPx(cells->ColWidth(col)), Twips::toPx(cells->RowHeight(row)));
    const QColor background = image.pixelColor(cell.topLeft() + QPoint(2, 2));
    int darkest = 255;
    for (int y = cell.top() + 1; y < cell.bottom(); ++y)
        for (int x = cell.left() + 1; x < cell.right(); ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    EXPECT_GT(qGray(background.rgb()), 200) << qPrintable(background.name());
    EXPECT_LT(darkest, 100);
}

INSTANTIATE_TEST_SUITE_P(Paths, FirstStartTest, ::testing::Values(Path::Usb), CommandTest::PathName);

} // namespace
