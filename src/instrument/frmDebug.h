#pragma once
// The developer console: a bare child window, reached by no visible control. Loading and showing it
// displays it; nothing happens until somebody acts in it.
#include "platform/ChildWindow.h"

class frmDebug : public ChildWindow {
    Q_OBJECT
public:
    frmDebug();
};
