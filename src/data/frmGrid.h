#pragma once
// The data window: one tab per open file, each with its grid of readings, a strip of six statistics
// boxes and a status row for the current cell.
//
// This form holds the tabs, the grids with their values, alarm colours and marks, the statistics
// boxes and the status row; cell editing, comments, pictures and the graph pane come with the
// data-window tools.
#include "data/GridView.h"
#include "platform/ChildWindow.h"

#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;
class QStackedWidget;
class QTabBar;
class QTableView;
class GridTableModel;

class frmGrid : public ChildWindow {
    Q_OBJECT
public:
    frmGrid();
    ~frmGrid() override;

    void Load() override;
    void Unload() override;
    void RollChanged(bool rolledUp) override;

    // Fills the current slot's grid with the stream of slot `slot`; noFile writes the labels only.
    void ShowGridData(uint8_t slot, bool noFile);
    // Rebuilds the current grid (unless doRefreshTab), then takes the current tab's title, view
    // position and current cell back and rewrites the status row.
    void RefreshGridTab(bool doRefreshTab);
    // The current tab's grid from its cell records.
    void RepaintGrid();
    // Colours of the statistics boxes and of the grid.
    void Repaint();
    // Keeps the current cell in the slot's header and rewrites the status row.
    void UpdateStatusBar();
    // Adds the tab of a freshly loaded slot (255: none) and shows it.
    void AddGridTab(uint8_t slot);
    // Shows a file just opened into `slot` (GridShared::OpenInFreeSlot): in a new tab of the open
    // window, or as the current file of a window that opens for it.
    static void ShowOpenedSlot(uint8_t slot);

    // The text of a cell of a slot's grid (row 0 and column 0 are the labels).
    QString TextMatrix(uint8_t slot, int row, int col) const;
    const GridView::Content& content(uint8_t slot) const;

    QTabBar* atabGrids;
    QStackedWidget* picGridMain;
    std::array<QTableView*, 5> MSHGridMain{};
    std::array<QLineEdit*, 6> txtStats{};
    std::array<QLabel*, 5> lblPanel{};

private:
    void tabChanged(int index);
    void cellEntered(uint8_t slot, int row, int col);

    std::array<GridTableModel*, 5> models_{};
};
