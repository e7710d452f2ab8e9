// The data window's graph panes: the graph pop-up's and the side table's menus and their commands on
// the shown graph.
#include "datawindow/frmGrid_graphpane.h"

#include "core/Instrument.h"
#include "core/LanguageManager.h"
#include "core/MessageRequest.h"
#include "core/TextNumbers.h"
#include "data/GridCellCommands.h"
#include "data/GridShared.h"
#include "datawindow/frmGrid.h"
#include "graphs/GraphShared.h"
#include "platform/ChartView.h"
#include "platform/Clipboard.h"
#include "platform/FlexGrid.h"
#include "platform/PictureBox.h"
#include "platform/PopupMenu.h"

#include <QAction>
#include <QMenu>
#include <optional>

// Builds the menus before connecting them, because connectCommands copies the action pointers that
// buildMenus fills in; connecting first would pair each command with a pointer not yet set. The
// window is the QObject parent, so the pane lives as long as the window does.
GraphPane::GraphPane(frmGrid& window) : QObject(&window), window_(window) {
    buildMenus();
    connectCommands();
}

void GraphPane::buildMenus() {
    // Adds an entry with no text, stores the new action in the member passed by reference, and
    // returns it so a caller can go on to set it checkable.
    auto entry = [](QMenu* m, QAction*& a) {
        a = m->addAction(QString());
        return a;
    };
    mnuGraphPopUp = PopupMenu::Make(&window_);
    // Loops over the members' addresses, so each member pointer is filled in place by the lambda.
    for (QAction** a : {&mnuGraphPopUpZoomIn, &mnuGraphPopUpZoomOut, &mnuGraphPopUpZoom100})
        entry(mnuGraphPopUp, *a);
    mnuGraphPopUp->addSeparator();
    for (QAction** a : {&mnuGraphPopUpColorAlarm, &mnuGraphPopUpDivisionVer, &mnuGraphPopUpDivisionHor,
                        &mnuGraphPopUpMean, &mnuGraphPopUpAlarms, &mnuGraphPopUp3D, &mnuGraphPopUpNoSplit,
                        &mnuGraphPopUpFlipX, &mnuGraphPopUpFlipY})
        entry(mnuGraphPopUp, *a);
    // The type submenu is added to the graph menu as one more entry. The action that opens it is
    // kept in mnuGraphPopUpOpenType, so the check-mark loop further down can skip it.
    mnuGraphPopUpType = PopupMenu::Make(&window_);
    mnuGraphPopUpOpenType = mnuGraphPopUp->addMenu(mnuGraphPopUpType);
    // These entries sit in the submenu, which the later loop over the graph menu's own actions
    // never reaches, so they are made checkable here.
    for (QAction** a : {&mnuGraphPopUpTypeBars, &mnuGraphPopUpTypeLine, &mnuGraphPopUpTypeArea,
                        &mnuGraphPopUpTypeStairArea})
        entry(mnuGraphPopUpType, *a)->setCheckable(true);
    for (QAction** a : {&mnuGraphPopUpByDev, &mnuGraphPopUpSetDefault}) entry(mnuGraphPopUp, *a);
    mnuGraphPopUp->addSeparator();
    entry(mnuGraphPopUp, mnuGraphPopUpCopy);
    mnuGraphPopUp->addSeparator();
    entry(mnuGraphPopUp, mnuGraphPopUpClose);
    // Every entry of the graph menu carries a check mark that the graphs set and read back.
    for (QAction* a : mnuGraphPopUp->actions())
        if (!a->isSeparator() && a != mnuGraphPopUpOpenType) a->setCheckable(true);
    // The side table's menu holds one copy entry that is not checkable, so the click wrapper in
    // connectCommands leaves its mark alone.
    mnuGraphGridPopUp = PopupMenu::Make(&window_);
    entry(mnuGraphGridPopUp, mnuGraphGridPopUpCopy);
}

void GraphPane::ShowGraphMenu() {
    // Measure by instrument is offered only while the instrument reports a connection. The marks
    // are refreshed before showing, so the menu shows the current graph's settings.
    mnuGraphPopUpByDev->setEnabled(window_.ws_.instrument().state.Connected);
    ShowGraphChecks();
    PopupMenu::Show(mnuGraphPopUp);
}

