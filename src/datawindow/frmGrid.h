#pragma once
// The data window: one tab per open file over a container of floating panes, each file slot with a
// grid pane (its grid of readings and an in-place editor) and a graph pane (the container scrolls up
// and down in a frame of its own where the window is lower than a graph needs); above them a title line
// with roll-up and close icons, a tool bar with five tool icons and six statistics boxes, and below a
// status bar for the current cell.
//
// Only the current slot's panes are visible. The tab bookkeeping lives in GridTabs and the layout
// arithmetic in PaneLayout, GraphPaneLayout and PaneFrameLayout (the container's scrolling frame);
// this window reads its controls, calls them and shows the result.
#include "data/GridTabs.h"
#include "data/GridView.h"
#include "data/PaneLayout.h"
#include "data/Workspace.h"
#include "datawindow/PaneFrameLayout.h"
#include "platform/ChildWindow.h"

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <array>
#include <cstdint>
#include <vector>

struct FileSlot;

class ChartView;
class FlexGrid;
class GraphPane;
class Line;
class PictureBox;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QScrollBar;
class QSizeGrip;
class QTabBar;
class Shape;

class frmGrid : public ChildWindow, public ShownGrids {
    Q_OBJECT
public:
    static constexpr int GridColWidth = 980;  // twips
    static constexpr int GridRowHeight = 225; // twips

    explicit frmGrid(Workspace& ws);
    // The open files this window shows and works on.
    Workspace& ws_;
    ~frmGrid() override;

    void Load() override;
    void Unload() override;

