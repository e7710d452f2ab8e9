// The objects of the page: one control per slot, made to agree with its record.
#include "core/AlarmLimits.h"
#include "data/Workspace.h"
#include "platform/Basic.h"
#include "platform/ChartView.h"
#include "platform/Colors.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "platform/Label.h"
#include "platform/Shape.h"
#include "reports/InfoBlockLabel.h"
#include "reports/Report.h"
#include "reports/ReportContent.h"
#include "reports/ReportPrint.h"
#include "reports/frmReport.h"

#include <QCheckBox>
#include <QFrame>
#include <QPixmap>
#include <algorithm>

using namespace ReportShared;

namespace {
// An object's place and size on the page: its record's, a line as thick as its thickness.
QRect TwipsOf(int16_t kind, const RptObject& r) {
    const int thickness = r.FontSize * 15;
    if (kind == KindLineX) return QRect(r.Left, r.Top, r.Width, thickness);
    if (kind == KindLineY) return QRect(r.Left, r.Top, thickness, r.Height);
    return QRect(r.Left, r.Top, r.Width, r.Height);
}

QString ToolTipOf(const RptObject& r) {
    return ToolTipNamesGroup(r.Kind) ? ToolTipWithGroup(r) : r.Name;
}

// A text's or an information block's font: name, size in points (fractions kept) and styles.
QFont LabelFont(const RptObject& r, double points) {
    QFont font(r.FontName);
    font.setPointSizeF(points > 0 ? points : 1);
    font.setBold(r.Flags & FlagBold);
    font.setItalic(r.Flags & FlagItalic);
    font.setUnderline(r.Flags & FlagUnderline);
    font.setStrikeOut(r.Flags & FlagStrike);
    return font;
}

int32_t TextColor(const Report& rpt, const RptObject& r) {
    return rpt.RptGroupColor ? GroupColor(r.Group) : r.ForeColor;
}

int Border(const RptObject& r) {
    return (r.Flags & FlagBorder) ? 1 : 0;
}

// Each kind's control takes its record's place, colours, font and tip.
void ShowText(Label* l, const Report& rpt, const RptObject& r) {
    l->SetForeColor(TextColor(rpt, r));
    l->SetOpaque(r.BackColor != -1);
    if (r.BackColor != -1) l->SetBackColor(r.BackColor);
    l->setFont(LabelFont(r, r.FontSize / 2.0 + 1));
    l->setText(r.Caption);
    // An alignment outside left, right and centre draws left-aligned.
    l->SetAlignment(r.Mode >= 1 && r.Mode <= 3 ? r.Mode - 1 : 0);
    l->setToolTip(ToolTipOf(r));
    l->SetBorderStyle(Border(r));
}

void ShowLine(Label* l, const RptObject& r) {
    l->SetOpaque(true);
    l->SetBackColor(r.ForeColor);
    l->SetForeColor(r.ForeColor);
    l->setToolTip(ToolTipOf(r));
    l->SetBorderStyle(Border(r));
}

void ShowBox(Label* l, const RptObject& r) {
    l->SetOpaque(r.BackColor != 0xFFFFFF);
    l->SetBackColor(r.BackColor);
    l->setToolTip(ToolTipOf(r));
    l->SetBorderStyle(Border(r));
}

void ShowGridFrame(FlexGrid* grid, const Report& rpt, const RptObject& r) {
    if (rpt.RptGroupColor && r.Group != 0) {
        grid->SetForeColor(GroupColor(r.Group));
    } else {
        grid->SetForeColor(r.ForeColor);
        grid->SetBackColor(r.BackColor);
    }
    grid->setToolTip(ToolTipOf(r));
    grid->SetScrollBars(0);
    grid->SetBorderStyle(Border(r));
}

void ShowGraph(QFrame* frame, ChartView* view, const Report& rpt, const AlarmLimits& limits,
               const RptObject& r, int16_t page, int16_t index) {
    frame->setFrameShape(Border(r) ? QFrame::Box : QFrame::NoFrame);
    // The chart fills the frame inside its border.
    view->setGeometry(frame->contentsRect());
    const auto alarms = ReportContent::ReadChartAlarms(limits.enabled(AlarmLimits::LowAlarm),
                                                       limits.enabled(AlarmLimits::HighAlarm));
    view->chart() =
        ReportContent::BuildReportChart(rpt, r, page, index, ReportContent::ScreenAxisPoints(r.FontSize),
                                        alarms, rpt.RptGroupColor)
            .chart;
    view->update();
    frame->setToolTip(ToolTipOf(r));
}

void ShowImage(Label* l, const RptObject& r) {
    l->setToolTip(ToolTipOf(r));
    l->setPixmap(QPixmap::fromImage(r.Picture));
    l->setScaledContents(r.Flags & FlagBold);
    l->SetBorderStyle(Border(r));
}

// An information block's colours and font; its text is composed once it shows.
void ShowInfoFrame(InfoBlockLabel* l, const Report& rpt, const RptObject& r) {
    l->SetOpaque(r.BackColor != -1);
    if (r.BackColor != -1) l->SetBackColor(r.BackColor);
    l->SetForeColor(TextColor(rpt, r));
    l->setFont(LabelFont(r, r.FontSize / 2.0));
    l->setToolTip(ToolTipOf(r));
    l->SetBorderStyle(Border(r));
}
} // namespace

