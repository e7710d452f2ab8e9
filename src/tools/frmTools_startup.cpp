// The tools panel's start-up: frame, pages, every tool group's controls from the settings and the
// shared state, colours, texts, the instrument, then the group and tab to show. The controls are set
// with their signals held: no change handler runs while the start-up sets a value.
#include "core/AlarmLimits.h"
#include "core/ConfigManager.h"
#include "core/Instrument.h"
#include "core/LanguageManager.h"
#include "core/SavedRects.h"
#include "core/SettingNames.h"
#include "core/TextNumbers.h"
#include "core/UnitManager.h"
#include "core/WindowStates.h"
#include "data/GridSelect.h"
#include "data/GridShared.h"
#include "data/GridStats.h"
#include "data/ShownStatistics.h"
#include "link/DualComm.h"
#include "platform/Basic.h"
#include "platform/Colors.h"
#include "platform/MdiFrame.h"
#include "platform/PictureBox.h"
#include "platform/Shape.h"
#include "platform/StatChart.h"
#include "platform/Twips.h"
#include "tools/ToolsShared.h"
#include "tools/ToolsTexts.h"
#include "tools/ToolsView.h"
#include "tools/frmTools.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTableWidget>
#include <QTimeEdit>
#include <QTreeWidget>
#include <cmath>

namespace {
constexpr double PanelWidth = 4000;
constexpr double OpenHeight = 9255;
constexpr int RectElement = CfgR::ToolsLeft; // and the three after it

// Sets a check box without its handlers.
void setChecked(QAbstractButton* box, bool on) {
    const QSignalBlocker quiet(box);
    box->setChecked(on);
}

// A pair of options: option 0 by the bit, option 1 the opposite.
void setPair(const std::array<QRadioButton*, 2>& pair, bool first) {
    setChecked(first ? pair[0] : pair[1], true);
    setChecked(pair[1], !pair[0]->isChecked());
}

void formatCell(QTableWidget* table, int row, int column, bool bold) {
    QTableWidgetItem* item = table->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        table->setItem(row, column, item);
    }
    QFont font = table->font();
    font.setBold(bold);
    font.setPointSize(10);
    item->setFont(font);
    item->setTextAlignment(Qt::AlignCenter);
}

QString colorName(int32_t bgr) {
    return Colors::FromBgr(bgr).name();
}
} // namespace

