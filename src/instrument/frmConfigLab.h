#pragma once
// The lab-mode settings dialog. This form holds the window and its placement; the settings come with
// the instrument windows.
#include "platform/ChildWindow.h"

class frmConfigLab : public ChildWindow {
    Q_OBJECT
public:
    frmConfigLab();
    void Load() override;
};