void frmReport::placeObject(int16_t kind, int16_t index, const QRect& twips) {
    placed_[static_cast<size_t>(kind + index)] = twips;
    // A block draws its text as it prints, from its frame in twips.
    if (kind == KindInfo) {
        InfoBlockLabel* block = lblInfoRpt[index];
        block->SetBlock(PrintFontOf(rpt_.RptObjs[RptCurPage][kind + index]), twips);
        return;
    }
    ChildWindow::placeTwips(ObjectControl(kind, index), twips.x(), twips.y(), twips.width(), twips.height());
}

QWidget* frmReport::ObjectControl(int16_t kind, int16_t index) const {
    if (!IsKind(kind) || index < 0 || index > LastIndex(kind)) return nullptr;
    switch (kind) {
    case KindText:
        return lblTextRpt[index];
    case KindLineX:
        return lblLineXRpt[index];
    case KindLineY:
        return lblLineYRpt[index];
    case KindBox:
        return lblBoxRpt[index];
    case KindGrid:
        return MSHGridRpt[index];
    case KindGraph:
        return picGraphRpt[index];
    case KindImage:
        return imgRpt[index];
    default:
        return lblInfoRpt[index];
    }
}

void frmReport::RptRefreshPage(bool OnlyClean) {
    for (int16_t kind : Kinds)
        for (int16_t index = 0; index <= LastIndex(kind); ++index) {
            QWidget* control = ObjectControl(kind, index);
            control->setEnabled(false);
            control->hide();
            if (!OnlyClean) UpdateObject(kind, index);
        }
    if (!OnlyClean) stackAsPrinted();
}

void frmReport::stackAsPrinted() {
    for (int16_t kind : StackOrder)
        for (int16_t index = 0; index <= LastIndex(kind); ++index) ObjectControl(kind, index)->raise();
    shpMargin->lower();
}

void frmReport::stackBox(int16_t index) {
    // Under the boxes above it and every other object, over the boxes below it.
    QWidget* box = lblBoxRpt[index];
    if (index > 0) {
        box->stackUnder(lblBoxRpt[index - 1]);
        lblBoxRpt[index - 1]->stackUnder(box);
    } else {
        box->lower();
    }
    shpMargin->lower();
}

void frmReport::RptCreatePage(int16_t SeedPage) {
    for (int16_t kind : Kinds)
        for (int16_t index = 0; index <= LastIndex(kind); ++index) {
            QWidget* control = ObjectControl(kind, index);
            control->setEnabled(false);
            control->hide();
        }
    const auto copied = rpt_.CopyKeptObjects(SeedPage);
    for (int16_t kind : Kinds)
        for (int16_t index = 0; index <= LastIndex(kind); ++index)
            if (copied[kind + index]) UpdateObject(kind, index);
    stackAsPrinted();
}

void frmReport::RptMoveZ(int16_t SelObject, int16_t SelIndex, bool ToFront) {
    QWidget* control = ObjectControl(SelObject, SelIndex);
    if (!control) return;
    if (ToFront) {
        control->raise();
    } else {
        control->lower();
        shpMargin->lower();
    }
}

void frmReport::RptDelObject(int16_t SelObject, int16_t SelIndex) {
    QWidget* control = ObjectControl(SelObject, SelIndex);
    if (!control) return;
    rpt_.RptObjs[RptCurPage][SelObject + SelIndex].Used = false;
    control->setEnabled(false);
    control->hide();
}

void frmReport::emptyGrid(int index) {
    FlexGrid* grid = MSHGridRpt[index];
    grid->Clear();
    grid->SetRows(FlexGrid::FixedRows + 1);
    grid->SetCols(FlexGrid::FixedCols + 1);
}

