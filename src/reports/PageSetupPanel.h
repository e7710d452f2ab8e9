#pragma once
// The report's page set-up as a panel of controls: the page format, the four margins with their
// arrows, a small page with the margin frame, and the report editor's snap step. The tools panel
// hosts it on its page-set-up page; what it sets is the report's, and the editor hears of it through
// the notices (reportPageFormatChanged, reportMarginsChanged). The rules are PageSetup's.
#include <QObject>
#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;
class Report;
class Shape;
class UpDown;

class PageSetupPanel : public QObject {
    Q_OBJECT
public:
    // Builds the controls on `page` (which owns them and the panel) and shows the report's set-up.
    PageSetupPanel(Report& report, QWidget* page);

    std::array<QRadioButton*, 3> aoptPageFormat{};
    std::array<QLineEdit*, 4> txtMargin{}; // left, right, top, bottom
    std::array<UpDown*, 4> udMargin{};
    std::array<Shape*, 3> shpPage{};
    QLineEdit* txtPageGrid = nullptr;
    UpDown* udPageGrid = nullptr;
    std::array<QLabel*, 5> lblPageConfig{};
    QWidget* picPageUnit = nullptr;
    std::array<QRadioButton*, 2> aoptRptUnit{};

    // The format handler also serves the report editor and works on the report it is given without a
    // loaded panel; the editor's page and the panel's small page are drawn again by the notice.
    static void aoptPageFormat_Click(Report& rpt, int16_t Index);
    void txtMargin_Change(int index);
    void txtMargin_LostFocus(int index);
    void udMargin_DownClick(int index);
    void udMargin_UpClick(int index);
    void txtPageGrid_Change();
    void udPageGrid_DownClick();
    void udPageGrid_UpClick();
    // The format, margin boxes and page-grid box from the stored page set-up (also on the notice
    // reportPageSetupChanged).
    void ShowPageSetup();
    // The format chosen and the small page, on the notice reportPageFormatChanged.
    void ShowPageFormat();
    // The small page with the report's margin frame, the page's size scaled.
    void DrawSmallPage();

    // The captions of the page set-up in the current language.
    void ApplyTexts();
    // The page unit (always centimetres) is not offered: its choice stays hidden and disabled.
    void HideUnitChoice();

    // A box's text red (a value refused) or black.
    static void SetTextColor(QLineEdit* box, bool red);

private:
    void redrawMargin();

    Report& report_;
};
