#pragma once
// A started main window with its data window over one file: four data lines of five readings (the
// first ending with a scan of five points), columns named by letters and rows by numbers; the grid's
// selection made as the keyboard makes it, and mouse events sent to the graph pane's controls.
#include "TestSupport.h"
#include "core/SettingNames.h"
#include "data/GridStreams.h"
#include "datawindow/frmGrid.h"
#include "link/DevScript.h"
#include "menus_fixture.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "platform/PictureBox.h"
#include "platform/PopupMenu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

namespace MainWindowTest {

using namespace GridShared;
using namespace GridStreams;

class GraphPaneTest : public StartedMainWindow {
protected:
    void SetUp() override {
        StartedMainWindow::SetUp();
        PopupMenu::SetHandler([this](QMenu* menu) { popups.push_back(menu); });
        ConfigManager::CfgInt()[CfgI::ColumnLabels] = 1; // columns by letters
        ConfigManager::CfgInt()[CfgI::RowLabels] = 2;    // rows by numbers
        auto& unit = UnitManager::Units()[0];
        unit.Decimals = 0;
        unit.Threshold = 99999999;
        unit.Min = -100000;
        unit.Max = 100000;
        unit.InUse = true;
        DevTables::Get().DevVar[DevGroup::Data][DataTag::ScanLabel].Value = QStringLiteral("Scan");
        auto& rect = ConfigManager::CfgWinRect();
        rect[CfgR::GridLeft] = 0;
        rect[CfgR::GridTop] = 0;
        rect[CfgR::GridWidth] = 15000;
        rect[CfgR::GridHeight] = 10000;
        // Four data lines of five readings; line 1 ends with a scan of five points.
        std::vector<CellRec> stream;
        for (int line = 1; line <= 4; ++line) {
            stream.push_back(RS());
            for (int pos = 1; pos <= 5; ++pos) stream.push_back(V(static_cast<float>(10 * line + pos)));
            if (line == 1) stream.push_back(S(1));
        }
        Fill(0, stream);
        const float scan[] = {12, 95, 40, 7, 33};
        for (int i = 0; i < 5; ++i) Workspace::get().slot(0).Scans[i] = scan[i];
        Workspace::get().slot(0).Scans[5] = ScanEnd;
        Workspace::get().slot(0).FileInfo.Name = QStringLiteral("FIRST");
        Workspace::get().OpenGridCount = 1;
        Workspace::get().CurGridSlot = 0;
        window->resize(1400, 1000);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        grid = Forms::get<frmGrid>(Workspace::get());
        cells = grid->MSHGridMain[0];
        pane = grid->picGraph[0];
        box = grid->picGridMain;
    }

    // Selects as the user does with the keyboard: the grid tells its events.
    void select(int row1, int col1, int row2, int col2) {
        cells->SetRow(row1);
        cells->SetCol(col1);
        cells->SetRowSel(row2);
        cells->SetColSel(col2);
    }
    // The centre of a grid cell, in the grid's own coordinates, with the view at its top-left.
    QPoint centre(int row, int col) const { return TestSupport::CellCentre(*cells, row, col); }
    void rightClickAndNewTrace(int row, int col) {
        const QPoint pos = centre(row, col);
        QWidget* target = cells->childAt(pos) ? cells->childAt(pos) : cells;
        QTest::mouseClick(target, Qt::RightButton, {}, target->mapFrom(cells, pos));
        EXPECT_EQ(Workspace::get().CurRow, row);
        EXPECT_EQ(Workspace::get().CurCol, col);
        ASSERT_FALSE(popups.empty());
        ASSERT_EQ(popups.back(), Forms::get<frmGrid>(Workspace::get())->mnuGridCellPopUp);
        EXPECT_FALSE(Forms::get<frmGrid>(Workspace::get())->mnuGridCellPopUpGraphCont->isEnabled())
            << "disabled whenever the menu opens";
        Forms::get<frmGrid>(Workspace::get())->mnuGridCellPopUpGraph->trigger();
    }
    // A mouse event on a control, with the buttons it holds.
    static void send(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button,
                     Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    // Hover at `from`, press there, drag by (dx, dy) and release.
    static void drag(QWidget* w, QPoint from, int dx, int dy) {
        send(w, QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
        send(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        const QPoint to = from + QPoint(dx, dy);
        send(w, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        send(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }

    std::vector<QMenu*> popups;
    frmGrid* grid = nullptr;
    FlexGrid* cells = nullptr;
    PictureBox* pane = nullptr;
    QWidget* box = nullptr;
};

} // namespace MainWindowTest