void frmReport::UpdateGridData(int16_t index) {
    if (index < 0 || index > 3) return;
    RptObject& r = rpt_.RptObjs[RptCurPage][KindGrid + index];
    FlexGrid* grid = MSHGridRpt[index];
    if (const auto cells = ReportContent::ComposeGrid(rpt_, r, RptCurPage, index)) {
        // A range that ends before it starts leaves one empty cell.
        grid->Clear();
        grid->SetRows(std::max(cells->rows, 1));
        grid->SetCols(std::max(cells->cols, 1));
        for (int row = 0; row < cells->rows; ++row)
            for (int col = 0; col < cells->cols; ++col) grid->SetTextMatrix(row, col, cells->at(row, col));
        // The column labels centred in their cells, also up and down as every printed line is in its
        // row: a row is lower than its font's line (on paper too), and a label kept to the top
        // would lose its lower half.
        if (cells->headers)
            for (int col = 1; col < cells->cols; ++col) {
                grid->SetRow(0);
                grid->SetCol(col);
                grid->SetCellAlignment(FlexGrid::AlignCenterCenter);
            }
    }
    QFont font(r.FontName);
    font.setPointSizeF(r.FontSize > 1 ? r.FontSize / 2.0 : 1);
    grid->setFont(font);
    grid->SetFontFixed(font);
    // Sized once its rows and columns are there: a column added by the fill would keep the default
    // width and push the last columns out of the frame.
    const int n = static_cast<int>(r.FontSize / 2);
    for (int row = 0; row < grid->Rows(); ++row) grid->SetRowHeight(row, 24 * n);
    for (int col = 0; col < grid->Cols(); ++col) grid->SetColWidth(col, 96 * n);
    // Without headers the first row and column hold values: they look like the other cells, not
    // like grey header cells.
    if (!(r.Flags & FlagGridHeaders)) {
        const int32_t back = grid->BackColor();
        const int32_t fore = grid->ForeColor();
        const auto plain = [grid, back, fore](int row, int col) {
            grid->SetRow(row);
            grid->SetCol(col);
            grid->SetCellBackColor(back);
            grid->SetCellForeColor(fore);
        };
        for (int col = 0; col < grid->Cols(); ++col) plain(0, col);
        for (int row = 1; row < grid->Rows(); ++row) plain(row, 0);
    }
}

QString frmReport::UpdateInfo(int16_t index) {
    if (index < 0 || index > LastIndex(KindInfo)) return QString();
    return ReportContent::ComposeInfo(rpt_, ws_, rpt_.RptObjs[RptCurPage][KindInfo + index], index,
                                      ReportContent::CurrentInfoInputs(RptCurPage, rpt_.RptPageCount));
}

void frmReport::RetextInfoBlocks() {
    const bool saved = rpt_.RptSaved;
    for (int16_t index = 0; index <= LastIndex(KindInfo); ++index)
        if (rpt_.RptObjs[RptCurPage][KindInfo + index].Used) UpdateObject(KindInfo, index);
    rpt_.RptSaved = saved;
}

void frmReport::UpdateObject(int16_t SelObject, int16_t SelIndex) {
    // Drawing is looking: the commands that change a record mark the report changed themselves.
    if (!IsKind(SelObject)) return;
    RptObject& r = rpt_.RptObjs[RptCurPage][SelObject + SelIndex];
    QWidget* control = ObjectControl(SelObject, SelIndex);
    if (!control) return;
    if (!r.Used) {
        control->setEnabled(false);
        control->hide();
        return;
    }
    placeObject(SelObject, SelIndex, TwipsOf(SelObject, r));
    switch (SelObject) {
    case KindText:
        ShowText(lblTextRpt[SelIndex], rpt_, r);
        break;
    case KindLineX:
        ShowLine(lblLineXRpt[SelIndex], r);
        break;
    case KindLineY:
        ShowLine(lblLineYRpt[SelIndex], r);
        break;
    case KindBox:
        ShowBox(lblBoxRpt[SelIndex], r);
        stackBox(SelIndex);
        break;
    case KindGrid:
        ShowGridFrame(MSHGridRpt[SelIndex], rpt_, r);
        break;
    case KindGraph:
        ShowGraph(picGraphRpt[SelIndex], TChartRpt[SelIndex], rpt_, ws_.alarms(), r, RptCurPage, SelIndex);
        break;
    case KindImage:
        ShowImage(imgRpt[SelIndex], r);
        break;
    default:
        ShowInfoFrame(lblInfoRpt[SelIndex], rpt_, r);
        break;
    }
    control->setEnabled(true);
    control->show();
    if (SelObject == KindGrid) UpdateGridData(SelIndex);
    if (SelObject == KindInfo) {
        r.Caption = UpdateInfo(SelIndex);
        lblInfoRpt[SelIndex]->ShowText(r.Caption);
    }
}
