#pragma once
// The instrument settings dialog: four tabs showing the linked instrument's settings as its
// description gives them (languages, alarm limits and reference, auto-off, keyboard, date format,
// gains, owner data) and two pages of controls without behaviour. It sends nothing to the instrument:
// the steppers of the alarm and reference boxes store the program's own thresholds, the tab strip
// the last tab, and the tool images hand over to the other settings dialogs.
#include "instrument/SettingsDialog.h"

#include <array>
#include <cstdint>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class Shape;

class frmConfigDev : public SettingsDialog {
    Q_OBJECT
public:
    explicit frmConfigDev(Workspace& ws);
    void Load() override;

    void atabConfig_Click(int tab);
    void imgTools_Click(int index) override;
    void aoptUsrDevSetDate_Click();
    void xcmdUsrDevDn_Click(int k);
    void xcmdUsrDevUp_Click(int k);
    void xcmdOk_Click();
    void xcmdCancel_Click();

    std::array<QWidget*, 4> picMyTab{};
    // Tab 0: the instrument's settings.
    QComboBox* scmbLanguage;
    std::array<QLineEdit*, 5> txtUsrDevSet{};
    std::array<QPushButton*, 5> xcmdUsrDevDn{};
    std::array<QPushButton*, 5> xcmdUsrDevUp{};
    std::array<QLabel*, 7> lblUsrDevSet{};
    QRadioButton* aoptUsrDevSetDMA;
    QRadioButton* aoptUsrDevSetMDA;
    QRadioButton* aoptUsrDevSet12H;
    QRadioButton* aoptUsrDevSet24H;
    QButtonGroup* dateOptions;
    // Tab 1: the gains.
    std::array<QLabel*, 9> lblDevTitle{};
    std::array<QLineEdit*, 9> txtDevSet{};
    std::array<QLabel*, 9> lblDevUnit{};
    std::array<Shape*, 9> shpDevSet{};
    std::array<QPushButton*, 9> xcmdDevUp{};
    std::array<QPushButton*, 9> xcmdDevDn{};
    std::array<QComboBox*, 9> scmbDevSet{};
    // Tab 2: the owner.
    std::array<QLineEdit*, 5> txtRegister{};
    QPushButton* xcmdEnterPass;
    QCheckBox* achkRegIntro;
    QLabel* lblAt;
    // Tab 3: the out-of-range warnings (elements 2 and 3).
    std::array<QCheckBox*, 4> achkLabAlarm{};

    // The auto-off minutes and the keyboard percentage the boxes show; a box without a number
    // (the instrument gave none that fits) does not step.
    int16_t AutoOffCounter = 0;
    int16_t KeyboardCounter = 0;
    std::array<bool, 2> CounterKnown{true, true};

private:
    void buildSettingsTab();
    void buildGainsTab();
    void buildOwnerTab();
    void buildWarningsTab();
    void loadFromInstrument();
    void stepBox(int k, bool up);
};
