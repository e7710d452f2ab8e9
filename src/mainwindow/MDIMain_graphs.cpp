// The graphs of the main window's menus: the grid-cell pop-up's two graph entries (a new graph of a
// scan cell or of the grid selection in the current slot's graph pane, further traces added to a
// range graph), and the graph pop-up's and the side table's commands on the shown graph.
#include "core/LanguageManager.h"
#include "core/MessageRequest.h"
#include "data/GridShared.h"
#include "data/GridStats.h"
#include "data/frmGrid.h"
#include "graphs/GraphShared.h"
#include "link/DevScript.h"
#include "mainwindow/GridCellCommands.h"
#include "mainwindow/MDIMain.h"
#include "platform/ChartView.h"
#include "platform/Clipboard.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "platform/PictureBox.h"
#include "platform/Twips.h"

#include <QAction>
#include <optional>

namespace {
// The grid stays hidden and disabled while the graph is built, and comes back whatever happens.
class GridHidden {
public:
    // Disabling before hiding keeps the grid from taking clicks or keyboard input while the graph
    // is built; the destructor undoes both steps in the same order when the object leaves scope.
    explicit GridHidden(FlexGrid* grid) : grid_(grid) {
        grid_->setEnabled(false);
        grid_->setVisible(false);
    }
    ~GridHidden() {
        grid_->setEnabled(true);
        grid_->setVisible(true);
    }
    // Copying is removed so that exactly one object restores the grid. A copy would show and
    // enable it again at its own end, while the original still expects it hidden.
    GridHidden(const GridHidden&) = delete;
    GridHidden& operator=(const GridHidden&) = delete;

private:
    FlexGrid* grid_;
};

// Pane sizes come from the widgets in pixels, but ResizeGrid takes twips. The converted value is
// narrowed to int32_t.
int32_t twips(int px) {
    return static_cast<int32_t>(Twips::fromPx(px));
}
} // namespace

// Builds a new graph in the current slot's pane from the grid's selection. It needs the data
// window and a slot below GraphShared::SlotCount. Either it is a scan graph of one cell, or a
// range graph that mnuGridCellPopUpGraphCont_Click can add traces to later. The grid stays hidden
// until the final resize has run.
void MDIMain::mnuGridCellPopUpGraph_Click() {
    using namespace GridShared;
    using namespace GraphShared;
    const uint8_t slot = CurGridSlot;
    frmGrid* window = Forms::find<frmGrid>();
    if (slot >= GraphShared::SlotCount || !window) return;
    const auto& text = LanguageManager::LangText;
    // The method returns after the warning whichever button closes it. No graph is drawn while the
    // selection mixes units.
    if (MixedUnits) {
        General::MessageRequest question;
        question.kind = General::MessageKind::Warning | General::MessageKind::ExtraButton;
        question.title = text[508];
        question.text = text[504];
        question.extraCaption = text[53];
        question.closeCaption = text[52];
        question.wait = true;
        General::ShowMessage(question);
        return;
    }
    FlexGrid* grid = window->MSHGridMain[slot];
    // This lives until the method returns, so the grid reappears only after ResizeGrid has given
    // it its new height.
    const GridHidden hidden(grid);
    // Row and Col hold the grid's current cell; RowSel and ColSel hold the opposite corner of the
    // selection.
    const int32_t row = grid->Row(), col = grid->Col(), rowSel = grid->RowSel(), colSel = grid->ColSel();
    const bool rotated = IsGridRotated();
    QWidget* box = window->picGridMain;
    PictureBox* pane = window->picGraph[slot];
    GraphInfoRec& g = GraphInfo[slot];
    // A pane shows first over the lower half of the container; later graphs keep it where the user
    // left it.
    if (!g.Present) window->PlaceFirstGraph(slot);
    const QString cellText = grid->TextMatrix(CurRow, CurCol);
    const QString scanLabel = DevScript::ValueText(DevScript::DevVar[2][17].Value);
    // A scan graph needs a single-cell selection whose text ShowsScan accepts together with the
    // instrument's scan label. Anything else falls through to the range branch.
    if (row == rowSel && col == colSel && ShowsScan(cellText, scanLabel)) {
        g.IsScan = true;
        g.Title = ScanTitle(cellText, CurCol, CurRow);
        ShowGraphMenuChecks(slot, GetDefaultGraphStyle());
        // A scan graph takes no further traces. mnuGridCellPopUpGraphCont_Click also returns early
        // when IsScan is set.
        mnuGridCellPopUpGraphCont->setEnabled(false);
    } else {
        // One cell that is no scan is a range like a larger selection.
        g.IsScan = false;
        // The source slot and both corners of the range are kept in the slot's graph record
        // alongside its title.
        g.SrcSlot = slot;
        g.Row = row;
        g.RowSel = rowSel;
        g.Col = col;
        g.ColSel = colSel;
        g.Title = text[140] + QStringLiteral(": ") + RangeText(row, col, rowSel, colSel);
        ShowGraphMenuChecks(slot, GetDefaultGraphStyle());
        mnuGridCellPopUpGraphCont->setEnabled(true);
    }
    // A new graph starts unzoomed, whatever zoom the previous graph in this pane had.
    g.ZoomSteps = 0;
    // The false argument builds fresh points, whereas the add-trace command passes true. SelUnit
    // is the unit the points are built in.
    BuildGraphPoints(slot, row, col, rowSel, colSel, rotated, false, SelUnit);
    window->SetGraphTools(slot);
    DrawGraph(slot, rotated, false);
    // The grid pane takes the height the graph pane leaves.
    window->ResizeGrid(slot, static_cast<int16_t>(twips(window->picGrid[slot]->width())),
                       static_cast<int16_t>(twips(box->height()) - twips(pane->height())));
}

