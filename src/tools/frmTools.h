#pragma once
// The tools panel: a narrow child window with five tool groups (instrument, reports, alarms and
// filters, data analysis, plug-ins), each with up to three tabs whose pages hold the tools.
//
// This form holds the frame and navigation, the alarm boxes, the statistics labels, the instrument's
// file list, configuration view and upgrade section; the tools behind them are filled in by their
// own modules.
#include "platform/ChildWindow.h"

#include <array>
#include <cstdint>

class QCheckBox;
class QRadioButton;
class Shape;
class UpDown;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QTableWidget;
class QTreeWidget;
class StatChart;

class frmTools : public ChildWindow {
    Q_OBJECT
public:
    frmTools();
    ~frmTools() override;

    void Load() override;
    void Unload() override;
    void RollChanged(bool rolledUp) override;

    // Icons, title and tab strip of the group in ToolGroup.
    void LoadTabs();
    // Sets up group `group`, brings its page `tab` to the front, then shows ToolGroupTab(ToolGroup)
    // on the tab strip.
    void LoadTabContainer(uint8_t group, int16_t tab);
    // Takes the linked instrument into the panel; UndoFusion clears it again.
    void DoFusion();
    void UndoFusion();
    // Recolours the panel from the configured colours.
    void Repaint();
    // Alarm-zone distribution and statistics of the whole current file (nothing while the data window
    // holds no file).
    void ErrApplied_All();
    void StatApplied_All();
    // The instrument's file list.
    void LoadFileList();
    // An instrument in its boot loader: the upgrade section with its identity, on the upgrade tab
    // (ToolGroup and ToolGroupTab set by the caller).
    void ShowBootLoader();
    // What a Bluetooth transfer brought: the configuration captions and the file list; the upgrade
    // section back to its advice.
    void ShowTransfer();
    // The alarm and reference boxes from the configured thresholds.
    void ShowThresholds();
    // The upgrade status and verdict of an earlier connection, emptied.
    void ClearUpgradeStatus();
    // Downloads the file list's entry (a double click or the open button) into a free slot and
    // shows it in the data window. Gives the slot, or 255 when nothing was opened (also while the
    // link is busy).
    uint8_t OpenListedFile(int entry);

    // The upgrade page's buttons: choose and check a firmware file, write it into the instrument,
    // open the maker's web page.
    void xcmdUpgLocal_Click();
    void xcmdBeginUpg_Click();
    void xcmdUpgNet_Click();

    // Report group, object page: shows the properties of the selected object.
    void LoadRptTool(int16_t SelObject, int16_t SelIndex);

    // Report group, page set-up (picTab3(1)). The format handler also serves the report editor and
    // works without a loaded panel; the editor's page is drawn again only while the editor is open.
    static void aoptPageFormat_Click(int16_t Index);
    void txtMargin_Change(int index);
    void txtMargin_LostFocus(int index);
    void udMargin_DownClick(int index);
    void udMargin_UpClick(int index);
    void txtPageGrid_Change();
    void udPageGrid_DownClick();
    void udPageGrid_UpClick();
    // The format, margin boxes and page-grid box from the stored page set-up.
    void ShowPageSetup();

    // The page in front (0..10 as ToolsShared::PageFor numbers them).
    int currentPage() const;
    // The group whose title and tabs the panel shows.
    uint8_t shownGroup() const { return shownGroup_; }

    // Frame.
    std::array<QLabel*, 5> imgTools{};
    QTabBar* atabTools;
    QStackedWidget* pages;

    // Alarm limits: low alarm, high alarm, low warning, high warning, differential reference.
    std::array<QLineEdit*, 5> txtAlarm{};
    std::array<QCheckBox*, 4> achkAlarm{};
    // Statistics: minimum, maximum, mean, range, standard deviation, count.
    std::array<QLabel*, 6> lblStatTitle{};
    std::array<QLabel*, 6> lblStatData{};
    QTableWidget* MSHGridErrors;
    // Histogram (12 rows: column 1 the counts, column 2 the normal curve) and the mean and sigma of
    // the curve in bins (read-only); the alarm-zone chart (one row, columns 1..6 the percentages).
    StatChart* MSChartDistrib;
    QLineEdit* txtMu;
    QLineEdit* txtSigma;
    StatChart* MSChartErrors;

    // Instrument: file list, configuration view and clock.
    QTreeWidget* lstFiles;
    std::array<QLabel*, 13> lblDevConfig{};
    QPushButton* xcmdSetClock;

    // Firmware upgrade.
    QProgressBar* apbarUpg;
    QLineEdit* txtUpgFile;
    QLabel* lblUpgStatus;
    QLabel* lblUpgHelp;
    QPushButton* xcmdUpgLocal;
    QPushButton* xcmdUpgNet;
    QPushButton* xcmdBeginUpg;
    QTableWidget* MSHGridUpg;

    // Page set-up.
    std::array<QRadioButton*, 3> aoptPageFormat{};
    std::array<QLineEdit*, 4> txtMargin{}; // left, right, top, bottom
    std::array<UpDown*, 4> udMargin{};
    std::array<Shape*, 3> shpPage{};
    QLineEdit* txtPageGrid = nullptr;
    UpDown* udPageGrid = nullptr;
    std::array<QLabel*, 5> lblPageConfig{};
    QWidget* picPageUnit = nullptr;
    std::array<QRadioButton*, 2> aoptRptUnit{};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPages();
    void buildPageSetup(QWidget* page);
    void tabChanged(int index);
    void groupClicked(int group);
    void showUpgradeAdvice(int text, int32_t color, bool startEnabled);

    uint8_t shownGroup_ = 0;
};
