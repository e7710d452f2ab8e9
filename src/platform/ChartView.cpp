/*
 * Shows a chart across the whole window and turns mouse events into the view's reports. A press
 * asks the chart's hit test before reporting mouseDown, and a release reports clicked only after a
 * press that ends inside the window.
 */
#include "platform/ChartView.h"

#include <QMouseEvent>
#include <QPainter>

ChartView::ChartView(QWidget* parent) : QWidget(parent) {
    // Tracking makes moves report mouseMoved even with no button held.
    setMouseTracking(true);
}

void ChartView::setChart(Chart* chart) {
    // Null falls back to own_, so chart_ is never null.
    chart_ = chart ? chart : &own_;
    update();
}

void ChartView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    chart_->paint(painter, QRectF(rect()));
}

void ChartView::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    pressed_ = true;
    // The hit test gets the same rectangle that painting uses, so it matches the drawn points.
    if (const ChartHit hit = chart_->hitTest(QRectF(rect()), event->position()))
        emit pointClicked(hit.series, hit.index, event->button(), at.x(), at.y());
    emit mouseDown(event->button(), at.x(), at.y());
}

void ChartView::mouseReleaseEvent(QMouseEvent* event) {
    // A click is a press and a release, both on the chart.
    if (pressed_ && rect().contains(event->position().toPoint())) emit clicked();
    pressed_ = false;
}

void ChartView::mouseDoubleClickEvent(QMouseEvent*) {
    emit doubleClicked();
}

void ChartView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    emit mouseMoved(at.x(), at.y());
}
