#pragma once
// The instrument information window: the identity of the linked instrument. This form lists the
// identity-block fields; the information-block cells join it with the instrument windows.
#include "platform/ChildWindow.h"

class QLabel;

class frmDevInfo : public ChildWindow {
    Q_OBJECT
public:
    frmDevInfo();
    void Load() override;

    QLabel* lblInfo;
};
