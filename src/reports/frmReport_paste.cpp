// Paste data: the system clipboard's text or picture into a text or an image, the data window's
// copied data into a grid, a graph or an information block, or into every one of its group.
#include "core/LanguageManager.h"
#include "core/MessageRequest.h"
#include "core/TextNumbers.h"
#include "data/GridShared.h"
#include "data/Workspace.h"
#include "link/DevScript.h"
#include "platform/Clipboard.h"
#include "platform/FlexGrid.h"
#include "platform/Label.h"
#include "reports/InfoBlockLabel.h"
#include "reports/Report.h"
#include "reports/ReportEdit.h"
#include "reports/ReportFile.h"
#include "reports/frmReport.h"

#include <QPixmap>

using namespace ReportShared;

namespace {
struct CellSource {
    const ShownGrids* grids; // the data window's, null while it is not loaded
    QString scanLabel;
};

// A cell of the data window's grid or graph table; false beyond the grid's size.
bool ReadCell(void* context, uint8_t slot, int row, int col, bool graphTable, float& value) {
    auto* source = static_cast<CellSource*>(context);
    if (!source->grids || slot >= GridShared::SlotCount) return false;
    FlexGrid* g = graphTable ? source->grids->sideTable(slot) : source->grids->cellGrid(slot);
    if (!g || row < 0 || col < 0 || row >= g->Rows() || col >= g->Cols()) return false;
    if (graphTable) {
        value = ReportEdit::CellTextValue(g->TextMatrix(row, col), QString());
        return true;
    }
    // Read where it lies: the grid's current cell and selection are the user's, and stay.
    value = g->CellFontStrikeThroughAt(row, col)
                ? NoValueCell
                : ReportEdit::CellTextValue(g->TextMatrix(row, col), source->scanLabel);
    return true;
}
} // namespace

namespace {
constexpr int TextPasteData = Txt::ReportPasteData;
constexpr int TextGraphTakesGraphData = Txt::GraphTakesGraphData;
} // namespace

void frmReport::RptPaste(bool ToGroup) {
    (void)ToGroup; // the selected object's group decides the scope
    const int16_t kind = RptSelKind, index = RptSelIndex;
    if (!IsKind(kind) || index < 0 || index > LastIndex(kind) || RptCurPage < 1 || RptCurPage > MaxPage)
        return;
    RptObject& s = rpt_.RptObjs[RptCurPage][kind + index];
    if (kind == KindImage) {
        // Nothing on the clipboard leaves the picture as it was.
        const QImage picture = Clipboard::GetPicture();
        if (picture.isNull()) return;
        imgRpt[index]->setPixmap(QPixmap::fromImage(picture));
        s.Picture = picture;
        ReportFile::MarkPastedPicture(s);
        rpt_.RptSaved = false;
        return;
    }
    if (kind == KindText) {
        const QString text = ReportLineBreaks(Clipboard::GetText());
        if (text.isEmpty()) return;
        lblTextRpt[index]->setText(text);
        s.Caption = text;
        rpt_.RptSaved = false;
        return;
    }
    if (kind != KindGrid && kind != KindGraph && kind != KindInfo) return;
    const ReportCopy& copy = ws_.reportCopy;
    if (!copy.CopySource.Used) return;
    // A graph draws only the points of a graph copy, never copied cells: asked to take cells, it
    // and every object of its group stay as they were, and the user is told what it takes.
    if (kind == KindGraph && copy.CopySource.Kind != KindGraph) {
        General::ShowNotice(General::MessageKind::Notice, LanguageManager::LangText()[TextPasteData],
                            LanguageManager::LangText()[TextGraphTakesGraphData]);
        return;
    }
    CellSource source{ws_.shownGrids(), DevScript::ScanLabel()};
    const uint8_t slot = copy.CopySource.SrcTab;
    const bool gridFilled = source.grids && slot < GridShared::SlotCount && ws_.slot(slot).FileInfo.InUse;
    for (const ReportEdit::Target& t : ReportEdit::PasteTargets(rpt_, copy, RptCurPage, kind, index)) {
        ReportEdit::PasteTarget(rpt_, copy, t, ReadCell, &source, gridFilled);
        rpt_.RptSaved = false;
        if (t.page != RptCurPage) continue;
        if (t.kind == KindGrid) {
            UpdateGridData(t.index);
        } else if (t.kind == KindInfo) {
            rpt_.RptObjs[t.page][KindInfo + t.index].Caption = UpdateInfo(t.index);
            lblInfoRpt[t.index]->ShowText(rpt_.RptObjs[t.page][KindInfo + t.index].Caption);
        } else if (t.kind == KindGraph && copy.CopySource.Kind == KindGraph) {
            UpdateObject(KindGraph, t.index);
        }
    }
}
