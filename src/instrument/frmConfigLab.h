#pragma once
// The lab-mode settings dialog: three tabs of options on how lab mode stores, numbers, groups and
// draws the instrument's values and warns about values out of range. OK stores them in the
// configuration; Cancel stores nothing; the tool images hand over to the other settings dialogs.
#include "instrument/SettingsDialog.h"

#include <array>

class QCheckBox;
class QLineEdit;
class QRadioButton;

class frmConfigLab : public SettingsDialog {
    Q_OBJECT
public:
    explicit frmConfigLab(Workspace& ws);
    void Load() override;

    void atabConfig_Click(int tab);
    void imgTools_Click(int index) override;
    void achkLabGroup_Click(int index);
    void txtLabGroup_Change();
    void xcmdOk_Click();
    void xcmdCancel_Click();

    std::array<QWidget*, 3> picMyTab{};
    std::array<QRadioButton*, 3> aoptLabStore{};
    std::array<QRadioButton*, 3> aoptLabInc{};
    std::array<QCheckBox*, 2> achkLabGroup{};
    QLineEdit* txtLabGroup;
    std::array<QRadioButton*, 5> aoptLabGraph{};
    std::array<QRadioButton*, 3> aoptLabTrace{};
    std::array<QCheckBox*, 2> achkLabAlarm{};
};
