// A file of a Bluetooth transfer, pushed by the simulator from the fixture shipped for that side and
// opened from the tools panel's list: what the transfer does not describe (the scan label, the
// data-file extension) stays without a value and never shows as the no-value mark.
#include "../link/BluetoothTestSupport.h"
#include "../link/ConnectTestSupport.h"
#include "SimBluetooth.h"
#include "TestSupport.h"
#include "core/ConfigManager.h"
#include "core/LanguageManager.h"
#include "core/SettingNames.h"
#include "core/TextNumbers.h"
#include "data/GraphRecord.h"
#include "data/GridShared.h"
#include "datawindow/frmGrid.h"
#include "link/Bluetooth.h"
#include "link/DevScript.h"
#include "link/DlogTable.h"
#include "link/DualComm.h"
#include "menus_fixture.h"
#include "platform/Chart.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "platform/SerialPortControl.h"
#include "tools/frmTools.h"

#include <QFile>
#include <QPushButton>
#include <QTreeWidget>

namespace {

using namespace MainWindowTest;

class BluetoothFilesTest : public StartedMainWindow {
protected:
    void TearDown() override {
        if (frmGrid* grid = Forms::find<frmGrid>()) grid->unload();
        if (frmTools* tools = Forms::find<frmTools>()) tools->unload();
        TestSupport::CloseBluetoothPort();
        blue.close();
        StartedMainWindow::TearDown();
    }

    // The simulator pushes a transfer of the shipped Bluetooth fixture; the program receives it.
    void receiveTransfer() {
        QFile file(QStringLiteral(TARNOVISTA_SOURCE_DIR "/sim/fixtures/bluetooth.fixture"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray transfer = BluetoothTest::TransferOf(QString::fromUtf8(file.readAll()));
        ASSERT_FALSE(transfer.isEmpty());
        ASSERT_NO_FATAL_FAILURE(BluetoothTest::ReceiveTransfer(blue, transfer));
        ASSERT_EQ(LoggerDirectory::Get().DeviceFileCount, 3);
    }

    SimBluetoothLink blue;
    TestSupport::FileDialogAnswers dialogs;
};

TEST_F(BluetoothFilesTest, AnAbsentScanLabelAndExtensionNeverShowAsTheNoValueMark) {
    ASSERT_NO_FATAL_FAILURE(receiveTransfer());
    // As from a real instrument, the transfer left both without a value.
    for (int tag : {DataTag::ScanLabel, DataTag::FileExtension})
        EXPECT_EQ(DevScript::ValueNumber(DevTables::Get().DevVar[DevGroup::Data][tag].Value),
                  DevScript::NoValue);
    frmTools* tools = Forms::find<frmTools>();
    ASSERT_TRUE(tools);
    frmGrid* grid = ConnectTest::OpenListedFile(*tools);
    ASSERT_TRUE(grid) << "the first file is open";
    const uint8_t slot = Workspace::get().CurGridSlot;
    ASSERT_EQ(Workspace::get().slot(slot).FileInfo.Name, "PANEL-A");

    // No cell of the grid shows the mark.
    FlexGrid* cells = grid->MSHGridMain[slot];
    for (int row = 0; row < cells->Rows(); ++row)
        for (int col = 0; col < cells->Cols(); ++col)
            EXPECT_FALSE(cells->TextMatrix(row, col).contains(QStringLiteral("999999999")))
                << row << "," << col << ": " << qPrintable(cells->TextMatrix(row, col));

    // A graph of every cell takes all thirteen readings, those beginning with 9 too.
    cells->SetRow(1);
    cells->SetCol(1);
    cells->SetRowSel(cells->Rows() - 1);
    cells->SetColSel(cells->Cols() - 1);
    grid->mnuGridCellPopUpGraph_Click();
    std::vector<float> drawn;
    for (const GraphShared::GraphPt& p : Workspace::get().slot(slot).GraphPts)
        if (p.Kind == GraphShared::PointValue) drawn.push_back(p.Value);
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<float>{640, 655, 662, 681, 790, 798, 812, 821, 897, 905, 930, 948, 955}));

