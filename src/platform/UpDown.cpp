/*
 * Turns spin-box steps into signals without holding a value: stepBy emits one UpClick or DownClick
 * per step, and both arrows always stay enabled.
 */
#include "platform/UpDown.h"

#include <QLineEdit>

UpDown::UpDown(QWidget* parent) : QAbstractSpinBox(parent) {
    setFrame(false);
    setFocusPolicy(Qt::NoFocus);
    lineEdit()->setReadOnly(true);
}

void UpDown::stepBy(int steps) {
    for (int k = 0; k < steps; ++k) emit UpClick();
    for (int k = 0; k > steps; --k) emit DownClick();
}

QAbstractSpinBox::StepEnabled UpDown::stepEnabled() const {
    return StepUpEnabled | StepDownEnabled;
}
