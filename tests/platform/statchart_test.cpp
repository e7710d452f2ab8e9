// The statistics chart: its table of rows by series, drawn as flat bars through the chart component.
#include "platform/StatChart.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

const QColor Dark(80, 80, 80);
const QColor Light(220, 220, 220);

bool Contains(const QImage& image, const QColor& colour) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == colour) return true;
        }
    }
    return false;
}

// A histogram as the tools panel shows it: 12 bins of counts and a normal curve.
void FillHistogram(StatChart& chart) {
    chart.setRowCount(12);
    chart.setColumnCount(2);
    for (int b = 1; b <= 12; ++b) {
        chart.setData(b, 1, b * 2);
        chart.setData(b, 2, 12);
    }
    chart.setColumnColor(1, Dark);
    chart.setColumnColor(2, Light);
}

} // namespace

TEST(StatChart, DrawsEachSeriesAsBarsInItsColour) {
    StatChart chart;
    FillHistogram(chart);
    chart.setValueAxis(false, 0, 26); // 1.1 x the highest count
    const Chart drawn = chart.chart();
    ASSERT_EQ(drawn.seriesCount(), 2);
    EXPECT_EQ(drawn.series[0].count(), 12);
    const QRectF rect(0, 0, 480, 240);
    const QImage image = drawn.render(rect.size().toSize());
    for (int c = 0; c < 2; ++c) {
        for (int row : {0, 5, 11}) {
            const std::optional<QPointF> top = drawn.pointPosition(rect, c, row);
            ASSERT_TRUE(top);
            const QPoint inside = (*top + QPointF(0, 3)).toPoint();
            EXPECT_EQ(image.pixelColor(inside), c == 0 ? Dark : Light) << "series " << c << " row " << row;
        }
    }
    // Row 12's count (24) stands higher than row 1's (2), on the same fixed axis.
    EXPECT_LT(drawn.pointPosition(rect, 0, 11)->y(), drawn.pointPosition(rect, 0, 0)->y());

    // The window paints the same chart.
    chart.resize(480, 240);
    const QImage shown = chart.grab().toImage();
    EXPECT_TRUE(Contains(shown, Dark));
    EXPECT_TRUE(Contains(shown, Light));
}

TEST(StatChart, FixedAxisOfNoWidthDrawsAnEmptyChart) {
    StatChart chart;
    FillHistogram(chart);
    for (int b = 1; b <= 12; ++b) chart.setData(b, 1, 0); // every bin empty: maximum 0
    chart.setValueAxis(false, 0, 0);
    const QImage image = chart.chart().render(QSize(480, 240));
    EXPECT_FALSE(Contains(image, Dark));
    EXPECT_FALSE(Contains(image, Light));
    EXPECT_FALSE(chart.chart().hitTest(QRectF(0, 0, 480, 240), QPointF(240, 200)));
}

TEST(StatChart, TableKeepsWhatFitsAndIgnoresCellsOutside) {
    StatChart chart;
    chart.setRowCount(1);
    chart.setColumnCount(6);
    for (int k = 1; k <= 6; ++k) chart.setData(1, k, k * 10.5);
    chart.setData(0, 1, 99);
    chart.setData(1, 7, 99);
    chart.setData(2, 1, 99);
    EXPECT_EQ(chart.data(1, 7), 0);
    EXPECT_EQ(chart.data(1, 6), 63);
    chart.setRowCount(2);
    chart.setColumnCount(3);
    EXPECT_EQ(chart.data(1, 3), 31.5);
    EXPECT_EQ(chart.data(2, 3), 0);
    EXPECT_EQ(chart.data(1, 4), 0);
    chart.setColumnColor(4, Dark); // no such series
    EXPECT_FALSE(chart.columnColor(4).isValid());
    EXPECT_EQ(chart.chart().seriesCount(), 3);
}
