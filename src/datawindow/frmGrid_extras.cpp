// The cell-extras strip below the grid: its layout by the slot's mode, its six keys, the status
// panels that switch it, the comment commands and the settings history of the current cell.
#include "core/LanguageManager.h"
#include "core/MessageRequest.h"
#include "core/TextNumbers.h"
#include "data/CellExtras.h"
#include "data/GridShared.h"
#include "data/PaneLayout.h"
#include "datawindow/frmGrid.h"
#include "datawindow/frmGridImage.h"
#include "platform/FlexGrid.h"
#include "platform/PictureBox.h"
#include "platform/Twips.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTextCursor>
#include <utility>

namespace {
const QString CrLf = QStringLiteral("\r\n");

// The keys' pictures: light drawings on a dark square. 0 comment, 1 store, 2 delete the comment,
// 3 history, 4 strike out, 5 close.
QPixmap keyImage(int k) {
    const int side = Twips::toPx(PaneLayout::ExtrasKeySide);
    QPixmap pixmap(side, side);
    pixmap.fill(QColor(0x33, 0x3A, 0x40));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xFD, 0xC6, 0x89), 1.5));
    const double a = side * 0.22, b = side * 0.78, m = side / 2.0;
    const QRectF bubble(a, a, b - a, (b - a) * 0.7);
    switch (k) {
    case 0:
        p.drawRoundedRect(bubble, 3, 3);
        p.drawLine(QPointF(a + 3, bubble.bottom()), QPointF(a + 2, b));
        break;
    case 1:
        p.drawLine(QPointF(m, a), QPointF(m, b - 4));
        p.drawLine(QPointF(m - 4, b - 8), QPointF(m, b - 4));
        p.drawLine(QPointF(m + 4, b - 8), QPointF(m, b - 4));
        p.drawLine(QPointF(a, b), QPointF(b, b));
        break;
    case 2:
        p.drawRoundedRect(bubble, 3, 3);
        p.drawLine(QPointF(m - 3, bubble.top() + 3), QPointF(m + 3, bubble.bottom() - 3));
        p.drawLine(QPointF(m + 3, bubble.top() + 3), QPointF(m - 3, bubble.bottom() - 3));
        break;
    case 3:
        p.drawEllipse(QPointF(m, m), m - a, m - a);
        p.drawLine(QPointF(m, m), QPointF(m, a + 3));
        p.drawLine(QPointF(m, m), QPointF(b - 4, m));
        break;
    case 4:
        p.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, QStringLiteral("S"));
        p.drawLine(QPointF(a, m), QPointF(b, m));
        break;
    default:
        p.drawLine(QPointF(a, a), QPointF(b, b));
        p.drawLine(QPointF(b, a), QPointF(a, b));
        break;
    }
    return pixmap;
}

void setPressed(QLabel* key, bool pressed) {
    key->setFrameStyle(pressed ? QFrame::Panel | QFrame::Raised : QFrame::NoFrame);
    key->setLineWidth(pressed ? 2 : 0);
}

void refuseComment(int text) {
    const auto& t = LanguageManager::LangText();
    General::ShowNotice(General::MessageKind::Refused, t[Txt::GridComments], t[text]);
}
} // namespace

void frmGrid::buildExtras() {
    txtExtraInfo = new QPlainTextEdit(picGridMain);
    txtExtraInfo->setReadOnly(true);
    txtExtraInfo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtExtraInfo->hide();
    connect(txtExtraInfo, &QPlainTextEdit::textChanged, this, &frmGrid::stripEdited);
    for (int k = 0; k < 6; ++k) {
        imgGridKeys[k] = new QLabel(picGridMain);
        imgGridKeys[k]->setPixmap(keyImage(k));
        imgGridKeys[k]->setAlignment(Qt::AlignCenter);
        imgGridKeys[k]->installEventFilter(this);
        imgGridKeys[k]->hide();
    }
    for (QLabel* panel : lblPanel) panel->installEventFilter(this);
}

bool frmGrid::extrasEvent(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    for (int k = 0; k < 6; ++k) {
        if (watched != imgGridKeys[k]) continue;
        if (type == QEvent::MouseButtonPress) {
            imgGridKeys_MouseDown(k);
        } else {
            imgGridKeys_MouseUp(k);
            if (imgGridKeys[k]->rect().contains(mouse->position().toPoint())) imgGridKeys_Click(k);
        }
        return true;
    }
    for (int k = 0; k < 5; ++k) {
        if (watched != lblPanel[k]) continue;
        if (type == QEvent::MouseButtonRelease && lblPanel[k]->rect().contains(mouse->position().toPoint()))
            lblPanel_Click(k);
        return true;
    }
    return false;
}

