// The grid-cell pop-up's two graph entries: a new graph of a scan cell or of the grid selection in
// the current slot's graph pane, and further traces added to a range graph.
#include "core/LanguageManager.h"
#include "core/MessageRequest.h"
#include "data/GridShared.h"
#include "data/GridStats.h"
#include "data/frmGrid.h"
#include "graphs/GraphShared.h"
#include "link/DevScript.h"
#include "mainwindow/MDIMain.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "platform/PictureBox.h"
#include "platform/Twips.h"

#include <QAction>

namespace {
// The grid stays hidden and disabled while the graph is built, and comes back whatever happens.
class GridHidden {
public:
    explicit GridHidden(FlexGrid* grid) : grid_(grid) {
        grid_->setEnabled(false);
        grid_->setVisible(false);
    }
    ~GridHidden() {
        grid_->setEnabled(true);
        grid_->setVisible(true);
    }
    GridHidden(const GridHidden&) = delete;
    GridHidden& operator=(const GridHidden&) = delete;

private:
    FlexGrid* grid_;
};

int32_t twips(int px) {
    return static_cast<int32_t>(Twips::fromPx(px));
}
} // namespace

void MDIMain::mnuGridCellPopUpGraph_Click() {
    using namespace GridShared;
    using namespace GraphShared;
    const uint8_t slot = CurGridSlot;
    frmGrid* window = Forms::find<frmGrid>();
    if (slot >= GraphShared::SlotCount || !window) return;
    const auto& text = LanguageManager::LangText;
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
    const GridHidden hidden(grid);
    const int32_t row = grid->Row(), col = grid->Col(), rowSel = grid->RowSel(), colSel = grid->ColSel();
    const bool rotated = IsGridRotated();
    QWidget* box = window->picGridMain;
    PictureBox* pane = window->picGraph[slot];
    GraphInfoRec& g = GraphInfo[slot];
    // A pane shows first over the lower half of the container at full width; later graphs keep it
    // where the user left it.
    if (!g.Present) {
        pane->setEnabled(true);
        pane->setVisible(true);
        pane->setGeometry(0, box->height() / 2, box->width(), box->height() / 2);
    }
    const QString cellText = grid->TextMatrix(CurRow, CurCol);
    const QString scanLabel = DevScript::ValueText(DevScript::DevVar[2][17].Value);
    if (row == rowSel && col == colSel && ShowsScan(cellText, scanLabel)) {
        g.IsScan = true;
        g.Title = ScanTitle(cellText, CurCol, CurRow);
        ShowGraphMenuChecks(slot, GetDefaultGraphStyle());
        mnuGridCellPopUpGraphCont->setEnabled(false);
    } else {
        // One cell that is no scan is a range like a larger selection.
        g.IsScan = false;
        g.SrcSlot = slot;
        g.Row = row;
        g.RowSel = rowSel;
        g.Col = col;
        g.ColSel = colSel;
        g.Title = text[140] + QStringLiteral(": ") + RangeText(row, col, rowSel, colSel);
        ShowGraphMenuChecks(slot, GetDefaultGraphStyle());
        mnuGridCellPopUpGraphCont->setEnabled(true);
    }
    g.ZoomSteps = 0;
    BuildGraphPoints(slot, row, col, rowSel, colSel, rotated, false, SelUnit);
    window->SetGraphTools(slot);
    DrawGraph(slot, rotated, false);
    // The grid pane takes the height the graph pane leaves.
    window->ResizeGrid(slot, static_cast<int16_t>(twips(window->picGrid[slot]->width())),
                       static_cast<int16_t>(twips(box->height()) - twips(pane->height())));
}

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
