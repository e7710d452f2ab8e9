#pragma once
// The factory-settings form: twelve parameter rows, the manufacturing data and buttons to load,
// save and update them. Nothing in the program opens it and none of its controls acts.
#include "platform/ChildWindow.h"

#include <array>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmFactoryConfig : public ChildWindow {
    Q_OBJECT
public:
    frmFactoryConfig();

    void xcmdOpenFile_Click() {}

    std::array<QLabel*, 12> lblParTitle{};
    std::array<QLineEdit*, 12> txtPar{};
    std::array<QPushButton*, 12> xcmdParUp{};
    std::array<QPushButton*, 12> xcmdParDn{};
    QLineEdit* txtMadeDate;
    QLineEdit* txtBoardRev;
    QLineEdit* txtDisplayRev;
    QLineEdit* txtCabinetType;
    QLineEdit* txtCabinetColor;
    QLineEdit* txtSerial;
    QPlainTextEdit* txtComments;
    QPushButton* xcmdOpenFile;
    QPushButton* xcmdSaveFile;
    QPushButton* xcmdUpdate;
    QPushButton* xcmdClose;
};
