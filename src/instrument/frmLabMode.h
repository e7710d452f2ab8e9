#pragma once
// The lab-mode window: the instrument's display and keys on the computer screen, with its live
// values. This form holds the window, its display picture, value boxes and keys; the live reading
// and the key faces come with the lab-mode tools.
#include "platform/ChildWindow.h"

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class PictureBox;

class frmLabMode : public ChildWindow {
    Q_OBJECT
public:
    frmLabMode();
    ~frmLabMode() override;

    void Load() override;
    void Unload() override;

    // Takes the linked instrument's description into the window (caption and model).
    void DoFusion();
    // The display picture in its configured gradient and the value boxes in their colour.
    void Repaint();

    PictureBox* picLabDisplay;
    QLabel* lblDevModel;
    std::array<QLineEdit*, 6> txtModoLabSet{};
    QPushButton* xcmdLabExit;
};
