#pragma once
// The program settings dialog: four tabs (colours; link, language, step and CSV; grid; graph) with
// OK and Cancel, opened at the placement the settings command chose. It is not modal.
//
// The controls hold the choices while the dialog is open; OK stores them all, re-opens the link,
// reloads the language and re-colours and re-texts the open windows. Cancel stores nothing.
#include "instrument/SettingsDialog.h"

#include <QPixmap>
#include <array>
#include <cstdint>

class PictureBox;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class Shape;

class frmConfigSoft : public SettingsDialog {
    Q_OBJECT
public:
    explicit frmConfigSoft(Workspace& ws);

    void Load() override;

    // Commands, as the user gives them.
    void atabConfig_Click(int tab);
    void aoptCom_Click(int index);
    void lblColor_Click(QLabel* label);
    void xcmdOriginalColor_Click();
    void txtBluecom_Change();
    void udBluecom_Change(int step); // +1 up, -1 down
    void imgTools_Click(int index) override;
    void xcmdChgLang_Click();
    void xcmdOk_Click();
    void xcmdCancel_Click();

    // The colour a colour label shows (blue-green-red).
    static int32_t LabelColor(const QLabel* label);

    std::array<QWidget*, 4> picMyTab{};
    std::array<QFrame*, 6> shpSoftConfig{};
    std::array<QFrame*, 5> shpGridConfig{};
    std::array<QFrame*, 2> shpGraphCellConfig{};

    // Tab 0: colours.
    std::array<QLabel*, 8> lblSoftConfig{};
    std::array<QLabel*, 4> lblAlarmColorTitle{};
    std::array<QLabel*, 4> lblAlarmColor{};
    std::array<QLabel*, 4> lblMiscColorTitle{};
    std::array<QLabel*, 4> lblMiscColor{};
    QPushButton* xcmdOriginalColor;

    // Tab 1: link, language, step and CSV.
    std::array<QRadioButton*, 3> aoptCom{};
    QButtonGroup* aoptComGroup;
    QComboBox* scmbCom;
    QLineEdit* txtBluecom;
    QWidget* udBluecom;
    QToolButton* udBluecomUp;
    QToolButton* udBluecomDown;
    QCheckBox* achkAutoCheck;
    QCheckBox* achkSmartCheck;
    QCheckBox* achkStoScript;
    QLabel* lblLangSel;
    QComboBox* scmbLang;
    QPushButton* xcmdChgLang;
    QCheckBox* achkDevLang;
    QLabel* lblStepSel;
    QComboBox* scmbEditStep;
    QLabel* lblCsvSep;
    QComboBox* scmbCsvSep;
    QCheckBox* achkCsvTitle;
    QCheckBox* achkCsvScans;

    // Tab 2: grid.
    std::array<QLabel*, 5> lblGridConfig{};
    std::array<QRadioButton*, 3> aoptColAxis{};
    std::array<QRadioButton*, 3> aoptRowAxis{};
    std::array<QRadioButton*, 3> aoptCellComment{};
    std::array<QRadioButton*, 3> aoptCellImage{};
    std::array<QRadioButton*, 2> aoptCellAlarmColor{};
    QCheckBox* achkCellEditEnable;

    // Tab 3: graph.
    std::array<QLabel*, 2> lblGraphCellConfig{};
    std::array<QRadioButton*, 3> aoptCellShowCols{};
    QCheckBox* achkCellSplitBatch;
    QCheckBox* achkCellSplitID;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildColourTab();
    void buildLinkTab();
    void buildGridTab();
    void buildGraphTab();
    void setLinkEnables(int option);
    void storeOptions();
    void storeLanguage();
    void openLink();
    void checkSerialPort();
};