QString frmGrid::ExtraInfoText() const {
    QString text = txtExtraInfo->toPlainText();
    text.replace(QLatin1Char('\n'), CrLf);
    return text;
}

void frmGrid::SetExtraInfoText(const QString& text) {
    QString shown = text;
    shown.replace(CrLf, QStringLiteral("\n"));
    // The same text laid out again keeps the cursor where the user types.
    if (txtExtraInfo->toPlainText() == shown) return;
    const QScopedValueRollback<bool> filling(fillingStrip_, true);
    txtExtraInfo->setPlainText(shown);
}

void frmGrid::stripEdited() {
    using namespace GridShared;
    const uint8_t slot = ws_.CurGridSlot;
    if (fillingStrip_ || txtExtraInfo->isReadOnly() || slot >= GridShared::SlotCount) return;
    if (typed_.slot != slot) {
        typed_.slot = slot;
        typed_.cell = stripCell_[slot].isNull() ? QPoint(ws_.CurCol, ws_.CurRow) : stripCell_[slot];
    }
    typed_.text = ExtraInfoText();
    // Kept with the file, so the strip laid out again shows what is being typed.
    ws_.slot(slot).FileInfo.ExtraText = typed_.text;
}

void frmGrid::keepTypedComment(bool redraw) {
    using namespace GridShared;
    if (typed_.slot >= GridShared::SlotCount) return;
    const TypedComment typed = std::exchange(typed_, TypedComment{});
    FileSlot& fs = ws_.slot(typed.slot);
    if (!fs.FileInfo.InUse) return;
    const int32_t col = typed.cell.x(), row = typed.cell.y();
    const QString text = CellExtras::CommentToStore(typed.text);
    // Blanks and line breaks alone are nothing to store, and a comment erased is deleted only by
    // the delete key; a text the cell holds already is not stored again.
    if (text.isEmpty() || text == CellExtras::StoredComment(fs, col, row)) return;
    const CellRec keep = ws_.CurCell;
    const CellExtras::PutResult result = CellExtras::StoreComment(fs, col, row, text);
    ws_.CurCell = keep;
    if (result == CellExtras::PutResult::Done) {
        if (!redraw) return;
        if (typed.slot != ws_.CurGridSlot) {
            // Another file is shown: its grid takes the mark when it is shown again.
            fs.FileInfo.NeedsRefresh = true;
            return;
        }
        RedrawCell(row, col);
        if (QPoint(ws_.CurCol, ws_.CurRow) == typed.cell) UpdateStatusBar();
        return;
    }
    // Not stored: the user reads why, and the text typed, which the strip no longer holds.
    const auto& t = LanguageManager::LangText();
    const QString cell = QStringLiteral("(") + FormatIndexName(col, true) + QStringLiteral(" , ") +
                         FormatIndexName(row, false) + QStringLiteral(")");
    QString why = LanguageManager::TextWith(Txt::TypedCommentNotStored, {cell}) + CrLf + text;
    if (result == CellExtras::PutResult::Full) why += CrLf + t[Txt::CommentsFull];
    General::ShowNotice(General::MessageKind::Refused, t[Txt::GridComments], why);
}

bool frmGrid::currentCellHasText() const {
    using namespace GridShared;
    if (ws_.CurGridSlot >= GridShared::SlotCount) return false;
    return !MSHGridMain[ws_.CurGridSlot]->TextMatrix(ws_.CurRow, ws_.CurCol).trimmed().isEmpty();
}

void frmGrid::stripFollowsCurrentCell() {
    const uint8_t slot = ws_.CurGridSlot;
    if (slot >= GridShared::SlotCount) return;
    const uint8_t mode = ws_.slot(slot).FileInfo.ExtraMode;
    if (mode & 1)
        ShowHistory(true);
    else if (mode & 2)
        ShowComment();
    else
        return;
    ws_.slot(slot).FileInfo.ExtraText = ExtraInfoText();
}

