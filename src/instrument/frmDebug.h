#pragma once
// The developer's test window: a top-level window of its own (caption "Form1") that tests the USB
// connection, sends raw packets built from typed text and shows the reply, opens the Bluetooth port
// and shows the characters that arrive there, runs two conversion tests, and shows the instrument's
// description tables when it opens. Only the tools panel's hidden test button opens it.
#include "platform/ChildWindow.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

class frmDebug : public ChildWindow {
    Q_OBJECT
public:
    frmDebug();
    void Load() override;

    // Appends FromDev(0..63) to Text1, one character a byte.
    void ShowData();

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void cmdBlueConnect_Click();
    void cmdBlue_Click();
    void Timer1_Timer();

    QPlainTextEdit* Text1;
    QPlainTextEdit* TxtDebug;
    QLineEdit* txtBlue;
    QLabel* Label4;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command4;
    QPushButton* Command5;
    QPushButton* cmdBlueConnect;
    QPushButton* cmdBlue;
    QTimer* Timer1;

private:
    // Sizes and places the console inside the screen's free area.
    void fitScreen();
    // Puts Text1's characters into ToDev from byte 2 on and readies a 64-byte exchange.
    void stageText();

    bool reading_ = false;
};
