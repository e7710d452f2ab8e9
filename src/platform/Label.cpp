/*
 * A plain-text, word-wrapping label whose colours are blue-green-red values. paintEvent fills the
 * background when the label is opaque, then lets QLabel draw the text, then draws a one-pixel
 * black border over it when a border style is set.
 */
#include "platform/Label.h"

#include "platform/Colors.h"

#include <QMouseEvent>
#include <QPainter>

Label::Label(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Puts the default text colour into the palette, which QLabel's own painting reads; the other
    // setters only store their value and repaint.
    SetForeColor(foreColor_);
}

void Label::SetOpaque(bool opaque) {
    opaque_ = opaque;
    update();
}

void Label::SetBorderStyle(int style) {
    border_ = style;
    update();
}

void Label::SetBackColor(int32_t bgr) {
    backColor_ = bgr;
    update();
}

void Label::SetForeColor(int32_t bgr) {
    foreColor_ = bgr;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, Colors::FromBgr(bgr));
    setPalette(p);
}

void Label::SetAlignment(int alignment) {
    alignment_ = alignment;
    // 1 aligns right, 2 centres, and any other value aligns left; vertically the text always sits
    // at the top.
    const Qt::Alignment horizontal = alignment == 1   ? Qt::AlignRight
                                     : alignment == 2 ? Qt::AlignHCenter
                                                      : Qt::AlignLeft;
    setAlignment(horizontal | Qt::AlignTop);
}

void Label::paintEvent(QPaintEvent* event) {
    if (opaque_) {
        QPainter painter(this);
        painter.fillRect(rect(), Colors::FromBgr(backColor_));
    }
    QLabel::paintEvent(event);
    if (border_ != 0) {
        QPainter painter(this);
        PaintBorder(painter, rect());
    }
}

void Label::PaintBorder(QPainter& painter, const QRect& box) {
    // Each side a band one pixel deep inside the box: it covers at least one of the screen's pixels
    // however the box falls on them.
    const QColor ink(Qt::black);
    painter.fillRect(QRectF(box.left(), box.top(), box.width(), 1), ink);
    painter.fillRect(QRectF(box.left(), box.bottom(), box.width(), 1), ink);
    painter.fillRect(QRectF(box.left(), box.top(), 1, box.height()), ink);
    painter.fillRect(QRectF(box.right(), box.top(), 1, box.height()), ink);
}

void Label::mousePressEvent(QMouseEvent* event) {
    // Tells the press before the base class handles it, with the position in the label's pixels.
    emit MouseDown(event->button(), event->position().toPoint());
    QLabel::mousePressEvent(event);
}