void frmGrid::UpdateExtraInfo() {
    using namespace GridShared;
    const uint8_t slot = ws_.CurGridSlot;
    if (slot >= GridShared::SlotCount) return;
    // (a strip shown or hidden, or another tab, may change the room the panes need)
    if (followPaneNeed()) return;
    FlexGrid* grid = MSHGridMain[slot];
    const PaneLayout::Size gridSize = PaneLayout::GridFor(twipsOf(picGrid[slot]));
    grid->resize(Twips::toPx(gridSize.width), Twips::toPx(gridSize.height));
    const uint8_t mode = ws_.slot(slot).FileInfo.ExtraMode;
    // The strip closes, or shows another file: what was typed in it is stored first.
    if (mode == 0 || typed_.slot != slot) keepTypedComment();
    if (mode == 0) {
        txtExtraInfo->setEnabled(false);
        txtExtraInfo->hide();
        for (QLabel* key : imgGridKeys) {
            key->setEnabled(false);
            key->hide();
        }
        return;
    }
    const PaneLayout::Rect box =
        PaneLayout::ExtrasBox(twipsOf(picGridMain), static_cast<int>(Twips::fromPx(grid->x())));
    placeTwips(txtExtraInfo, box.left, box.top, box.width, box.height);
    txtExtraInfo->setEnabled(true);
    txtExtraInfo->show();
    txtExtraInfo->raise();
    for (int k = 0; k < 6; ++k) {
        QLabel* key = imgGridKeys[k];
        setPressed(key, false);
        const PaneLayout::Rect at = PaneLayout::ExtrasKey(box, k);
        placeTwips(key, at.left, at.top, at.width, at.height);
        key->setEnabled(true);
        key->show();
        key->raise();
    }
    // Keys 0 and 3 show the mode: comment or history.
    setPressed(imgGridKeys[0], mode == 2);
    setPressed(imgGridKeys[3], mode == 1);
    AdjustGridSize(slot);
    AdjustGraphSize(slot);
    keepPanesWhole(slot);
    SetExtraInfoText(ws_.slot(slot).FileInfo.ExtraText);
    stripTakesTyping();
}

void frmGrid::stripTakesTyping() {
    using namespace GridShared;
    const uint8_t slot = ws_.CurGridSlot;
    if (slot >= GridShared::SlotCount) return;
    // In the comment mode the strip is where the comment is written, whichever way it was opened; a
    // cell without a comment shows the no-comment text as a hint that typing replaces, never as text
    // of the strip (so it is never stored). The history, and a cell with nothing to comment, are
    // read only.
    const bool comment = ws_.slot(slot).FileInfo.ExtraMode == 2;
    txtExtraInfo->setReadOnly(!(comment && currentCellHasText()));
    txtExtraInfo->setPlaceholderText(comment ? LanguageManager::LangText()[Txt::GridCellHasNoComment]
                                             : QString());
}

void frmGrid::openCommentStrip() {
    using namespace GridShared;
    const uint8_t slot = ws_.CurGridSlot;
    if (slot >= GridShared::SlotCount) return;
    ShowComment();
    FileInfoRec& info = ws_.slot(slot).FileInfo;
    info.ExtraMode = 2;
    info.ExtraText = ExtraInfoText();
    UpdateExtraInfo();
    // Ready to type: the cursor in the strip, after the comment the cell has.
    if (txtExtraInfo->isReadOnly()) return;
    txtExtraInfo->moveCursor(QTextCursor::End);
    txtExtraInfo->setFocus(Qt::OtherFocusReason);
}

void frmGrid::imgGridKeys_MouseDown(int index) {
    if (index < 0 || index >= 6) return;
    setPressed(imgGridKeys[index], true);
}

void frmGrid::imgGridKeys_MouseUp(int index) {
    if (index < 0 || index >= 6) return;
    // Keys 0 and 3 stay pressed as the mode's sign; releasing one lets the other up.
    if (index == 0)
        setPressed(imgGridKeys[3], false);
    else if (index == 3)
        setPressed(imgGridKeys[0], false);
    else
        setPressed(imgGridKeys[index], false);
    imgGridKeys[index]->update();
}

void frmGrid::imgGridKeys_Click(int index) {
    using namespace GridShared;
    const uint8_t slot = ws_.CurGridSlot;
    if (slot >= GridShared::SlotCount || index < 0 || index >= 6) return;
    if (index != 5 && !currentCellHasText()) return;
    FileInfoRec& info = ws_.slot(slot).FileInfo;
    switch (index) {
    case 0:
        openCommentStrip();
        break;
    case 1:
        StoreComment();
        break;
    case 2:
        DelComment();
        break;
    case 3:
        ShowHistory(true);
        info.ExtraMode = 1;
        info.ExtraText = ExtraInfoText();
        stripTakesTyping();
        break;
    case 4:
        mnuGridCellPopUpDel_Click();
        break;
    default:
        info.ExtraMode = 0;
        UpdateExtraInfo();
        break;
    }
}

void frmGrid::lblPanel_Click(int index) {
    using namespace GridShared;
    const uint8_t slot = ws_.CurGridSlot;
    if (slot >= GridShared::SlotCount) return;
    FileInfoRec& info = ws_.slot(slot).FileInfo;
    switch (index) {
    case 0:
        ShowHistory(true);
        info.ExtraMode = 1;
        info.ExtraText = ExtraInfoText();
        UpdateExtraInfo();
        break;
    case 2:
        openCommentStrip();
        break;
    case 3:
        if (currentCellHasText()) frmGridImage::Request(ws_);
        break;
    default:
        break;
    }
}

