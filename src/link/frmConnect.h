#pragma once
// The connect dialog: the small window the user watches while the program connects to the
// instrument, disconnects from it or receives a Bluetooth transfer. It shows a status text, a
// picture of the link, a progress bar with its percentage and a Close button; DoConnect runs the
// sequence (ConnectSequence) and unloads the dialog at its end.
#include "link/ConnectSequence.h"
#include "platform/ChildWindow.h"

#include <QPixmap>
#include <array>

class QLabel;
class QProgressBar;
class QPushButton;
class PictureBox;
class Shape;

class frmConnect : public ChildWindow, private ConnectSequence::Display {
    Q_OBJECT
public:
    static constexpr int WindowWidth = 7545; // twips
    static constexpr int WindowHeight = 2370;

    // Made with the workspace whose notices it gives its own through (the firmware file chosen
    // before no longer applies once it opens on a cable link) and whose linked instrument it shows.
    explicit frmConnect(Workspace& ws);

    void Load() override;

    // The connect or disconnect sequence; unloads the dialog at its end.
    ConnectSequence::Outcome DoConnect(Workspace& ws);
    // One step of the bar during a Bluetooth reception: +20 up to 100, then back to 0.
    void DoBlue();
    // The model-variant text from the instrument's level code.
    void GetLevelStr();

    // Opens the dialog (modeless) and lets it paint; the main window then calls DoConnect. The dialog,
    // or null when it was closed while it painted.
    static frmConnect* Open(Workspace& ws);

    // The dialog's place in the main window's client area (twips) for a client of that size.
    static QPoint Placement(int mainWidth, int mainHeight);

    QLabel* lblConnect;
    PictureBox* picConnect;
    QLabel* imgConnect;
    Shape* Shape1;
    QProgressBar* apbarConnect;
    QLabel* lblPercent;
    QLabel* lblReason; // why a connection failed, under the bar
    QPushButton* xcmdClose;
    std::array<QPixmap, 4> imlstConnect; // 1 background, 2 the cable link, 3 Bluetooth (0 unused)

    // Set by a click of Close; the running sequence notices it at its next step.
    bool CloseRequested = false;

private:
    Workspace& ws_;
    void ShowStatus(int text) override;
    void ShowBar(int value) override;
    void EnableClose(bool enabled) override;
    bool CloseClicked() const override { return CloseRequested; }
    void ShowReason(int text) override;
};
