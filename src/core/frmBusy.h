#pragma once
// A small "please wait" window. The program has it but opens it nowhere.
#include "platform/ChildWindow.h"

class QLabel;

class frmBusy : public ChildWindow {
    Q_OBJECT
public:
    frmBusy();

    QLabel* picBusy;
    QLabel* lblBusy;
};
