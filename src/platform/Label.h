#pragma once
// A label as the program's forms know it: a caption or a picture on a background that is opaque or
// transparent, an optional single border, colours in blue-green-red order and an alignment of
// 0 left, 1 right, 2 centre. The caption wraps at word boundaries within the label's width.
#include <QLabel>
#include <cstdint>

class QPainter;

class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);

    bool Opaque() const { return opaque_; }
    void SetOpaque(bool opaque);
    // 0 none, 1 a single line.
    int BorderStyle() const { return border_; }
    void SetBorderStyle(int style);
    int32_t BackColor() const { return backColor_; }
    void SetBackColor(int32_t bgr);
    int32_t ForeColor() const { return foreColor_; }
    void SetForeColor(int32_t bgr);
    int Alignment() const { return alignment_; }
    void SetAlignment(int alignment);

signals:
    void MouseDown(Qt::MouseButton button, QPoint pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    // The single border just inside `box`, every side whole at any scale of the screen (a line drawn
    // on a pixel's edge can fall between the screen's pixels and be lost).
    static void PaintBorder(QPainter& painter, const QRect& box);
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool opaque_ = true;
    int border_ = 0;
    int32_t backColor_ = 0xFFFFFF;
    int32_t foreColor_ = 0;
    int alignment_ = 0;
};