    // The save dialog offers the program's own extension.
    frmGrid::SaveDataFile(Workspace::get());
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_TRUE(dialogs.requests[0].filter.contains(QStringLiteral("(*.wxx)")))
        << qPrintable(dialogs.requests[0].filter);
    EXPECT_FALSE(dialogs.requests[0].filter.contains(QStringLiteral("999999999")));
}

// A block of the received file drawn as a line, a trace for each position: every trace stands apart,
// after a gap with its name, and reading 790, alone at position 5, is drawn.
TEST_F(BluetoothFilesTest, ABlockDrawnAsALineKeepsItsTracesApartAndDrawsALoneReading) {
    ASSERT_NO_FATAL_FAILURE(receiveTransfer());
    frmTools* tools = Forms::find<frmTools>();
    ASSERT_TRUE(tools);
    frmGrid* grid = ConnectTest::OpenListedFile(*tools);
    ASSERT_TRUE(grid);
    const uint8_t slot = Workspace::get().CurGridSlot;
    FileSlot& fs = Workspace::get().slot(slot);
    ASSERT_EQ(fs.FileInfo.Name, "PANEL-A");
    ConfigManager::CfgInt()[CfgI::RangeChartKind] = 1; // a line
    ConfigManager::CfgInt()[CfgI::PlotDirection] = 2;  // a trace for each position
    FlexGrid* cells = grid->MSHGridMain[slot];
    const bool rotated = GridShared::IsGridRotated();
    cells->SetRow(1);
    cells->SetCol(1);
    cells->SetRowSel(rotated ? 3 : 5); // lines 1 to 3, positions 1 to 5
    cells->SetColSel(rotated ? 5 : 3);
    grid->mnuGridCellPopUpGraph_Click();
    ASSERT_TRUE(fs.GraphInfo.Present);

    const ChartSeries& main = fs.Chart.series[0];
    QString shown;
    for (int i = 0; i < main.count(); ++i)
        shown += main.point(i).gap ? QStringLiteral("|") : QStringLiteral(" %1").arg(main.point(i).value);
    EXPECT_EQ(shown, QStringLiteral("| 812 640 955| 798 655 948| 905 662 930| 821 681 897| 790"));

    const QRectF area(0, 0, 600, 400);
    const QImage drawn = fs.Chart.render(area.size().toSize());
    const int lone = main.count() - 1;
    const std::optional<QPointF> at = fs.Chart.pointPosition(area, 0, lone);
    ASSERT_TRUE(at);
    const ChartPoint point = main.point(lone);
    EXPECT_EQ(drawn.pixelColor(at->toPoint()),
              point.color.isValid() ? QColor(point.color) : QColor(main.color));
}

TEST_F(BluetoothFilesTest, TheFirmwareFileButtonSaysWhyItIsUnavailable) {
    TestSupport::UseEnglishTexts({Txt::ToolsUpgradeNotOverBluetooth});
    ASSERT_NO_FATAL_FAILURE(receiveTransfer());
    frmTools* tools = Forms::find<frmTools>();
    ASSERT_TRUE(tools);
    EXPECT_FALSE(tools->xcmdUpgLocal->isEnabled());
    EXPECT_EQ(tools->xcmdUpgLocal->toolTip(), LanguageManager::LangText()[Txt::ToolsUpgradeNotOverBluetooth]);
    EXPECT_FALSE(tools->xcmdUpgLocal->toolTip().isEmpty());
}

TEST_F(BluetoothFilesTest, SettingTheClockOverBluetoothSaysTheLinkCannot) {
    ASSERT_NO_FATAL_FAILURE(receiveTransfer());
    frmTools* tools = Forms::find<frmTools>();
    ASSERT_TRUE(tools);
    // The button the user sees says why it cannot be used, or tells when it is pressed.
    if (!tools->xcmdSetClock->isEnabled()) {
        EXPECT_EQ(tools->xcmdSetClock->toolTip(), LanguageManager::LangText()[Txt::ConnectWhyBluetooth]);
    }
    notices.clear();
    tools->xcmdSetClock_Click();
    ASSERT_EQ(notices.size(), 1u) << "the user is told why the clock stays";
    EXPECT_EQ(notices[0].text, LanguageManager::LangText()[Txt::ConnectWhyBluetooth]);
    EXPECT_EQ(notices[0].title, LanguageManager::LangText()[Txt::ToolsSetClock]);
}

} // namespace
