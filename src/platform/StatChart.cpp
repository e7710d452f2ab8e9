/*
 * A bar chart widget backed by a rows-by-columns table of doubles stored row by row, plus one
 * colour per column. Setters resize, write or recolour the table and schedule a repaint. Each
 * paint builds a fresh Chart from the table, with one bar series per column and one point per row
 * labelled by its row number, and lets it draw into the whole widget.
 */
#include "platform/StatChart.h"

#include <QPainter>
#include <algorithm>

namespace {

// Series colours before any is set.
const QColor DefaultColors[] = {QColor(0, 0, 255),   QColor(255, 0, 0),   QColor(0, 160, 0),
                                QColor(255, 200, 0), QColor(160, 0, 160), QColor(0, 160, 160)};

} // namespace

StatChart::StatChart(QWidget* parent) : QWidget(parent) {}

void StatChart::resizeTable(int rows, int columns) {
    // Negative counts become 0. Cells in the overlap of the old and new sizes keep their place:
    // going from 2x3 to 3x2 keeps rows 1-2, columns 1-2, and the rest start at 0.
    rows = std::max(0, rows);
    columns = std::max(0, columns);
    std::vector<double> cells(static_cast<size_t>(rows) * static_cast<size_t>(columns), 0.0);
    for (int r = 0; r < std::min(rows, rows_); ++r) {
        for (int c = 0; c < std::min(columns, columns_); ++c)
            cells[static_cast<size_t>(r * columns + c)] = cells_[static_cast<size_t>(r * columns_ + c)];
    }
    cells_ = std::move(cells);
    // Colours only grow, so a column removed and added again keeps its old colour. New columns
    // cycle through the six defaults, so column 7 takes the first again.
    for (int c = static_cast<int>(colors_.size()); c < columns; ++c)
        colors_.push_back(DefaultColors[c % std::size(DefaultColors)]);
    rows_ = rows;
    columns_ = columns;
    update();
}

void StatChart::setRowCount(int rows) {
    resizeTable(rows, columns_);
}

void StatChart::setColumnCount(int columns) {
    resizeTable(rows_, columns);
}

void StatChart::setData(int row, int column, double value) {
    if (row < 1 || row > rows_ || column < 1 || column > columns_) return;
    // Cell (row, column) sits at (row-1)*columns_+column-1; with 3 columns, cell (2,1) is index 3.
    cells_[static_cast<size_t>((row - 1) * columns_ + column - 1)] = value;
    update();
}

double StatChart::data(int row, int column) const {
    if (row < 1 || row > rows_ || column < 1 || column > columns_) return 0;
    return cells_[static_cast<size_t>((row - 1) * columns_ + column - 1)];
}

void StatChart::setColumnColor(int column, const QColor& color) {
    if (column < 1 || column > columns_) return;
    colors_[static_cast<size_t>(column - 1)] = color;
    update();
}

QColor StatChart::columnColor(int column) const {
    if (column < 1 || column > columns_) return QColor();
    return colors_[static_cast<size_t>(column - 1)];
}

void StatChart::setValueAxis(bool automatic, double minimum, double maximum) {
    automatic_ = automatic;
    minimum_ = minimum;
    maximum_ = maximum;
    update();
}

Chart StatChart::chart() const {
    Chart chart;
    chart.legend.visible = false;
    chart.bottomAxis.gridVisible = false;
    chart.leftAxis.automatic = automatic_;
    chart.leftAxis.minimum = minimum_;
    chart.leftAxis.maximum = maximum_;
    chart.marginPercent = QMarginsF(2, 4, 2, 2);
    for (int c = 1; c <= columns_; ++c) {
        ChartSeries& s = chart.series[static_cast<size_t>(chart.addSeries(SeriesKind::Bar))];
        s.color = columnColor(c);
        for (int r = 1; r <= rows_; ++r) s.add(data(r, c), QString::number(r), QColor());
    }
    return chart;
}

void StatChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    chart().paint(painter, QRectF(rect()));
}
