#pragma once
// A window that shows a chart and reports the mouse on it. The chart it shows is its own or one held
// elsewhere (the graph state keeps each slot's chart, so drawing needs no window); after changing the
// chart, call update().
//
// Order of the reports: a press gives pointClicked when it lands on a point, then mouseDown; the
// release gives clicked; a double click gives doubleClicked. Positions are in the window's pixels.
#include "platform/Chart.h"

#include <QWidget>

class ChartView : public QWidget {
    Q_OBJECT
public:
    explicit ChartView(QWidget* parent = nullptr);

    Chart& chart() { return *chart_; }
    const Chart& chart() const { return *chart_; }
    // Shows a chart held elsewhere, which must outlive the view; null goes back to the view's own.
    void setChart(Chart* chart);

signals:
    void clicked();
    void pointClicked(int series, int index, Qt::MouseButton button, int x, int y);
    void doubleClicked();
    void mouseDown(Qt::MouseButton button, int x, int y);
    void mouseMoved(int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    Chart own_;
    Chart* chart_ = &own_;
    bool pressed_ = false;
};
