// The data window's five tool icons: a new trace, to a new report, copy, comments and picture.
#include "core/LanguageManager.h"
#include "core/MessageRequest.h"
#include "core/Notices.h"
#include "core/TextNumbers.h"
#include "core/WindowStates.h"
#include "data/GridCellCommands.h"
#include "data/GridShared.h"
#include "datawindow/frmGrid.h"
#include "datawindow/frmGrid_graphpane.h"
#include "graphs/GraphShared.h"
#include "platform/FlexGrid.h"

#include <QLineEdit>

void frmGrid::imgTools_Click(int16_t Index) {
    using namespace GridShared;
    const uint8_t slot = ws_.CurGridSlot;
    if (slot >= GridShared::SlotCount) return;
    const bool hasFile = ws_.slot(slot).FileInfo.InUse;
    const FlexGrid* grid = MSHGridMain[slot];
    const bool multi = GridCellCommands::MultiCell(grid->Row(), grid->Col(), grid->RowSel(), grid->ColSel());
    switch (Index) {
    case 0:
        if (hasFile && multi) {
            mnuGridCellPopUpGraph_Click();
        } else if (hasFile) {
            // The icon draws the selected cells: one cell is no selection to draw, and the user is
            // told so rather than left clicking an icon that does nothing.
            const auto& t = LanguageManager::LangText();
            General::ShowNotice(General::MessageKind::Refused, t[Txt::GridGraphSelection],
                                t[Txt::GraphNeedsSelectedCells]);
        }
        break;
    case 1: {
        // Only into a new report: an open report editor is left alone, and the user is told how
        // the selection reaches it.
        if (RptWinState() != WinState::NotLoaded) {
            const auto& t = LanguageManager::LangText();
            General::ShowNotice(General::MessageKind::Refused, t[Txt::GridSendReport],
                                t[Txt::ReportEditorOpenAlready]);
            break;
        }
        const bool graph = ws_.slot(slot).GraphInfo.Present;
        if (hasFile) {
            if (graph)
                graphPane->mnuGraphPopUpCopy_Click();
            else if (multi)
                mnuGridCellPopUpCopy_Click();
        }
        emit ws_.notices().reportFromDataAsked(graph, multi);
        break;
    }
    case 2:
        if (hasFile) mnuGridCellPopUpCopy_Click();
        break;
    case 3:
        openCommentStrip();
        break;
    case 4:
        if (hasFile) mnuGridCellPopUpAddImage_Click();
        break;
    default:
        break;
    }
}