    // Fills the current slot's grid with the stream of slot `slot`; noFile writes the labels only.
    void ShowGridData(FileSlot& fs, bool noFile);
    // Rebuilds the current grid (unless doRefreshTab), then takes the current tab's title, view
    // position and current cell back and rewrites the status row.
    void RefreshGridTab(bool doRefreshTab);
    // The current tab's grid from its cell records.
    void RepaintGrid();
    // Colours of the statistics boxes and of the grid.
    void Repaint();
    // Redraws one cell of the current grid from the record it shows (after a command changed the
    // record's marks); the current cell and selection stay.
    void RedrawCell(int row, int col);
    // Keeps the current cell in the slot's header and rewrites the status row (that of an empty
    // cell while no file is open).
    void UpdateStatusBar();
    // The statistics boxes for the current file's selection (no figure without a file or on a
    // current cell that shows nothing), after the file, its grid or its current cell changed other
    // than by the user's selection.
    void ShowSelectionStats();
    // Adds the tab of a freshly loaded slot (255: none) and shows it.
    void AddGridTab(FileSlot& fs);
    // Closes the current tab's file and frees its slot.
    void RemoveGridTab();
    // Lays out the cell-extras strip and fits the current panes into the container.
    void UpdateExtraInfo();
    // The grid pane of slot `index` at that size (twips), its grid 80 smaller each way.
    void ResizeGrid(uint8_t index, int16_t width, int16_t height);
    // Pulls the grid pane of slot `index` back inside the container (only while shown normally).
    void AdjustGridSize(uint8_t index);
    // Pulls the graph pane of slot `index` back inside the container after a drag; while the window
    // is shown normally also above the bottom reserve, with its chart fitted to its width.
    void AdjustGraphSize(uint8_t index);
    // The graph pane of slot `index` at that size (twips) with its title, icons, chart and side table
    // laid out and its strip repainted; at 6000 x 2500 or less nothing changes.
    void ResizeGraph(uint8_t index, int32_t width, int32_t height);
    // A slot's first graph: its pane over the lower half of the container at full width, the window
    // first made large enough (within the main window) for that half to hold a laid-out pane.
    void PlaceFirstGraph(FileSlot& fs);
    // Keeps a slot's graph pane whole inside the container and the grid pane showing above it, after
    // the container changed size or the cell-extras strip came or went; on a new trace the grid pane
    // takes the height the graph pane leaves.
    void keepPanesWhole(uint8_t slot, bool newTrace = false);
    // The height (twips) of a grid pane that shows every row of the slot's grid.
    int32_t gridRowsHeight(uint8_t slot) const;
    // The height (px) of a grid pane that shows the slot's grid header and its least rows of readings.
    int gridLeast(uint8_t slot) const;
    // After the graph of a slot was closed: its pane hidden, the container as high as its frame again
    // and a grid pane the graph lowered given the container's room back.
    void GraphClosed(uint8_t slot);
    // What a new graph puts on its pane's strip: the seven tool pictures with their tips, icons 0..4
    // shown and enabled, and the strip's gradient.
    void SetGraphTools(FileSlot& fs);
    // The graph pane of a drawn graph: its title, its side table, its layout for its size; enabled,
    // shown and in front.
    void ShowGraph(FileSlot& fs);
    // The graph pane's and its title's mouse events (button: 1 left, 2 right, a move gives the
    // buttons held; x and y in twips in the control's own coordinates). A press records the grab
    // point (on the title it also brings that pane to the front); a move without a button finds the
    // edge zone and its pointer, one with the left button resizes or moves the current pane; the
    // release pulls it back into the container. No move acts while the window is maximised.
    void picGraph_MouseDown(uint8_t index, int button, int shift, float x, float y);
    void picGraph_MouseMove(uint8_t index, int button, int shift, float x, float y);
    void picGraph_MouseUp(uint8_t index, int button, int shift, float x, float y);
    void lblGraphTitle_MouseDown(uint8_t index, int button, int shift, float x, float y);
    void lblGraphTitle_MouseMove(uint8_t index, int button, int shift, float x, float y);
    void lblGraphTitle_MouseUp(uint8_t index, int button, int shift, float x, float y);
    // The graph pane's tool icons (index slot x 7 + k: 0..2 zoom in, out and reset, 3 colour by
    // alarm, 4 mean line, 5 copy, 6 close): a click brings the current pane to the front and runs the
    // icon's command; an icon is framed while pressed; a move over one gives the pane the arrow.
    void imgGraphTools_Click(int16_t Index);
    void imgGraphTools_MouseDown(int16_t Index, int button, int shift, float x, float y);
    void imgGraphTools_MouseMove(int16_t Index, int button, int shift, float x, float y);
    void imgGraphTools_MouseUp(int16_t Index, int button, int shift, float x, float y);
    // The chart's and the side table's mouse (index: the slot; button 1 left, 2 right; x and y in the
    // chart's pixels). A left click on a point shows its position and value as the chart's tip, which
    // goes when the pointer moves more than 8 pixels away; a right press opens the graph pop-up; a
    // double click selects the last clicked point's source cell (range) or side-table row (scan). A
    // double click on the side table scrolls the chart to that row's point; a right press on it opens
    // the side-table pop-up.
    void TChartMain_Click(uint8_t index);
    void TChartMain_PointClick(uint8_t index, int32_t point, int button, int x, int y);
    void TChartMain_DblClick(uint8_t index);
    void TChartMain_MouseDown(uint8_t index, int button);
    void TChartMain_MouseMove(uint8_t index, int x, int y);
    void MSHGraphGrid_DblClick(uint8_t index);
    void MSHGraphGrid_MouseDown(uint8_t index, int button);
    // Brings the tab of a file already open to the front of the data window, and the window to the
    // front of the others (the workspace's openFileChosen); nothing when the file has no tab.
    void ShowOpenFile(FileSlot& fs);
    // The grids the windows that read the data window see (the workspace's shownGrids while loaded).
    FlexGrid* cellGrid(int slot) const override;
    FlexGrid* sideTable(int slot) const override;

    // The close icon: every file is closed (the changed ones after a question, which may keep them
    // and the window) and the window unloads.
    void imgClose_Click();
    // The roll-up icon: folds the window to its title and tool bar, or unfolds it.
    void imgResize_Click();
    // Tool icon 0..4 (frmGrid_tools.cpp): 0 a new trace of the selection, 1 the selection or the
    // graph to a new report, 2 copy the selection, 3 the comment strip, 4 the cell's picture.
    void imgTools_Click(int16_t Index);