// Adds the grid's current selection as a further trace to a range graph in the current slot. Each
// added range lengthens the title by " + " and that range's text, and the chart is redrawn.
void MDIMain::mnuGridCellPopUpGraphCont_Click() {
    using namespace GridShared;
    using namespace GraphShared;
    const uint8_t slot = CurGridSlot;
    frmGrid* window = Forms::find<frmGrid>();
    if (slot >= GraphShared::SlotCount || !window || GraphInfo[slot].IsScan) return;
    const FlexGrid* grid = window->MSHGridMain[slot];
    const int32_t row = grid->Row(), col = grid->Col(), rowSel = grid->RowSel(), colSel = grid->ColSel();
    BuildGraphPoints(slot, row, col, rowSel, colSel, IsGridRotated(), true, SelUnit);
    GraphInfo[slot].Title += QStringLiteral(" + ") + RangeText(row, col, rowSel, colSel);
    DrawGraph(slot, IsGridRotated(), false);
}

// ---- The graph pop-up's and the side table's commands ----

namespace {
// The data window's chart of a slot shows the chart the graphs hold: a change of it needs a repaint.
void repaintChart(uint8_t slot) {
    // Without the data window there is no chart to repaint, and a slot out of range is ignored.
    frmGrid* window = Forms::find<frmGrid>();
    if (window && slot < GraphShared::SlotCount) window->TChartMain[slot]->update();
}

// Every graph pop-up and side-table command acts on the data window's current slot. Each caller
// does its own range check or passes the value on as it is.
uint8_t shownSlot() {
    return GridShared::CurGridSlot;
}
} // namespace