void frmGrid::ShowComment() {
    using namespace GridShared;
    const uint8_t slot = ws_.CurGridSlot;
    if (slot >= GridShared::SlotCount) return;
    keepTypedComment();
    stripCell_[slot] = QPoint(ws_.CurCol, ws_.CurRow);
    if (!currentCellHasText()) {
        SetExtraInfoText(LanguageManager::LangText()[Txt::GridNoCellData]);
        stripTakesTyping();
        return;
    }
    FetchCellInfo(ws_.slot(slot), ws_.CurCol, ws_.CurRow, true);
    const int16_t index = ws_.CurCell.CommentIdx;
    // No comment: an empty strip, which shows the no-comment text as its hint (stripTakesTyping).
    SetExtraInfoText(index >= 1 && index <= MaxComments ? ws_.slot(slot).Comments[index] : QString());
    stripTakesTyping();
}

void frmGrid::RedrawCurrentCell() {
    using namespace GridShared;
    if (ws_.CurGridSlot >= GridShared::SlotCount) return;
    FlexGrid* grid = MSHGridMain[ws_.CurGridSlot];
    {
        // A cell of the selected block takes the mark and the block stays, with its statistics.
        const QSignalBlocker quiet(grid);
        grid->MakeCurrent(ws_.CurRow, ws_.CurCol);
    }
    RedrawCell(ws_.CurRow, ws_.CurCol);
    UpdateStatusBar();
    ShowSelectionStats();
}

void frmGrid::StoreComment() {
    using namespace GridShared;
    const uint8_t slot = ws_.CurGridSlot;
    if (slot >= GridShared::SlotCount || !currentCellHasText()) return;
    // A line break or blank typed at the end is not part of the comment.
    const QString text = CellExtras::CommentToStore(ExtraInfoText());
    // Nothing typed is no comment: the cell is not marked for it (the strip of a cell without a
    // comment is empty, its no-comment text only a hint; the text itself, from wherever it came, is
    // not stored either).
    if (text.trimmed().isEmpty() || text == LanguageManager::LangText()[Txt::GridCellHasNoComment]) {
        refuseComment(Txt::CommentNotTyped);
        return;
    }
    switch (CellExtras::StoreComment(ws_.slot(slot), ws_.CurCol, ws_.CurRow, text)) {
    case CellExtras::PutResult::Done:
        // Stored: nothing waits, and the strip shows the comment as stored.
        typed_ = TypedComment{};
        if (ws_.slot(slot).FileInfo.ExtraMode == 2) {
            SetExtraInfoText(text);
            ws_.slot(slot).FileInfo.ExtraText = text;
            txtExtraInfo->moveCursor(QTextCursor::End);
        }
        RedrawCurrentCell();
        break;
    case CellExtras::PutResult::Full:
        refuseComment(Txt::CommentsFull);
        break;
    case CellExtras::PutResult::NoCell:
        break;
    }
}

void frmGrid::DelComment() {
    using namespace GridShared;
    const uint8_t slot = ws_.CurGridSlot;
    if (slot >= GridShared::SlotCount || !currentCellHasText()) return;
    if (!CellExtras::DelComment(ws_.slot(slot), ws_.CurCol, ws_.CurRow)) return;
    // The comment is gone, and with it what was being typed over it: the strip shows the cell
    // without a comment.
    if (typed_.slot == slot && typed_.cell == QPoint(ws_.CurCol, ws_.CurRow)) typed_ = TypedComment{};
    if (ws_.slot(slot).FileInfo.ExtraMode == 2) {
        ShowComment();
        ws_.slot(slot).FileInfo.ExtraText = ExtraInfoText();
    }
    RedrawCurrentCell();
}

void frmGrid::ShowHistory(bool withText) {
    using namespace GridShared;
    const uint8_t slot = ws_.CurGridSlot;
    if (slot >= GridShared::SlotCount) return;
    const bool transposed = IsGridRotated();
    if (!currentCellHasText()) return;
    // The history takes the strip's place: a comment typed there is stored first.
    if (withText) keepTypedComment();
    ws_.HistoryPairs.fill(HistoryPair());
    FetchCellInfo(ws_.slot(slot), ws_.CurCol, ws_.CurRow, true);
    const CellExtras::History history =
        CellExtras::BuildHistory(ws_.CellHistory, CellExtras::CurrentNames(),
                                 [transposed](int32_t n) { return FormatIndexName(n, transposed); });
    ws_.HistoryPairs = history.pairs;
    // The report editor and the tools panel ask for the pairs alone: the strip, which may hold a
    // comment being typed, stays as it is.
    if (!withText) return;
    stripCell_[slot] = QPoint(ws_.CurCol, ws_.CurRow);
    SetExtraInfoText(history.items == 0 ? LanguageManager::LangText()[Txt::GridCellHasNoHistory]
                                        : history.text);
}
