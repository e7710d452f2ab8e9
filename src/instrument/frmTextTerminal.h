#pragma once
// The RS-232 text receiver. For now a bare window with its state; reception, saving and printing
// come with the instrument windows.
#include "platform/ChildWindow.h"

class frmTextTerminal : public ChildWindow {
    Q_OBJECT
public:
    frmTextTerminal();

    void Load() override;
    void Unload() override;
};