void GraphPane::ShowTableMenu() {
    PopupMenu::Show(mnuGraphGridPopUp);
}

// Copies each stored flag of the current grid slot onto its menu entry. Every command that changes
// a graph's look or type calls this, so the marks follow that graph.
void GraphPane::ShowGraphChecks() {
    // The marks of the graph shown: each graph keeps its own.
    const GraphShared::GraphMenuChecksRec& checks = window_.ws_.slot(window_.ws_.CurGridSlot).GraphMenuChecks;
    mnuGraphPopUpTypeLine->setChecked(checks.TypeLine);
    mnuGraphPopUpTypeBars->setChecked(checks.TypeBars);
    mnuGraphPopUpTypeArea->setChecked(checks.TypeArea);
    mnuGraphPopUpTypeStairArea->setChecked(checks.TypeStairArea);
    mnuGraphPopUpFlipX->setChecked(checks.FlipX);
    mnuGraphPopUpFlipY->setChecked(checks.FlipY);
    mnuGraphPopUp3D->setChecked(checks.View3D);
    mnuGraphPopUpAlarms->setChecked(checks.Alarms);
    mnuGraphPopUpColorAlarm->setChecked(checks.ColorAlarm);
    mnuGraphPopUpDivisionHor->setChecked(checks.DivisionHor);
    mnuGraphPopUpDivisionVer->setChecked(checks.DivisionVer);
    mnuGraphPopUpMean->setChecked(checks.Mean);
    mnuGraphPopUpNoSplit->setChecked(checks.NoSplit);
}

// The data window's chart of a slot shows the chart the graphs hold: a change of it needs a repaint.
void GraphPane::repaintChart(FileSlot& fs) {
    // A slot index at or past SlotCount has no chart in TChartMain, so nothing is repainted for
    // it.
    if (fs.Index < GraphShared::SlotCount) window_.TChartMain[fs.Index]->update();
}

void GraphPane::connectCommands() {
    // Pairs each action with the member function it runs; all 21 entries of both menus are listed,
    // including the four type entries inside the submenu.
    const std::pair<QAction*, void (GraphPane::*)()> entries[] = {
        {mnuGraphPopUpZoomIn, &GraphPane::mnuGraphPopUpZoomIn_Click},
        {mnuGraphPopUpZoomOut, &GraphPane::mnuGraphPopUpZoomOut_Click},
        {mnuGraphPopUpZoom100, &GraphPane::mnuGraphPopUpZoom100_Click},
        {mnuGraphPopUpColorAlarm, &GraphPane::mnuGraphPopUpColorAlarm_Click},
        {mnuGraphPopUpDivisionVer, &GraphPane::mnuGraphPopUpDivisionVer_Click},
        {mnuGraphPopUpDivisionHor, &GraphPane::mnuGraphPopUpDivisionHor_Click},
        {mnuGraphPopUpMean, &GraphPane::mnuGraphPopUpMean_Click},
        {mnuGraphPopUpAlarms, &GraphPane::mnuGraphPopUpAlarms_Click},
        {mnuGraphPopUp3D, &GraphPane::mnuGraphPopUp3D_Click},
        {mnuGraphPopUpNoSplit, &GraphPane::mnuGraphPopUpNoSplit_Click},
        {mnuGraphPopUpFlipX, &GraphPane::mnuGraphPopUpFlipX_Click},
        {mnuGraphPopUpFlipY, &GraphPane::mnuGraphPopUpFlipY_Click},
        {mnuGraphPopUpTypeBars, &GraphPane::mnuGraphPopUpTypeBars_Click},
        {mnuGraphPopUpTypeLine, &GraphPane::mnuGraphPopUpTypeLine_Click},
        {mnuGraphPopUpTypeArea, &GraphPane::mnuGraphPopUpTypeArea_Click},
        {mnuGraphPopUpTypeStairArea, &GraphPane::mnuGraphPopUpTypeStairArea_Click},
        {mnuGraphPopUpByDev, &GraphPane::mnuGraphPopUpByDev_Click},
        {mnuGraphPopUpSetDefault, &GraphPane::mnuGraphPopUpSetDefault_Click},
        {mnuGraphPopUpCopy, &GraphPane::mnuGraphPopUpCopy_Click},
        {mnuGraphPopUpClose, &GraphPane::mnuGraphPopUpClose_Click},
        {mnuGraphGridPopUpCopy, &GraphPane::mnuGraphGridPopUpCopy_Click}};
    // Structured bindings cannot be captured directly, so the lambda copies entry and command into
    // captures of its own. For example, a mark that is off becomes on when clicked; the lambda
    // turns it off again, and the command then sets it from the slot's stored flags.
    for (const auto& [entry, command] : entries)
        connect(entry, &QAction::triggered, this, [this, entry = entry, command = command] {
            // The menu ticks a checkable entry before it reports the click; the commands read the
            // marks as they were and set them themselves.
            if (entry->isCheckable()) entry->setChecked(!entry->isChecked());
            (this->*command)();
        });
}

