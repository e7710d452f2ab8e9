#pragma once
// An up-down control: two arrows and nothing else. Each press of an arrow tells UpClick or
// DownClick; the control keeps no value of its own (the box beside it holds the number).
#include <QAbstractSpinBox>

class UpDown : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);
    void stepBy(int steps) override;

signals:
    void UpClick();
    void DownClick();

protected:
    StepEnabled stepEnabled() const override;
};