void frmTools::Load() {
    using namespace ConfigManager;
    const auto& t = LanguageManager::LangText();
    // 1. The window at its saved corner; the resize rule makes it 4000 wide.
    setRectTwips(SavedRects::OnScreen(
        *this, QRectF(CfgWinRect()[CfgR::ToolsLeft], CfgWinRect()[CfgR::ToolsTop], 3990, OpenHeight)));
    // The panel keeps its column of the main window's area: the other windows open beside it.
    if (MdiFrame* frame = MdiFrame::instance()) frame->setSideWindow(this);
    // The designed width: the window's own differs from it only by the rounding to whole pixels.
    CfgWinRect()[CfgR::ToolsWidth] = static_cast<int32_t>(PanelWidth);
    // 2. and 3. Title, background and the tab strip's colours.
    atabTools->setStyleSheet(
        QStringLiteral("QTabBar::tab:selected { background: %1; } "
                       "QTabBar::tab { background: %2; border: 1px solid %3; color: %4; "
                       "padding: 2px 8px; } QTabBar::tab:hover:!selected { background: %5; }")
            .arg(colorName(0xCBEEFA), colorName(0xD1DBE0), colorName(0xB3BFC6), colorName(0x1A2123),
                 colorName(0xE8E8E8)));
    // 4. is done by the pages as they are built (buttons, fixed cells, lines and frames).
    // 5.
    ToolsWinState() = WinState::Open;
    // 6. The tab strip.
    {
        const QSignalBlocker quiet(atabTools);
        const int16_t tab = ToolsShared::ToolGroupTab()[std::min<uint8_t>(ToolsShared::ToolGroup(), 8)];
        if (tab >= 0 && tab < atabTools->count()) atabTools->setCurrentIndex(tab);
    }
    placeTwips(atabTools, 0, 1180, CfgWinRect()[CfgR::ToolsWidth] - 120, Twips::fromPx(height()));
    atabTools->show();
    atabTools->update();
    // 7. to 13. Tool bar, icons, frame icons, the zone table's size and the pages are placed by the
    // constructor at these same places; the icons get their pictures from LoadTabs.
    // 14. The filter pickers at now.
    const QDateTime now = QDateTime::currentDateTime();
    for (QTimeEdit* time : {DTPickTimeFrom, DTPickTimeTo}) {
        const QSignalBlocker quiet(time);
        time->setTime(now.time());
    }
    for (QDateEdit* date : {DTPickDateFrom, DTPickDateTo}) {
        const QSignalBlocker quiet(date);
        date->setDate(now.date());
    }
    // 15. and 16. The zone table's format and the charts' first data.
    startTables();
    // 17.
    LoadTabs();
    // 18. to 23. Limits, statistics, enables, filter checks, area options and filter times.
    startGroupControls();
    // 24. The file list's columns, emptied.
    lblFileLstHead[0]->setText(t[Txt::ToolsName]);
    lblFileLstHead[1]->setText(t[Txt::ToolsDate]);
    placeTwips(lblFileLstHead[0], 60, 420, 1335, 255);
    placeTwips(lblFileLstHead[1], 60 + 1335, 420, 2175, 255);
    lstFiles->clear();
    lstFiles->header()->resizeSection(0, Twips::toPx(1335 - 30));
    lstFiles->header()->resizeSection(1, Twips::toPx(2175));
    // 25. The upgrade table's format.
    MSHGridUpg->setEnabled(false);
    for (int c = 0; c < 3; ++c) MSHGridUpg->setColumnWidth(c, Twips::toPx(c == 0 ? 1005 : 1245));
    for (int r = 0; r < 5; ++r) MSHGridUpg->setRowHeight(r, Twips::toPx(360));
    for (int r = 0; r <= 4; ++r)
        for (int c = 0; c <= 2; ++c)
            if (r != 0 || c != 0) formatCell(MSHGridUpg, r, c, r == 0 || c == 0);
    // 26. to 28.
    Repaint();
    MSHGridUpg->setEnabled(true);
    ToolsTexts::ApplyToolsTexts(*this);
    // 29. The instrument, or none.
    if (ws_.instrument().state.Connected)
        DoFusion();
    else
        UndoFusion();
    // 30.
    LoadTabContainer(ToolsShared::ToolGroup(), ToolsShared::ToolGroupTab()[ToolsShared::ToolGroup()]);
    // 31. The filter dates; the times stay as step 23 set them.
    filterWindow_.DateFrom = DTPickDateFrom->date();
    filterWindow_.DateTo = DTPickDateTo->date();
    // 32. The report group's controls, with the report editor taken as closed meanwhile.
    const uint8_t reportState = RptWinState();
    RptWinState() = WinState::NotLoaded;
    startReportControls();
    RptWinState() = reportState;
    // 33. and 34. The plug-ins and the page unit are not offered.
    imgTools[4]->setEnabled(false);
    imgTools[4]->hide();
    HidePageUnitChoice();
    // 35. The normal curve's spin buttons hold twice its mean and sigma.
    for (auto [spin, value] :
         {std::pair{UpDnMu, ToolsShared::NormMu()}, std::pair{UpDnSigma, ToolsShared::NormSigma()}}) {
        const QSignalBlocker quiet(spin);
        spin->setValue(static_cast<int>(Basic::RoundHalfEven(2.0 * value)));
    }
    txtMu->setText(Basic::LocaleNumberText(ToolsShared::NormMu()));
    txtSigma->setText(Basic::LocaleNumberText(ToolsShared::NormSigma()));
    // The whole-file analysis of the tab loading above met the curve's boxes still empty: its curve
    // again.
    if (shownGroup_ == 3 && GridWinState() != WinState::NotLoaded && ws_.OpenGridCount != 0)
        StatDraw_NormalDistrib();
    SavedRects::KeepLive(*this, RectElement);
}

