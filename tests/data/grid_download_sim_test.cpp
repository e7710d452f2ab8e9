// End to end over the USB stand-in: a file downloaded from the simulated instrument by a double
// click in the file list shows its readings in the data window's grid, in the instrument's layout.
#include "data/GridView.h"
#include "datawindow/frmGrid.h"
#include "link/ConnectTestSupport.h"
#include "platform/FlexGrid.h"

#include <QTreeWidget>

using namespace ConnectTest;
using ConnectSequence::Outcome;

namespace {

struct Layout {
    const char* name;
    const char* gridBits;
    bool rotated;
};

class GridDownloadTest : public ConnectSimTest {};

// A line parameter at a line's start goes to the line's label, one later in line 1 into the cell
// after the last item; scans show their number; markers and other parameters take no cell.
const char* const Fixture = "model = 0x0105\n"
                            "script.scan_label = Scan\n"
                            "script.unit = mm, Millimetre|Millimeter, 0, 60000, 0, 60000, 3, 0x86\n"
                            "file = GRID\n"
                            "line = 812 798 scan:10,20 805 lp=7\n"
                            "line = m0:2 lp=25 640 p3=2 655\n"
                            "file = OTHER\n"
                            "line = 1\n";

TEST_P(GridDownloadTest, DownloadedFileShowsItsReadingsInOrderInBothLayouts) {
    for (const Layout& layout : {Layout{"normal", "0x0000", false}, Layout{"rotated", "0x2000", true}}) {
        SCOPED_TRACE(layout.name);
        // Each layout's instrument on a fresh link.
        const LinkScope fresh;
        ASSERT_NO_FATAL_FAILURE(
            start(QString::fromLatin1(Fixture) + "script.grid_bits = " + layout.gridBits + "\n"));
        useRealWindows();
        frmGrid* grid = ConnectAndOpenFirstFile();
        ASSERT_TRUE(grid);
        const uint8_t slot = Workspace::get().CurGridSlot;
        ASSERT_TRUE(Workspace::get().slot(slot).FileInfo.InUse);
        EXPECT_EQ(GridShared::IsGridRotated(), layout.rotated);
        const std::vector<std::vector<QString>> lines = {{"812", "798", "Scan: 1", "805", "7"},
                                                         {"640", "655"}};
        const auto shown = [&](int line, int pos) {
            return layout.rotated ? grid->TextMatrix(slot, line, pos) : grid->TextMatrix(slot, pos, line);
        };
        for (int line = 1; line <= 2; ++line) {
            const auto& want = lines[line - 1];
            for (int pos = 1; pos <= static_cast<int>(want.size()); ++pos)
                EXPECT_EQ(shown(line, pos), want[pos - 1]) << "line " << line << ", position " << pos;
            EXPECT_TRUE(shown(line, static_cast<int>(want.size()) + 1).isEmpty()) << "line " << line;
        }
        const QString secondLabel =
            layout.rotated ? grid->TextMatrix(slot, 2, 0) : grid->TextMatrix(slot, 0, 2);
        EXPECT_EQ(secondLabel, QStringLiteral(" 2   25")) << qPrintable(secondLabel);

        // The cell the user points at is the record the grid shows.
        Workspace::get().CurCol = static_cast<int16_t>(layout.rotated ? 3 : 1);
        Workspace::get().CurRow = static_cast<int16_t>(layout.rotated ? 1 : 3);
        GridShared::FetchCellInfo(Workspace::get().slot(slot), Workspace::get().CurCol,
                                  Workspace::get().CurRow, false);
        EXPECT_EQ(GridShared::KindOf(Workspace::get().CurCell), GridShared::ItemScan);
        GridShared::FetchCellInfo(Workspace::get().slot(slot), 2, 2, true); // line 2, position 2 either way
        EXPECT_EQ(Workspace::get().CurCell.Value, 655.0f);
        EXPECT_EQ(Workspace::get().CellHistory[0][2], "0") << "the marker before the line's first value";
        EXPECT_EQ(Workspace::get().CellHistory[2][14], " 25");
        EXPECT_EQ(Workspace::get().CellHistory[3][14], "0");
        EXPECT_EQ(Workspace::get().CellHistory[2][3], " 2");
        EXPECT_EQ(Workspace::get().CellHistory[3][3], "1");

        grid->unload();
        main.reset();
        stop();
        ResetProgramState();
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, GridDownloadTest, ::testing::Values(Path::Usb), CommandTest::PathName);

} // namespace
