#pragma once
// A picture box that keeps its drawing: a persistent image the program paints into, shown behind the
// controls placed on it. Clearing fills it with the background colour.
#include <QColor>
#include <QImage>
#include <QWidget>

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // The drawing surface, as large as the box (at least 1 x 1 pixel).
    QImage& surface() { return surface_; }
    const QImage& surface() const { return surface_; }
    void setBackColor(const QColor& color);
    QColor backColor() const { return backColor_; }
    // Fills the surface with the background colour.
    void clear();

signals:
    void resized();
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage surface_;
    QColor backColor_ = Qt::black;
};
