#pragma once
// The instrument settings dialog. This form holds the window and its placement; the settings come with
// the instrument windows.
#include "platform/ChildWindow.h"

class frmConfigDev : public ChildWindow {
    Q_OBJECT
public:
    frmConfigDev();
    void Load() override;
};