void frmTools::FitTableColumns() {
    // Each fit starts from the tables' own widths, so a column narrowed for the dashes it held
    // widens again for the texts of a file chosen later.
    static constexpr int UpgWidths[] = {1005, 1245, 1245};
    static constexpr int ErrorsWidths[] = {1640, 985, 985};
    for (QTableWidget* table : {MSHGridUpg, MSHGridErrors}) {
        const int* designed = table == MSHGridUpg ? UpgWidths : ErrorsWidths;
        std::vector<int> widths, needs;
        for (int c = 0; c < table->columnCount(); ++c) {
            int need = 0;
            for (int r = 0; r < table->rowCount(); ++r) {
                const QTableWidgetItem* item = table->item(r, c);
                if (item && !item->text().isEmpty())
                    need = std::max(need, QFontMetrics(item->font()).horizontalAdvance(item->text()) + 8);
            }
            widths.push_back(c < 3 ? Twips::toPx(designed[c]) : table->columnWidth(c));
            needs.push_back(need);
        }
        std::vector<int> fitted = ToolsView::FitColumns(widths, needs);
        // Within the table's own width where the texts leave room.
        int over = -table->viewport()->width();
        for (const int w : fitted) over += w;
        for (size_t c = fitted.size(); c-- > 0 && over > 0;) {
            const int take = std::min(over, fitted[c] - needs[c]);
            if (take <= 0) continue;
            fitted[c] -= take;
            over -= take;
        }
        for (int c = 0; c < table->columnCount(); ++c)
            table->setColumnWidth(c, fitted[static_cast<size_t>(c)]);
    }
}

void frmTools::startTables() {
    MSHGridErrors->setColumnWidth(0, Twips::toPx(1640));
    MSHGridErrors->setColumnWidth(1, Twips::toPx(985));
    MSHGridErrors->setColumnWidth(2, Twips::toPx(985));
    const QRect r = MSHGridErrors->geometry();
    MSHGridErrors->setGeometry(r.x(), r.y(), r.width(), Twips::toPx(2395));
    for (int row = 0; row <= 7; ++row) MSHGridErrors->setRowHeight(row, Twips::toPx(300));
    for (int c = 1; c <= 2; ++c) formatCell(MSHGridErrors, 0, c, false);
    for (int c = 1; c <= 2; ++c)
        for (int row = 1; row <= 7; ++row) {
            formatCell(MSHGridErrors, row, c, true);
            MSHGridErrors->item(row, c)->setText(UnitManager::NoValueText());
        }
    for (int k = 1; k <= 6; ++k) MSChartErrors->setData(1, k, 0);
    for (int bin = 1; bin <= 12; ++bin) {
        MSChartDistrib->setData(bin, 1, 0);
        MSChartDistrib->setData(bin, 2, 3);
    }
}

void frmTools::startGroupControls() {
    using namespace ConfigManager;
    // 18. The limits and the reference; a limit switched off shows no value.
    for (int k = 0; k < 5; ++k) {
        const QSignalBlocker quiet(txtAlarm[k]);
        txtAlarm[k]->setText(ws_.alarms().text(k));
    }
    // 19. The statistics of the current slot as they were last computed.
    const uint8_t slot = ws_.CurGridSlot;
    ws_.statistics().setPanel(slot < GridShared::SlotCount ? ws_.slot(slot).SelFigures : StatFigures{});
    // 20. The limits' enables, here and on the main window.
    showEnables();
    ws_.alarms().announceEnables();
    // 21. The filter's checks.
    const int32_t filter = CfgBits(CfgS::Filter);
    for (int k = 0; k < 5; ++k) setChecked(achkDelCell[k], (filter & (0x8000 >> k)) != 0);
    for (int k = 0; k < 3; ++k) setChecked(achkDelDate[k], (filter & (0x400 >> k)) != 0);
    // 22. Where the filter, the zones and the statistics apply.
    const int32_t area = CfgBits(CfgS::WholeFile);
    setPair(aoptFilterApplied, (area & 0x8000) != 0);
    setPair(aoptErrApplied, (area & 0x2000) != 0);
    setPair(aoptStatApplied, (area & 0x4000) != 0);
    // 23. The filter's times of day.
    const bool datesOnly = (filter & 0x100) != 0;
    filterWindow_.TimeTo = ToolsView::FilterTime(datesOnly, true, DTPickTimeTo->time());
    filterWindow_.TimeFrom = ToolsView::FilterTime(datesOnly, false, DTPickTimeFrom->time());
}