// Takes the option as an int and casts it back to LookOption. It skips a slot out of range, then
// toggles the option on that slot. Only after the toggle does it refresh the marks and repaint, so
// both show the new state.
void GraphPane::graphLookCommand(int option) {
    const uint8_t slot = window_.ws_.CurGridSlot;
    if (slot >= GraphShared::SlotCount) return;
    GraphShared::ToggleLook(window_.ws_.slot(slot), static_cast<GraphShared::LookOption>(option));
    ShowGraphChecks();
    repaintChart(window_.ws_.slot(slot));
}

// Each look entry toggles exactly one LookOption through graphLookCommand.
void GraphPane::mnuGraphPopUpColorAlarm_Click() {
    graphLookCommand(static_cast<int>(GraphShared::LookOption::ColorByAlarm));
}
void GraphPane::mnuGraphPopUpDivisionVer_Click() {
    graphLookCommand(static_cast<int>(GraphShared::LookOption::DivisionsVertical));
}
void GraphPane::mnuGraphPopUpDivisionHor_Click() {
    graphLookCommand(static_cast<int>(GraphShared::LookOption::DivisionsHorizontal));
}
void GraphPane::mnuGraphPopUpMean_Click() {
    graphLookCommand(static_cast<int>(GraphShared::LookOption::MeanLine));
}
void GraphPane::mnuGraphPopUpAlarms_Click() {
    graphLookCommand(static_cast<int>(GraphShared::LookOption::AlarmLines));
}
void GraphPane::mnuGraphPopUp3D_Click() {
    graphLookCommand(static_cast<int>(GraphShared::LookOption::View3D));
}
void GraphPane::mnuGraphPopUpNoSplit_Click() {
    graphLookCommand(static_cast<int>(GraphShared::LookOption::NoBatchSplit));
}
void GraphPane::mnuGraphPopUpFlipX_Click() {
    graphLookCommand(static_cast<int>(GraphShared::LookOption::LabelAxisInverted));
}
void GraphPane::mnuGraphPopUpFlipY_Click() {
    graphLookCommand(static_cast<int>(GraphShared::LookOption::ValueAxisInverted));
}

// The type commands change the current slot's graph type and refresh the marks, so only the chosen
// type shows as ticked. They do not call repaintChart.
void GraphPane::mnuGraphPopUpTypeBars_Click() {
    GraphShared::ChooseGraphType(window_.ws_.current(), GraphShared::StyleBit::Bars);
    ShowGraphChecks();
}
void GraphPane::mnuGraphPopUpTypeLine_Click() {
    GraphShared::ChooseGraphType(window_.ws_.current(), GraphShared::StyleBit::Line);
    ShowGraphChecks();
}
void GraphPane::mnuGraphPopUpTypeArea_Click() {
    GraphShared::ChooseGraphType(window_.ws_.current(), GraphShared::StyleBit::Area);
    ShowGraphChecks();
}
void GraphPane::mnuGraphPopUpTypeStairArea_Click() {
    GraphShared::ChooseGraphType(window_.ws_.current(), GraphShared::StyleBit::StairArea);
    ShowGraphChecks();
}

// Applies the instrument-based look to the current graph and then refreshes the marks, since that
// look may change several flags at once.
void GraphPane::mnuGraphPopUpByDev_Click() {
    GraphShared::LookByInstrument(window_.ws_.current());
    ShowGraphChecks();
}

