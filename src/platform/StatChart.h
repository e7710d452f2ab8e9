#pragma once
// The statistics chart: a table of rows by series (columns) drawn as flat bars, each series in its own
// fill colour, the rows along the label axis. Its value axis is automatic or fixed; a fixed axis
// without a width (a maximum of 0 over a minimum of 0) draws an empty chart. It paints through the
// chart component (Chart), so it looks the same on screen and on paper.
#include "platform/Chart.h"

#include <QColor>
#include <QWidget>
#include <vector>

class StatChart : public QWidget {
    Q_OBJECT
public:
    explicit StatChart(QWidget* parent = nullptr);

    // Changing a count keeps the values that still fit; new cells are 0.
    void setRowCount(int rows);
    int rowCount() const { return rows_; }
    void setColumnCount(int columns);
    int columnCount() const { return columns_; }
    // Rows and columns count from 1; a cell outside the table is ignored and reads 0.
    void setData(int row, int column, double value);
    double data(int row, int column) const;
    void setColumnColor(int column, const QColor& color);
    QColor columnColor(int column) const;
    void setValueAxis(bool automatic, double minimum, double maximum);
    bool valueAxisAutomatic() const { return automatic_; }
    double valueAxisMinimum() const { return minimum_; }
    double valueAxisMaximum() const { return maximum_; }

    // The chart this draws.
    Chart chart() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void resizeTable(int rows, int columns);

    int rows_ = 0;
    int columns_ = 0;
    std::vector<double> cells_; // row by row
    std::vector<QColor> colors_;
    bool automatic_ = true;
    double minimum_ = 0;
    double maximum_ = 0;
};
