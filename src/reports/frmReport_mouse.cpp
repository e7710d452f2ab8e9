// The mouse on the page: selecting, moving and resizing objects, their pop-up menus, and the grid
// double click that re-flows a grid into eight columns.
#include "core/LanguageManager.h"
#include "core/MessageRequest.h"
#include "core/Notices.h"
#include "core/TextNumbers.h"
#include "core/WindowStates.h"
#include "data/Workspace.h"
#include "link/DevScript.h"
#include "platform/ChartView.h"
#include "platform/FlexGrid.h"
#include "platform/Forms.h"
#include "platform/Label.h"
#include "platform/Platform.h"
#include "platform/PopupMenu.h"
#include "platform/Twips.h"
#include "reports/Report.h"
#include "reports/ReportEdit.h"
#include "reports/frmReport.h"

#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

using namespace ReportShared;

namespace {
int ButtonsOf(Qt::MouseButtons buttons) {
    int b = 0;
    if (buttons & Qt::LeftButton) b |= 1;
    if (buttons & Qt::RightButton) b |= 2;
    if (buttons & Qt::MiddleButton) b |= 4;
    return b;
}

int ShiftOf(Qt::KeyboardModifiers m) {
    int s = 0;
    if (m & Qt::ShiftModifier) s |= 1;
    if (m & Qt::ControlModifier) s |= 2;
    if (m & Qt::AltModifier) s |= 4;
    return s;
}

RptObject* Record(frmReport& w, int16_t kind, int16_t index) {
    const int16_t page = w.RptCurPage;
    if (!IsKind(kind) || index < 0 || index > LastIndex(kind) || page < 1 || page > MaxPage) return nullptr;
    return &w.rpt_.RptObjs[page][kind + index];
}

QString ScanLabel() {
    return DevScript::ScanLabel();
}
} // namespace

void frmReport::installObjectMouse() {
    auto watch = [this](QWidget* w, int16_t kind, int16_t index) {
        objectOf_.insert(w, {kind, index});
        w->setMouseTracking(true);
        w->installEventFilter(this);
        for (QWidget* inner : w->findChildren<QWidget*>()) {
            objectOf_.insert(inner, {kind, index});
            inner->setMouseTracking(true);
            inner->installEventFilter(this);
        }
    };
    for (int16_t kind : Kinds)
        for (int16_t index = 0; index <= LastIndex(kind); ++index)
            watch(ObjectControl(kind, index), kind, index);
    picPage->installEventFilter(this);
}

bool frmReport::objectMouseEvent(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (watched == picPage) {
        if (type == QEvent::MouseButtonPress) {
            const QPointF p = mouse->position();
            picPage_MouseDown(ButtonsOf(mouse->button()), ShiftOf(mouse->modifiers()),
                              static_cast<float>(Twips::fromPx(p.x())),
                              static_cast<float>(Twips::fromPx(p.y())));
        }
        return false;
    }
    const auto found = objectOf_.constFind(watched);
    if (found == objectOf_.cend()) return false;
    const ObjectRef ref = *found;
    QWidget* control = ObjectControl(ref.kind, ref.index);
    // Positions from the object's own corner, wherever inside it the event arrived.
    const QPointF p = static_cast<QWidget*>(watched)->mapTo(control, mouse->position().toPoint());
    const auto x = static_cast<float>(Twips::fromPx(p.x()));
    const auto y = static_cast<float>(Twips::fromPx(p.y()));
    const int shift = ShiftOf(mouse->modifiers());
    switch (type) {
    case QEvent::MouseButtonPress:
        Object_MouseDown(ref.kind, ref.index, ButtonsOf(mouse->button()), shift, x, y);
        break;
    case QEvent::MouseMove:
        Object_MouseMove(ref.kind, ref.index, ButtonsOf(mouse->buttons()), shift, x, y);
        break;
    case QEvent::MouseButtonRelease:
        Object_MouseUp(ref.kind, ref.index, ButtonsOf(mouse->button()), shift, x, y);
        break;
    default:
        if (ref.kind == KindGrid && mouse->button() == Qt::LeftButton) MSHGridRpt_DblClick(ref.index);
        break;
    }
    return true;
}

void frmReport::Object_MouseDown(int16_t kind, int16_t Index, int Button, int Shift, float X, float Y) {
    (void)Shift;
    // The property page always names the object its edits change: a press with any button that
    // selects another object shows that object there.
    if (RptSelKind != kind || RptSelIndex != Index) SelectObject(kind, Index);
    RptClickObject(Button, X, Y);
}

void frmReport::SelectObject(int16_t kind, int16_t index) {
    RptSelKind = kind;
    RptSelIndex = index;
    emit ws_.notices().reportSelectionChanged();
}

void frmReport::RptClickObject(int Button, float X, float Y) {
    RptObject* r = Record(*this, RptSelKind, RptSelIndex);
    if (!r) return;
    if (Button == 1) {
        r->GrabX = ReportEdit::To16(X);
        r->GrabY = ReportEdit::To16(Y);
        if (ToolsWinState() != WinState::NotLoaded)
            emit ws_.notices().reportObjectPicked(RptSelKind, RptSelIndex);
    } else if (Button == 2) {
        mnuReportPopUpInNext->setChecked((r->Flags & FlagKeep) != 0);
        int caption = 387;
        bool enabled = true;
        if (RptSelKind == KindText)
            caption = 391;
        else if (RptSelKind == KindImage)
            caption = 392;
        else if (RptSelKind == KindLineX || RptSelKind == KindLineY || RptSelKind == KindBox)
            enabled = false;
        mnuReportPopUpPasteData->setText(LanguageManager::LangText()[caption]);
        mnuReportPopUpPasteData->setEnabled(enabled);
        PopupMenu::Show(mnuReportPopUp);
    }
}

