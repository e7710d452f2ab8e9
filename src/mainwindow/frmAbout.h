#pragma once
// The about window: a picture, a short caption, the program's version and a close button.
#include "platform/ChildWindow.h"

#include <QString>

class QLabel;
class QPushButton;

class frmAbout : public ChildWindow {
    Q_OBJECT
public:
    frmAbout();
    void Load() override;

    QLabel* imgAbout;
    QLabel* lblCaption;
    QLabel* lblInfo;
    QPushButton* xcmdClose;

    // The information text from the current language texts.
    static QString InfoText();
    // Top-left corner in twips for a main window of the given size.
    static QPoint Placement(int mainWidth, int mainHeight);
};
