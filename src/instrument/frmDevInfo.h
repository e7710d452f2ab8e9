#pragma once
// The instrument information window: fifteen facts about the linked instrument in three groups
// (hardware, software, data logger), read once when it opens, and the choice to show it at every
// connection, stored by its close button only. Fixed size, placed against the main window's right
// edge.
#include "platform/ChildWindow.h"

#include <array>

class Line;
class PictureBox;
class QCheckBox;
class QLabel;
class QPushButton;

class frmDevInfo : public ChildWindow {
    Q_OBJECT
public:
    static constexpr double FormWidth = 9825;
    static constexpr double FormHeight = 6045;

    frmDevInfo();
    void Load() override;

    void xcmdClose_Click();

    PictureBox* picInfo;
    std::array<QLabel*, 3> lblInfoTitle{};
    std::array<QLabel*, 15> lblDevTag{};
    std::array<QLabel*, 15> lblDevInfo{};
    std::array<Line*, 6> LneTitle{};
    std::array<Line*, 8> LneDevDescript{};
    QCheckBox* chkAutoInfo;
    // The window makes no report: the button is shown unavailable, its tip saying so.
    QPushButton* xcmdMakeReport;
    QPushButton* xcmdClose;

protected:
    void resizeEvent(QResizeEvent* event) override;
};
