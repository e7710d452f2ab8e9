#pragma once
// The program settings dialog: four tabs (colours, link and language, grid, graph) with OK and
// Cancel, opened at the placement the settings command chose.
//
// This form holds the window, its placement and its tabs; the settings on each tab come with the
// settings dialog's own work.
#include "platform/ChildWindow.h"

class QPushButton;
class QTabWidget;

class frmConfigSoft : public ChildWindow {
    Q_OBJECT
public:
    frmConfigSoft();

    void Load() override;

    QTabWidget* picMyTab;
    QPushButton* xcmdOK;
    QPushButton* xcmdCancel;
};