void frmReport::Object_MouseMove(int16_t kind, int16_t Index, int Button, int Shift, float X, float Y) {
    (void)Shift;
    RptObject* r = Record(*this, kind, Index);
    QWidget* control = ObjectControl(kind, Index);
    if (!r || !control) return;
    // The control's place and size in twips as it was given them: the screen's pixels only round them.
    const QRect shown = placed_[static_cast<size_t>(kind + Index)];
    if (Button == 0) {
        const ReportEdit::Hover hover = ReportEdit::HoverZone(kind, shown.width(), shown.height(), X, Y);
        control->setCursor(hover.cursor);
        r->DragMode = hover.dragMode;
        r->GrabX = ReportEdit::To16(X);
        r->GrabY = ReportEdit::To16(Y);
        return;
    }
    if (Button != 1) return;
    const ReportEdit::DragBox box =
        ReportEdit::Dragged(kind, *r, shown.x(), shown.y(), X, Y, rpt_.RptPageGrid);
    uint8_t mode = r->DragMode;
    // A line's length is its only size: the other direction moves a vertical line and leaves a
    // horizontal one alone.
    if (kind == KindLineX && mode == ReportEdit::DragCorner) mode = ReportEdit::DragWidth;
    if (kind == KindLineY && mode == ReportEdit::DragCorner) mode = ReportEdit::DragHeight;
    if (kind == KindLineX && mode == ReportEdit::DragHeight) return;
    if (kind == KindLineY && mode == ReportEdit::DragWidth) mode = ReportEdit::DragMove;
    // A resize changes the size alone and a move the place alone.
    QRect next = shown;
    bool moved = false;
    switch (mode) {
    case ReportEdit::DragCorner:
        next.setSize(QSize(ReportEdit::To16(box.width), ReportEdit::To16(box.height)));
        break;
    case ReportEdit::DragWidth:
        next.setWidth(ReportEdit::To16(box.width));
        break;
    case ReportEdit::DragHeight:
        next.setHeight(ReportEdit::To16(box.height));
        break;
    default:
        next.moveTo(ReportEdit::To16(box.left), ReportEdit::To16(box.top));
        moved = true;
        break;
    }
    placeObject(kind, Index, next);
    if (kind == KindGraph) TChartRpt[Index]->setGeometry(0, 0, control->width(), control->height());
    if (next != shown) rpt_.RptSaved = false;
    if (!moved) return;
    control->setCursor(Qt::ArrowCursor);
    // The record takes the place given before pending events run.
    r->Left = static_cast<int16_t>(next.x());
    r->Top = static_cast<int16_t>(next.y());
    DoEvents();
}

void frmReport::Object_MouseUp(int16_t kind, int16_t Index, int Button, int Shift, float X, float Y) {
    (void)Button;
    (void)Shift;
    (void)X;
    (void)Y;
    RptObject* r = Record(*this, kind, Index);
    if (!r || !ObjectControl(kind, Index)) return;
    // The size the control was given, in twips (a move leaves it as it was).
    const QRect shown = placed_[static_cast<size_t>(kind + Index)];
    r->Width = static_cast<int16_t>(shown.width());
    r->Height = static_cast<int16_t>(shown.height());
}

void frmReport::picPage_MouseDown(int Button, int Shift, float X, float Y) {
    (void)Shift;
    (void)X;
    (void)Y;
    if (Button != 2) return;
    PopupMenu::Show(mnuReportPopUpOnPage);
}

void frmReport::MSHGridRpt_DblClick(int16_t Index) {
    RptObject* r = Record(*this, KindGrid, Index);
    if (!r) return;
    const FlexGrid* grid = MSHGridRpt[Index];
    // The data begin in row and column 1 behind the labels of a grid with headers, else in row and
    // column 0: every reading is collected either way.
    const int first = (r->Flags & FlagGridHeaders) ? 1 : 0;
    QStringList texts;
    for (int c = first; c < grid->Cols(); ++c)
        for (int row = first; row < grid->Rows(); ++row) {
            const QString t = grid->TextMatrix(row, c);
            if (!t.isEmpty()) texts << t;
        }
    const ReportEdit::Reflow flow = ReportEdit::ReflowTexts(texts, ScanLabel());
    // Readings that would not fit are dropped only when the user agrees; the question waits, and
    // the editor or its grid may be gone when it is answered.
    if (flow.dropped > 0) {
        const QPointer<frmReport> self(this);
        const auto& t = LanguageManager::LangText();
        const bool agreed =
            General::AskOkCancel(t[Txt::PleaseConfirm], t[Txt::ReportReflowQuestion].arg(flow.dropped),
                                 true); // agreeing drops readings
        if (!agreed || !self || Record(*this, KindGrid, Index) != r || !r->Used || r->Kind != KindGrid)
            return;
    }
    rpt_.RptSaved = false;
    r->RowFrom = 1;
    r->RowTo = flow.rowTo;
    r->ColFrom = 1;
    r->ColTo = ReportEdit::ReflowColumns;
    auto& cells = rpt_.RptGridData[RptCurPage][Index];
    for (int c = 0; c < ReportEdit::ReflowColumns; ++c)
        for (int row = 0; row < flow.rowTo; ++row)
            cells[row + 1][c + 1] = flow.values[static_cast<size_t>(c) * flow.rowTo + row];
    UpdateGridData(Index);
}
