/*
 * Two passive drawing widgets that ignore the mouse: Shape paints an optional fill and a one-pixel
 * frame, and Line paints a one-pixel line along its top or left edge. Each setter stores its value
 * and calls update(), so the change shows at the next paint.
 */
#include "platform/Shape.h"

#include <QPainter>

Shape::Shape(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Shape::setBorderColor(const QColor& color) {
    border_ = color;
    update();
}

void Shape::setFillColor(const QColor& color) {
    fill_ = color;
    update();
}

void Shape::setBorderVisible(bool visible) {
    borderVisible_ = visible;
    update();
}

void Shape::setBorderStyle(Qt::PenStyle style) {
    borderStyle_ = style;
    update();
}

void Shape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Shrunk by one pixel at the right and bottom so the 1-pixel pen's far edges land inside the
    // widget.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    if (fill_.isValid()) painter.fillRect(rect(), fill_);
    if (borderVisible_) {
        painter.setPen(QPen(border_, 1, borderStyle_));
        painter.drawRect(r);
    }
}

Line::Line(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Line::setColor(const QColor& color) {
    color_ = color;
    update();
}

void Line::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(color_);
    // A square widget counts as vertical.
    if (height() >= width())
        painter.drawLine(0, 0, 0, height() - 1);
    else
        painter.drawLine(0, 0, width() - 1, 0);
}
