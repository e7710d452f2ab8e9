/*
 * Keeps a persistent RGB32 image that each paint draws at the widget's top-left corner; program
 * code draws into surface() and calls update itself, while the box only shows it. Changing the
 * background colour affects later fills only, not the drawing already there.
 */
#include "platform/PictureBox.h"

#include <QMouseEvent>
#include <QPainter>

PictureBox::PictureBox(QWidget* parent) : QWidget(parent), surface_(1, 1, QImage::Format_RGB32) {
    surface_.fill(backColor_);
}

void PictureBox::setBackColor(const QColor& color) {
    backColor_ = color;
}

void PictureBox::clear() {
    surface_.fill(backColor_);
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, surface_);
}

void PictureBox::resizeEvent(QResizeEvent* event) {
    // A resize to zero width or height still keeps a 1 x 1 surface.
    const QSize size = event->size().expandedTo(QSize(1, 1));
    if (size != surface_.size()) {
        // The drawing survives a resize where it still fits; new area gets the background.
        QImage grown(size, QImage::Format_RGB32);
        grown.fill(backColor_);
        QPainter painter(&grown);
        painter.drawImage(0, 0, surface_);
        painter.end();
        surface_ = grown;
    }
    emit resized();
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit clicked();
    QWidget::mousePressEvent(event);
}