void MDIMain::connectGraphCommands() {
    const std::pair<QAction*, void (MDIMain::*)()> entries[] = {
        {mnuGraphPopUpZoomIn, &MDIMain::mnuGraphPopUpZoomIn_Click},
        {mnuGraphPopUpZoomOut, &MDIMain::mnuGraphPopUpZoomOut_Click},
        {mnuGraphPopUpZoom100, &MDIMain::mnuGraphPopUpZoom100_Click},
        {mnuGraphPopUpColorAlarm, &MDIMain::mnuGraphPopUpColorAlarm_Click},
        {mnuGraphPopUpDivisionVer, &MDIMain::mnuGraphPopUpDivisionVer_Click},
        {mnuGraphPopUpDivisionHor, &MDIMain::mnuGraphPopUpDivisionHor_Click},
        {mnuGraphPopUpMean, &MDIMain::mnuGraphPopUpMean_Click},
        {mnuGraphPopUpAlarms, &MDIMain::mnuGraphPopUpAlarms_Click},
        {mnuGraphPopUp3D, &MDIMain::mnuGraphPopUp3D_Click},
        {mnuGraphPopUpNoSplit, &MDIMain::mnuGraphPopUpNoSplit_Click},
        {mnuGraphPopUpFlipX, &MDIMain::mnuGraphPopUpFlipX_Click},
        {mnuGraphPopUpFlipY, &MDIMain::mnuGraphPopUpFlipY_Click},
        {mnuGraphPopUpTypeBars, &MDIMain::mnuGraphPopUpTypeBars_Click},
        {mnuGraphPopUpTypeLine, &MDIMain::mnuGraphPopUpTypeLine_Click},
        {mnuGraphPopUpTypeArea, &MDIMain::mnuGraphPopUpTypeArea_Click},
        {mnuGraphPopUpTypeStairArea, &MDIMain::mnuGraphPopUpTypeStairArea_Click},
        {mnuGraphPopUpByDev, &MDIMain::mnuGraphPopUpByDev_Click},
        {mnuGraphPopUpSetDefault, &MDIMain::mnuGraphPopUpSetDefault_Click},
        {mnuGraphPopUpCopy, &MDIMain::mnuGraphPopUpCopy_Click},
        {mnuGraphPopUpClose, &MDIMain::mnuGraphPopUpClose_Click},
        {mnuGraphGridPopUpCopy, &MDIMain::mnuGraphGridPopUpCopy_Click}};
    // The init-captures copy the action pointer and the member-function pointer into each lambda,
    // because the entries array ends when this method returns.
    for (const auto& [entry, command] : entries)
        connect(entry, &QAction::triggered, this, [this, entry = entry, command = command] {
            // The menu ticks a checkable entry before it reports the click; the commands read the
            // marks as they were and set them themselves.
            if (entry->isCheckable()) entry->setChecked(!entry->isChecked());
            (this->*command)();
        });
}

// The int is cast back to LookOption and toggled for the current slot. The menu marks are then
// refreshed and the chart repainted. An out-of-range slot does nothing.
void MDIMain::graphLookCommand(int option) {
    const uint8_t slot = shownSlot();
    if (slot >= GraphShared::SlotCount) return;
    GraphShared::ToggleLook(slot, static_cast<GraphShared::LookOption>(option));
    showGraphChecks();
    repaintChart(slot);
}

void MDIMain::mnuGraphPopUpColorAlarm_Click() {
    graphLookCommand(static_cast<int>(GraphShared::LookOption::ColorByAlarm));
}
void MDIMain::mnuGraphPopUpDivisionVer_Click() {
    graphLookCommand(static_cast<int>(GraphShared::LookOption::DivisionsVertical));
}
void MDIMain::mnuGraphPopUpDivisionHor_Click() {
    graphLookCommand(static_cast<int>(GraphShared::LookOption::DivisionsHorizontal));
}
void MDIMain::mnuGraphPopUpMean_Click() {
    graphLookCommand(static_cast<int>(GraphShared::LookOption::MeanLine));
}
void MDIMain::mnuGraphPopUpAlarms_Click() {
    graphLookCommand(static_cast<int>(GraphShared::LookOption::AlarmLines));
}
void MDIMain::mnuGraphPopUp3D_Click() {
    graphLookCommand(static_cast<int>(GraphShared::LookOption::View3D));
}
void MDIMain::mnuGraphPopUpNoSplit_Click() {
    graphLookCommand(static_cast<int>(GraphShared::LookOption::NoBatchSplit));
}
void MDIMain::mnuGraphPopUpFlipX_Click() {
    graphLookCommand(static_cast<int>(GraphShared::LookOption::LabelAxisInverted));
}
void MDIMain::mnuGraphPopUpFlipY_Click() {
    graphLookCommand(static_cast<int>(GraphShared::LookOption::ValueAxisInverted));
}

// Choosing a graph type refreshes only the menu marks; no chart repaint is requested here.
void MDIMain::mnuGraphPopUpTypeBars_Click() {
    GraphShared::ChooseGraphType(shownSlot(), GraphShared::StyleBit::Bars);
    showGraphChecks();
}
void MDIMain::mnuGraphPopUpTypeLine_Click() {
    GraphShared::ChooseGraphType(shownSlot(), GraphShared::StyleBit::Line);
    showGraphChecks();
}
void MDIMain::mnuGraphPopUpTypeArea_Click() {
    GraphShared::ChooseGraphType(shownSlot(), GraphShared::StyleBit::Area);
    showGraphChecks();
}
void MDIMain::mnuGraphPopUpTypeStairArea_Click() {
    GraphShared::ChooseGraphType(shownSlot(), GraphShared::StyleBit::StairArea);
    showGraphChecks();
}

