#pragma once
// The RS-232 text receiver: shows the text an instrument prints. This form holds the window, its
// text box, the two receive-format options and the status panels; reception, saving and printing
// come with the instrument windows.
#include "platform/ChildWindow.h"

#include <array>

class QLabel;
class QPlainTextEdit;
class QRadioButton;

class frmTextTerminal : public ChildWindow {
    Q_OBJECT
public:
    frmTextTerminal();
    ~frmTextTerminal() override;

    void Load() override;
    void Unload() override;

    QPlainTextEdit* txtScreen;
    // Receive format: 0 PC (38400 baud), 1 paper (9600 baud).
    std::array<QRadioButton*, 2> aoptFormat{};
    std::array<QLabel*, 2> lblPanel{};
};