    // The grid's events (index: the slot whose grid raised it; all but the pane raised on a left
    // press work on the current slot). EnterCell keeps the current cell, the view and the status
    // row; SelChange shows the statistics of the selection; a double click opens the cell editor or
    // draws a scan; the right button opens the cell menu on the cell under the pointer.
    void MSHGridMain_EnterCell(uint8_t index);
    void MSHGridMain_SelChange(uint8_t index);
    void MSHGridMain_DblClick(uint8_t index);
    // Buttons 1 left, 2 right; x and y in twips from the grid's top-left corner.
    void MSHGridMain_MouseDown(uint8_t index, int button, int shift, float x, float y);
    void MSHGridMain_MouseMove(uint8_t index, int button, int shift, float x, float y);
    void MSHGridMain_Scroll(uint8_t index);
    // The cell editor: at most 7 characters; Enter stores the typed number in the cell; leaving it
    // discards the text.
    void txtEditCell_Change(uint8_t index);
    void txtEditCell_KeyPress(uint8_t index, int16_t& keyAscii);
    void txtEditCell_LostFocus(uint8_t index);
    // The cell-extras strip below the grid, for the current cell: its settings history (built into
    // the workspace's HistoryPairs; withText also shows it in the strip, else the strip stays as it is),
    // its comment, and the comment commands on the strip's text.
    void ShowHistory(bool withText);
    void ShowComment();
    void StoreComment();
    void DelComment();
    // Makes (CurRow, CurCol) the grid's current cell, without the cell-entry work, and redraws it
    // from its record after a command changed its marks (also on the workspace's
    // cellPictureChanged); the status row follows.
    void RedrawCurrentCell();
    // The strip's six keys (0 comment, 1 store, 2 delete the comment, 3 history, 4 strike out or
    // restore, 5 close the strip) and the status panels' clicks.
    void imgGridKeys_MouseDown(int index);
    void imgGridKeys_MouseUp(int index);
    void imgGridKeys_Click(int index);
    void lblPanel_Click(int index);
    // The strip's text, lines ended by CR LF.
    QString ExtraInfoText() const;
    void SetExtraInfoText(const QString& text);
    // Puts the slot's scan side table, as the graphs last filled it, on its grid and repaints the chart.
    void ShowGraphGrid(FileSlot& fs);

    // The file tab's pop-up (frmGrid_files.cpp): save as data file or CSV, keep and restore the pane
    // layout, close the current file.
    void mnuGridFilePopUpSave_Click();
    void mnuGridFilePopUpSaveOrg_Click();
    void mnuGridFilePopUpOpenOrg_Click();
    void mnuGridFilePopUpClose_Click();
    // Saves the current slot as a data file or CSV, after the save dialog; a failure is shown.
    static void SaveDataFile(Workspace& ws);
    // Before open files are dropped (frmGrid_unsaved.cpp): each file among `files` (their slots) that
    // changed since it was read or saved is brought to the front and the user is asked to save it,
    // discard its changes or cancel; Save runs the save command on it. True when the files may go:
    // each one unchanged, saved as a data file or discarded. Cancel, or a save that did not write the
    // data file (cancelled, failed, or a CSV export), gives false and every file stays as it was.
    static bool ConfirmCloseFiles(Workspace& ws, const std::vector<uint8_t>& files);
    // The slots of the open files, in the order of their tabs.
    static std::vector<uint8_t> OpenFileSlots(Workspace& ws);
    // The grid-cell pop-up's graph entries: a new graph of the current scan cell or of the grid
    // selection, and the selection added to the current range graph as further traces. Opening the
    // pop-up leaves the second one disabled.
    void mnuGridCellPopUpGraph_Click();
    void mnuGridCellPopUpGraphCont_Click();
    // The grid-cell pop-up (frmGrid_cellmenu.cpp): its opening, and the commands on the current cell
    // (strike out or restore, cell history, comment, picture) and on the selection (change of unit,
    // copy for the clipboard and the report editor).
    void mnuGridCellPopUp_Click();
    void mnuGridCellPopUpUnit_Click();
    void mnuGridCellPopUpDel_Click();
    void mnuGridCellPopUpHistory_Click();
    void mnuGridCellPopUpAddText_Click();
    void mnuGridCellPopUpAddImage_Click();
    void mnuGridCellPopUpCopy_Click();

    // The text of a cell of a slot's grid (row 0 and column 0 are the labels).
    QString TextMatrix(uint8_t slot, int row, int col) const;
    const GridTabs::Strip& strip() const { return strip_; }
    // The window's height to restore when it is unrolled, in twips.
    int16_t unrolledHeight() const { return unrolledHeight_; }

