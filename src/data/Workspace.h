#pragma once
// The open files of the program: five file slots, the slot of the data window's current tab and its
// current cell, and the notices about slots (a slot filled, its graph drawn or recoloured), which
// the windows that show the slots connect to. It also hands the windows it is given the program's
// notices, which they connect to and give their own through, the alarm limits they show and edit and
// the linked instrument's description.
#include "core/AlarmLimits.h"
#include "core/Notices.h"
#include "data/FileSlot.h"
#include "data/ReportCopy.h"
#include "data/ShownStatistics.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>

namespace GridShared {
// The measurement settings in effect at one cell as label and value texts, 0..16; an empty label is
// no entry. Report blocks of the settings history show them.
struct HistoryPair {
    QString Label;
    QString Value;
    bool operator==(const HistoryPair&) const = default;
};
} // namespace GridShared

class FlexGrid;
struct Instrument;

// The data window as the windows that read what it shows see it (the tools panel's filter and
// analyses read the block selected in the current file's grid, a paste into the report the cells
// shown): the grid of a slot's grid pane and the side table of its graph pane.
class ShownGrids {
public:
    virtual FlexGrid* cellGrid(int slot) const = 0;
    virtual FlexGrid* sideTable(int slot) const = 0;

protected:
    ~ShownGrids() = default;
};

class Workspace : public QObject {
    Q_OBJECT
public:
    explicit Workspace(Notices& notices);
    // The program's workspace, made with the program's notices.
    static Workspace& get();

    // The notices the windows given this workspace connect to and give theirs through.
    Notices& notices() const { return notices_; }
    // The alarm limits the windows given this workspace show, edit and compare values with: those of
    // the settings in effect (the program's, or the fresh set a test holds with a settings Scope, so
    // they are not kept past a Scope).
    AlarmLimits& alarms() const;
    // The linked instrument's description (its link values, self-description tables and logger
    // directory) the windows given this workspace read and fill: the installed link's, which a
    // test's link Scope may replace for its run, so the workspace keeps no reference to it.
    Instrument& instrument() const;

    // Slot n, 0..4. Any other number gives a spare slot that holds no file and belongs to no tab.
    FileSlot& slot(int n);
    // The slot of the data window's current tab.
    FileSlot& current() { return slot(CurGridSlot); }
    // The statistics the windows show: the data window's selection and the tools panel's labels.
    ShownStatistics& statistics() { return statistics_; }

    // Every slot free, the current slot and cell back to their start, no cell history, nothing
    // copied.
    void reset();
    // No file open in the data window, no extension locked, no data file's instrument description.
    void resetTabs();

    uint8_t CurGridSlot = 0; // the slot of the data window's current tab
    // The data window's current cell (grid column, grid row) and the working copy of its record
    // through which the windows read and write a cell.
    int16_t CurRow = 0;
    int16_t CurCol = 0;
    GridShared::CellRec CurCell;
    // The settings history of the working cell (FetchCellInfo): row 0 group-0 markers (column:
    // number - 3), 1 group-1 markers, 2 parameter arguments and 3 their counts (column: tag And 15),
    // each empty where nothing was met; and the same as label and value texts (the data window's
    // history command), which report blocks of the settings history show.
    std::array<std::array<QString, 17>, 4> CellHistory;
    std::array<GridShared::HistoryPair, 17> HistoryPairs;
    // The data window's tabs: the files open in it and the slot each tab shows.
    int16_t OpenGridCount = 0;
    std::array<uint8_t, 6> TabSlot{};
    // The data-file extension locked by the first open file or the linked instrument; "*" while none
    // is.
    QString OpenFileExt;
    // The instrument description of the last data file read: 0 model, 1 level code, 2 variant text,
    // 3 serial number, 4 data-file extension, 5 graph-style bits, 6 grid bits, 7 model code,
    // 8 firmware version, 9 capability bits, up to 20.
    std::array<QVariant, 21> FileDevInfo;
    // The question before changed files are dropped is open: it is asked once at a time, so a close
    // asked for while the user answers (File > Exit once more) is refused. Set only while it is asked;
    // no reset touches it.
    bool askingAboutFiles = false;
    // The chart's mouse: the pointer at the last click on a chart point (pixels, any button) and the
    // point last clicked with the left button in ChartClickSlot's graph, -1 for none.
    int32_t ChartClickX = 0, ChartClickY = 0, ChartClickPoint = -1;
    uint8_t ChartClickSlot = 0;
    // What the last copy of cells, a graph or a report object left for a paste into the report.
    ReportShared::ReportCopy reportCopy;

    // The data window's grids while it is loaded, else null: the data window gives them as it
    // loads and takes them back as it closes.
    ShownGrids* shownGrids() const { return shownGrids_; }
    void setShownGrids(ShownGrids* grids) { shownGrids_ = grids; }
    void dropShownGrids(const ShownGrids* grids) {
        if (shownGrids_ == grids) shownGrids_ = nullptr;
    }

signals:
    // A file was loaded into a free slot and counts as open: the data window shows it.
    void fileSlotFilled(int slot);
    // The colours of a slot's chart and side table were brought up to date: the graph pane shows them.
    void graphRecoloured(int slot);
    // A slot's chart was built again from its graph: the graph pane shows its title and side table,
    // lays itself out and comes to the front.
    void graphDrawn(int slot);
    // What the current file's cells show changed (a filter applied or undone, the alarm zones): the
    // data window fills its current grid again.
    void shownCellsChanged();
    // The differential reference of a slot was set: the data window shows the slot's values anew.
    void diffReferenceChanged(int slot);
    // A picture was attached to the current cell or taken from it: the data window draws the cell
    // again with its mark.
    void cellPictureChanged();
    // The user chose a file that is open already (the instrument's file list): the data window
    // brings its tab and itself to the front.
    void openFileChosen(int slot);
    // The question about a changed file, or its save, concerns this slot: the data window shows its
    // tab so that the user sees the file asked about and the save acts on it.
    void fileAskedAbout(int slot);
    // Files are about to be saved or dropped (a save, the question about changed files): what the
    // user typed for them and has not stored yet (the data window's comment strip) is stored now,
    // so the save holds it and the question counts it.
    void typedTextDue();

private:
    Notices& notices_;
    std::array<FileSlot, GridShared::SlotCount> slots_;
    FileSlot spare_;
    ShownStatistics statistics_;
    ShownGrids* shownGrids_ = nullptr;
};