void MDIMain::mnuGraphPopUpByDev_Click() {
    GraphShared::LookByInstrument(shownSlot());
    showGraphChecks();
}

// Only stores the current look as the default. No marks or chart change.
void MDIMain::mnuGraphPopUpSetDefault_Click() {
    GraphShared::UseLookAsDefault(shownSlot());
}

// The pane is hidden and disabled only when CloseGraph reports that a graph was closed.
void MDIMain::mnuGraphPopUpClose_Click() {
    const uint8_t slot = shownSlot();
    if (!GraphShared::CloseGraph(slot)) return;
    if (frmGrid* window = Forms::find<frmGrid>()) {
        window->picGraph[slot]->setEnabled(false);
        window->picGraph[slot]->setVisible(false);
    }
}

// ZoomGraph takes +1 to zoom in, -1 to zoom out and 0 for the hundred-percent entry. The chart is
// repainted after each step.
void MDIMain::mnuGraphPopUpZoomIn_Click() {
    GraphShared::ZoomGraph(shownSlot(), 1);
    repaintChart(shownSlot());
}
void MDIMain::mnuGraphPopUpZoomOut_Click() {
    GraphShared::ZoomGraph(shownSlot(), -1);
    repaintChart(shownSlot());
}
void MDIMain::mnuGraphPopUpZoom100_Click() {
    GraphShared::ZoomGraph(shownSlot(), 0);
    repaintChart(shownSlot());
}

namespace {
// The side table's selection, as its grid holds it; none without the data window.
struct TableSelection {
    // The fields are in the order GraphGridText takes them (rows first, then columns), not in the
    // grid's row, col, rowSel, colSel order.
    int32_t row, rowSel, col, colSel;
};
// Returns no value when the data window is not loaded or the slot is out of range, so callers skip
// their clipboard work.
std::optional<TableSelection> tableSelection(uint8_t slot) {
    const frmGrid* window = Forms::find<frmGrid>();
    if (!window || slot >= GraphShared::SlotCount) return std::nullopt;
    const FlexGrid* table = window->MSHGraphGrid[slot];
    return TableSelection{table->Row(), table->RowSel(), table->Col(), table->ColSel()};
}

// The clipboard is cleared first, so it holds only the text of the selected block of the slot's
// side table.
void putOnClipboard(uint8_t slot, const TableSelection& s) {
    Clipboard::Clear();
    Clipboard::SetText(GraphShared::GraphGridText(slot, s.row, s.rowSel, s.col, s.colSel));
}
} // namespace

// The copy needs a graph in the current slot. CopyGraph returns how many items it left out. A
// notice follows only when that count is above zero; for example, 0 shows nothing and 3 shows the
// notice.
void MDIMain::mnuGraphPopUpCopy_Click() {
    const uint8_t slot = shownSlot();
    if (slot >= GraphShared::SlotCount || !GraphShared::GraphInfo[slot].Present) return;
    const int32_t leftOut = GraphShared::CopyGraph(slot);
    GridCellCommands::StageSelection(slot);
    // For scan graphs, the side table's selected block also goes to the clipboard, replacing
    // whatever the copy left there.
    if (GraphShared::GraphInfo[slot].IsScan)
        if (const std::optional<TableSelection> s = tableSelection(slot)) putOnClipboard(slot, *s);
    if (leftOut > 0) {
        General::ShowNotice(General::MessageKind::Notice, LanguageManager::LangText[134],
                            LanguageManager::LangText[144]);
    }
}

// Without the data window, nothing is copied. Otherwise CopyGraphGrid receives the side table's
// selection, and its text is put on the clipboard as well.
void MDIMain::mnuGraphGridPopUpCopy_Click() {
    const uint8_t slot = shownSlot();
    const std::optional<TableSelection> s = tableSelection(slot);
    if (!s) return;
    GraphShared::CopyGraphGrid(slot, s->row, s->rowSel, s->col, s->colSel);
    putOnClipboard(slot, *s);
}