// Stores the current graph's look as the default. It neither refreshes the marks nor repaints.
void GraphPane::mnuGraphPopUpSetDefault_Click() {
    GraphShared::UseLookAsDefault(window_.ws_.current());
}

// The window is told that the graph closed only when CloseGraph reports success. A refused close
// leaves the window as it was.
void GraphPane::mnuGraphPopUpClose_Click() {
    const uint8_t slot = window_.ws_.CurGridSlot;
    if (!GraphShared::CloseGraph(window_.ws_.slot(slot))) return;
    window_.GraphClosed(slot);
}

// The zoom step is 1 to zoom in, -1 to zoom out and 0 for the 100% entry. Each zoom is followed by
// a repaint of the current slot's chart.
void GraphPane::mnuGraphPopUpZoomIn_Click() {
    GraphShared::ZoomGraph(window_.ws_.current(), 1);
    repaintChart(window_.ws_.current());
}
void GraphPane::mnuGraphPopUpZoomOut_Click() {
    GraphShared::ZoomGraph(window_.ws_.current(), -1);
    repaintChart(window_.ws_.current());
}
void GraphPane::mnuGraphPopUpZoom100_Click() {
    GraphShared::ZoomGraph(window_.ws_.current(), 0);
    repaintChart(window_.ws_.current());
}

namespace {
// The side table's selection, as its grid holds it; none for a slot out of range.
struct TableSelection {
    // Holds the grid's Row, RowSel, Col and ColSel in that order, and they are passed on in that
    // same order.
    int32_t row, rowSel, col, colSel;
};
// Returns nullopt before indexing MSHGraphGrid, so the table array is read only for slots below
// SlotCount.
std::optional<TableSelection> tableSelection(const frmGrid& window, uint8_t slot) {
    if (slot >= GraphShared::SlotCount) return std::nullopt;
    const FlexGrid* table = window.MSHGraphGrid[slot];
    return TableSelection{table->Row(), table->RowSel(), table->Col(), table->ColSel()};
}

// Clears the clipboard, then puts on it the text that GraphGridText builds from the slot and the
// selection.
void putOnClipboard(FileSlot& fs, const TableSelection& s) {
    Clipboard::Clear();
    Clipboard::SetText(GraphShared::GraphGridText(fs, s.row, s.rowSel, s.col, s.colSel));
}
} // namespace

// Does nothing for a slot out of range or one without a graph. CopyGraph returns the number of
// points left out of the copy, and the selection is then staged for the slot. A scan graph also
// puts its side table's selected text on the clipboard.
void GraphPane::mnuGraphPopUpCopy_Click() {
    const uint8_t slot = window_.ws_.CurGridSlot;
    if (slot >= GraphShared::SlotCount || !window_.ws_.slot(slot).GraphInfo.Present) return;
    const int32_t leftOut = GraphShared::CopyGraph(window_.ws_.slot(slot));
    GridCellCommands::StageSelection(window_.ws_.slot(slot));
    if (window_.ws_.slot(slot).GraphInfo.IsScan)
        if (const std::optional<TableSelection> s = tableSelection(window_, slot))
            putOnClipboard(window_.ws_.slot(slot), *s);
    // The notice appears only when points were left out: a count of 3 shows it, while 0 does not.
    if (leftOut > 0) {
        General::ShowNotice(General::MessageKind::Notice, LanguageManager::LangText()[Txt::GraphCopy],
                            LanguageManager::LangText()[Txt::GraphReportPointsCut]);
    }
}

// tableSelection does the range check here, so a slot out of range returns before anything is
// copied. The grid copy runs first, and then the selection's text goes on the clipboard.
void GraphPane::mnuGraphGridPopUpCopy_Click() {
    const uint8_t slot = window_.ws_.CurGridSlot;
    const std::optional<TableSelection> s = tableSelection(window_, slot);
    if (!s) return;
    GraphShared::CopyGraphGrid(window_.ws_.slot(slot), s->row, s->rowSel, s->col, s->colSel);
    putOnClipboard(window_.ws_.slot(slot), *s);
}