    // Null until the constructor makes them: the event filter runs while it does.
    PictureBox* picMyToolbar = nullptr;
    std::array<QLabel*, 5> imgTools{};
    std::array<QLineEdit*, 6> txtStats{};
    std::array<Shape*, 6> shpStats{};
    std::array<QLabel*, 6> lblStats{};
    QTabBar* atabGrids = nullptr;
    QWidget* picGridMain = nullptr;
    std::array<PictureBox*, 5> picGrid{};
    std::array<FlexGrid*, 5> MSHGridMain{};
    std::array<QLineEdit*, 5> txtEditCell{};
    std::array<PictureBox*, 5> picGraph{};
    // The graph pane's tool strip, its title and its seven tool icons (slot x 7 + k).
    std::array<PictureBox*, 5> picGraphTools{};
    std::array<QLabel*, 5> lblGraphTitle{};
    std::array<QLabel*, 35> imgGraphTools{};
    // The graph pane's chart (it shows the slot's chart held by GraphShared) and scan side table.
    std::array<ChartView*, 5> TChartMain{};
    std::array<FlexGrid*, 5> MSHGraphGrid{};
    QPlainTextEdit* txtExtraInfo = nullptr;
    std::array<QLabel*, 6> imgGridKeys{};
    PictureBox* picMySbar = nullptr;
    std::array<QLabel*, 5> lblPanel{};
    std::array<Line*, 5> lnePanel{};
    // The hidden pop-up menus: the file tab and the grid cell; the graph pane's own are graphPane's.
    QMenu* mnuGridFilePopUp = nullptr;
    QAction *mnuGridFilePopUpSave = nullptr, *mnuGridFilePopUpSaveOrg = nullptr,
            *mnuGridFilePopUpOpenOrg = nullptr, *mnuGridFilePopUpClose = nullptr,
            *mnuGridFilePopUpReport = nullptr;
    QMenu* mnuGridCellPopUp = nullptr;
    QAction *mnuGridCellPopUpGraph = nullptr, *mnuGridCellPopUpGraphCont = nullptr,
            *mnuGridCellPopUpUnit = nullptr, *mnuGridCellPopUpDel = nullptr,
            *mnuGridCellPopUpHistory = nullptr, *mnuGridCellPopUpAddText = nullptr,
            *mnuGridCellPopUpAddImage = nullptr, *mnuGridCellPopUpCopy = nullptr;
    // The graph panes' pop-up menus and commands.
    GraphPane* graphPane = nullptr;
    // The lower right corner sizes the window (never below its minimum).
    QSizeGrip* sizeGrip = nullptr;

    // Lays the window out again where what its panes need changed (a graph opened or closed, the
    // cell-extras strip shown or hidden, another tab): a container lower than a graph that reads over
    // the grid's least rows (and the strip under them) scrolls in its frame, which then shows its foot,
    // where what opened stands. True when it laid the window out.
    bool followPaneNeed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void ShownPartChanged() override;

private:
    // The connections to what the other windows tell (frmGrid.cpp), made by the constructor.
    void hearOtherWindows();
    // What the zone colours and the figures of the readings depend on in the link: whether an
    // instrument is linked, its unit and the display unit (while linked, only readings in the
    // instrument's unit are coloured and counted).
    struct LinkUnit {
        bool linked = false;
        uint8_t instrumentUnit = 0;
        uint8_t shownUnit = 0;
        bool operator==(const LinkUnit&) const = default;
    };
    LinkUnit linkUnitNow() const;
    LinkUnit linkUnit_;
    // The link brought or took the unit: the grid, the selection's figures and the tools panel's
    // analyses are worked out again, as a fresh selection gives them.
    void followLinkUnit();
    // The tab that shows a slot, -1 for none.
    int tabOf(int slot) const;
    // Set while the panes are kept whole: ResizeGraph then lays out a pane of any size, also one
    // lower than a drag may make.
    bool fittingAnySize_ = false;
    // A grid pane the fit made lower, so that it ended where its graph pane begins: it grows back to
    // the graph pane's top as the container grows, until the user sizes it again.
    std::array<bool, GridShared::SlotCount> gridLowered_{};
    // The cell (column, row) whose comment or history each slot's extras strip shows; (0, 0) while
    // it shows a text kept with the file, made for a cell not known here.
    std::array<QPoint, GridShared::SlotCount> stripCell_{};
    // The comment typed in the strip and not stored: the slot and cell (column, row) it is typed
    // for and its text; slot NoSlot while none waits.
    struct TypedComment {
        uint8_t slot = GridShared::NoSlot;
        QPoint cell;
        QString text;
    };
    TypedComment typed_;
    bool fillingStrip_ = false; // the program puts a text into the strip

