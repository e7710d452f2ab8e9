#pragma once
// The lab-mode window: the linked instrument's front panel drawn from its description, as a display:
// the model, up to nine keys named and styled by the key table, two indicator panels whose elements
// the instrument switches on, and six parameter editors below (all off). The keys, Store and Batch do
// not act: they are shown unavailable, their tips saying so. Its live-value timer asks the link for
// live values every 100 ms (the link offers none, so the display keeps its pattern figures).
#include "platform/ChildWindow.h"

#include <array>
#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class Workspace;
class PictureBox;
class Shape;

class frmLabMode : public ChildWindow {
    Q_OBJECT
public:
    // The two heights in twips: the display, keys and buttons; and with the parameter editors.
    static constexpr double CompactHeight = 2820;
    static constexpr double ExpandedHeight = 5070;

    // Made with the workspace whose notices tell it of the linked instrument's take-over and whose
    // linked instrument it shows.
    explicit frmLabMode(Workspace& ws);
    Workspace& ws_;
    ~frmLabMode() override;

    void Load() override;
    void Unload() override;

    // Switches parameter editor ControlIndex off (0), to a number box (1) or to a list (2).
    void EditParActive(uint8_t ControlEnable, int16_t& ControlIndex);
    // The display in its configured gradient and the number boxes in their colour.
    void Repaint();
    // Takes the linked instrument's description: model, keys, indicator panels.
    void DoFusion();

    void TimerReadMeas_Timer();
    void imgMinMax_Click();
    void lblPar_Click(int index);

    QLabel* lblDevModel;
    QLabel* imgScreenBorder;
    PictureBox* picLabDisplay;
    QLabel* lblMeasureOne;
    QLabel* lblUnitOne;
    QLabel* lblHiTagOne;
    QLabel* lblLoTagOne;
    Shape* shpBarBodyOne;
    Shape* shpBarFrameOne;
    QLabel* lblMeasureTwo;
    QLabel* lblUnitTwo;
    QLabel* lblHiTagTwo;
    QLabel* lblLoTagTwo;
    Shape* shpBarBodyTwo;
    Shape* shpBarFrameTwo;
    QLabel* imgCouple;
    QLabel* imgMinMax;
    std::array<QLabel*, 4> lblPar{};
    std::array<QLabel*, 4> lblParTitle{};
    std::array<QPushButton*, 9> xcmdLabKey{};
    QPushButton* xcmdLabStore;
    QPushButton* xcmdLabBatch;
    QPushButton* xcmdLabExit;
    std::array<QLabel*, 6> lblModoLab{};
    std::array<Shape*, 6> shpModoLab{};
    std::array<QLineEdit*, 6> txtModoLabSet{};
    std::array<QComboBox*, 6> scmbModoLabSet{};
    std::array<QLabel*, 6> lblModoLabUnit{};
    std::array<QPushButton*, 6> xcmdModoLabDn{};
    std::array<QPushButton*, 6> xcmdModoLabUp{};
    QTimer* TimerReadMeas;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The constructor's steps.
    void buildDisplay();
    void buildKeys();
    void buildParameterPanel(int i);
    void setHeight(double height);
    void paintDisplay(int32_t top, int32_t bottom);

    // The display's gradient at load; a repaint takes the configured top colour.
    static constexpr int32_t LoadTop = 0xF0F0F0;
    static constexpr int32_t LoadBottom = 0xB3B3B3;
    int32_t displayTop_ = LoadTop;
    int32_t displayBottom_ = LoadBottom;
};
