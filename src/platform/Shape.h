#pragma once
// Shapes drawn on a window: a rectangle frame (optionally filled) and a straight line.
#include <QColor>
#include <QWidget>

class Shape : public QWidget {
    Q_OBJECT
public:
    explicit Shape(QWidget* parent = nullptr);
    void setBorderColor(const QColor& color);
    QColor borderColor() const { return border_; }
    // An invalid colour leaves the inside clear.
    void setFillColor(const QColor& color);
    QColor fillColor() const { return fill_; }
    void setBorderVisible(bool visible);
    // Solid by default; a dotted frame is Qt::DotLine.
    void setBorderStyle(Qt::PenStyle style);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor border_ = Qt::black;
    QColor fill_;
    bool borderVisible_ = true;
    Qt::PenStyle borderStyle_ = Qt::SolidLine;
};

// A line filling its widget: vertical when the widget is taller than wide.
class Line : public QWidget {
    Q_OBJECT
public:
    explicit Line(QWidget* parent = nullptr);
    void setColor(const QColor& color);
    QColor color() const { return color_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_ = Qt::black;
};