    // The constructor's steps: the window's parts, top to bottom.
    void buildPopupMenus();
    void buildTitleBar();
    void buildToolbar();
    void buildStatsBox(int k);
    void buildTabStrip();
    void buildGridPanes();
    void buildGridPane(uint8_t slot);
    void buildStatusBar();
    void applyStrip();
    void buildExtras();
    bool extrasEvent(QObject* watched, QEvent* event);
    bool currentCellHasText() const;
    // The strip takes typing in the comment mode on a cell with text, else it is read only.
    void stripTakesTyping();
    // The strip in the comment mode on the current cell, ready to type (the cell menu's entry, the
    // tool icon, the strip's key and the comment panel).
    void openCommentStrip();
    // The extras strip, when open, shows the comment or history of the current cell (the cell the
    // status row names); the text it shows is kept with the file.
    void stripFollowsCurrentCell();
    // The user typed in the strip: the text waits, kept with the file, for the cell it is typed for.
    void stripEdited();
    // Stores the comment typed in the strip and not stored yet on the cell it was typed for, before
    // the strip shows another cell, mode or file, closes, or the file is saved, laid out again or
    // dropped: nothing typed is lost. A comment that cannot be stored is shown in a message, with
    // its text. redraw: the cell's mark and the status row follow (not while the window goes).
    void keepTypedComment(bool redraw = true);
    // The grid's selection is a block, or a single cell that shows something: it has figures.
    bool selectionHasFigures() const;
    // A widget's size in twips.
    static PaneLayout::Size twipsOf(const QWidget* w);
    void setTitle(const QString& title);
    void showSlotPanes(FileSlot& fs, bool shown);
    void layoutFrame();
    // The frame, the panes and the strip laid out for the window's size.
    void relayout();
    // The container height in px the current slot's panes need: a graph that reads over the grid's
    // least rows; 0 without a graph.
    int paneNeed() const;
    // containerRect_ within the part of the window its frame shows.
    QRect shownContainer() const;
    // The container's frame and its bar at paneRect_.
    void placePaneFrame();
    // The statistics boxes in one row: as designed, or closer together in a narrower window.
    struct StatisticsPlaces {
        QRect box; // the first box as built
        int captionShift = 0, edge = 0, earliest = 0, tightPitch = 0, margin = 0;
    };
    StatisticsPlaces statisticsPlaces() const;
    void placeStatistics();
    // The width in px the tool bar's statistics need in one row, closer together.
    int statisticsWidth() const;
    // Panes that reach the container's right or bottom edge follow it as the window grows.
    void followContainer(PaneLayout::Size before);
    void showEmptyGrid();
    // The current grid's current cell and whole selection on (CurRow, CurCol), kept inside the
    // grid, without the cell-entry work: the status row and the statistics follow from the caller.
    void selectCurrentCell();
    void paintToolbar();
    void paintStatusBar();
    void releaseTools();
    void tabChanged(int index);
    void tabMouseDown(int button, QPoint pos);
    void paneMouse(FileSlot& fs, QEvent* event);
    void buildGraphPane(FileSlot& fs);
    void paintGraphStrip(FileSlot& fs);
    void moveGraph(PictureBox* pane, double x, double y);
    bool graphMouse(QObject* watched, QEvent* event);
    bool graphToolMouse(QObject* watched, QEvent* event);
    void closeEditor();
    void setResizePicture(int n);
    bool maximized() const;

    GridTabs::Strip strip_;
    bool loading_ = false;
    // Opened where the program placed it: the window keeps the room of its statistics row (a narrower
    // frame scrolls it) until the user sizes it.
    bool keepsStatistics_ = false;
    PaneLayout::Size container_; // the pane container's size at the last layout, twips
    // The frame of the panes' container: it scrolls the container up and down under its own bar
    // where the window is lower than the panes need. Where the window's frame scrolls the window
    // sideways, the container keeps to the part shown: the header and the status row scroll, the
    // panes stay in view.
    QWidget* paneFrame_ = nullptr;
    QScrollBar* paneBar_ = nullptr;
    QRect containerRect_;    // the container's place in the whole window, as high as the window leaves it
    QRect paneRect_;         // the same within the part of the window shown
    int paneNeed_ = 0;       // paneNeed() at the last layout
    bool relaying_ = false;  // followPaneNeed is laying the window out
    bool paneAtFoot_ = true; // the container's frame shows its foot
    PaneFrameLayout::Frame paneFrameAt_; // the container and its bar at the last layout
    int paneDrag_ = -1;                  // the slot whose pane a drag over its grid resizes
    int graphDrag_ = -1; // the slot whose graph pane a drag over its chart or side table resizes
    int16_t mouseX_ = 0; // the pointer over the grid at its last move, twips
    int16_t mouseY_ = 0;
    int16_t unrolledHeight_ = 0;
};
