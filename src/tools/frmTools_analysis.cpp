// The data-analysis pages: statistics with the histogram and its normal curve, and the alarm-zone
// table and chart, over the whole current file or (filled by the data window's selection handler)
// over the selection; the curve's mean and width; the colours of the zone table's rows.
#include "core/ConfigManager.h"
#include "core/UnitManager.h"
#include "core/WindowStates.h"
#include "data/GridShared.h"
#include "data/GridStats.h"
#include "data/ShownStatistics.h"
#include "data/Workspace.h"
#include "platform/Basic.h"
#include "platform/Colors.h"
#include "platform/FlexGrid.h"
#include "platform/StatChart.h"
#include "tools/ToolsEvents.h"
#include "tools/ToolsShared.h"
#include "tools/frmTools.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>

namespace {
constexpr int AreaWord = 5;
const QColor CountColor(80, 80, 80);
const QColor CurveColor(220, 220, 220);

void setTableText(QTableWidget* table, int row, int col, const QString& text) {
    QTableWidgetItem* item = table->item(row, col);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignCenter);
        table->setItem(row, col, item);
    }
    item->setText(text);
}

// The data window's grid of the current slot while it shows a file, else null.
FlexGrid* currentGrid(const Workspace& ws) {
    using namespace GridShared;
    if (GridWinState() == WinState::NotLoaded || ws.OpenGridCount == 0 || ws.CurGridSlot >= SlotCount)
        return nullptr;
    const ShownGrids* grids = ws.shownGrids();
    return grids ? grids->cellGrid(ws.CurGridSlot) : nullptr;
}
} // namespace

void frmTools::wireAnalysisTools() {
    for (int i = 0; i < 2; ++i) {
        connect(aoptStatApplied[i], &QRadioButton::clicked, this, [this, i] { aoptStatApplied_Click(i); });
        connect(aoptErrApplied[i], &QRadioButton::clicked, this, [this, i] { aoptErrApplied_Click(i); });
    }
    // Steps of half a bin: the mean up to 11 bins either side of the middle, sigma up to 12 bins.
    UpDnMu->setRange(-22, 22);
    UpDnSigma->setRange(0, 24);
    // The spin buttons show only their arrows: the boxes beside them show the values.
    for (QSpinBox* spin : {UpDnMu, UpDnSigma}) {
        spin->setSingleStep(1);
        spin->setStyleSheet(QStringLiteral("QSpinBox { color: transparent; selection-color: transparent; "
                                           "selection-background-color: transparent; }"));
    }
    // The statistics labels show the panel's figures of the shown statistics, in the unit they are in.
    connect(&ws_.statistics(), &ShownStatistics::panelChanged, this, [this] {
        const std::array<QString, 6> texts = ws_.statistics().panel().texts();
        for (int k = 0; k < 6; ++k) lblStatData[k]->setText(texts[static_cast<size_t>(k)]);
    });
    connect(UpDnMu, &QSpinBox::valueChanged, this, &frmTools::UpDnMu_Change);
    connect(UpDnSigma, &QSpinBox::valueChanged, this, &frmTools::UpDnSigma_Change);
    new ControlEvent(MSHGridErrors->viewport(), QEvent::MouseButtonPress, [this](QEvent* e) {
        auto* mouse = static_cast<QMouseEvent*>(e);
        const QModelIndex at = MSHGridErrors->indexAt(mouse->position().toPoint());
        if (!at.isValid()) return;
        MSHGridErrors_MouseDown(mouse->button() == Qt::LeftButton ? 1 : 2, at.row(), at.column());
    });
}

void frmTools::StatApplied_All() {
    FlexGrid* g = currentGrid(ws_);
    if (!g) return;
    const uint8_t slot = ws_.CurGridSlot;
    GridShared::ComputeSelectionStats(ws_.slot(slot), 1, 1, g->Rows(), g->Cols(), GridShared::StatValues,
                                      GridShared::IsGridRotated());
    ShowStatistics(ws_.slot(slot));
}

void frmTools::ErrApplied_All() {
    FlexGrid* g = currentGrid(ws_);
    if (!g) return;
    const uint8_t slot = ws_.CurGridSlot;
    GridShared::ComputeSelectionStats(ws_.slot(slot), 1, 1, g->Rows(), g->Cols(), GridShared::StatZones,
                                      GridShared::IsGridRotated());
    ShowZones(ws_.slot(slot));
}

void frmTools::ShowAnalyses() {
    const int32_t whole = ConfigManager::CfgBits(AreaWord);
    uint8_t selection = 0;
    if (whole & ToolsShared::WholeFileZones)
        ErrApplied_All();
    else
        selection |= GridShared::StatZones;
    if (whole & ToolsShared::WholeFileStatistics)
        StatApplied_All();
    else
        selection |= GridShared::StatValues;
    if (selection) selectionApplied(selection);
}

void frmTools::selectionApplied(uint8_t what) {
    FlexGrid* g = currentGrid(ws_);
    if (!g) return;
    FileSlot& fs = ws_.slot(ws_.CurGridSlot);
    // A scan cell alone gives its points' figures; any other block its cells'.
    const int row = g->Row(), col = g->Col(), rowSel = g->RowSel(), colSel = g->ColSel();
    if (row != rowSel || col != colSel || !GridShared::ComputeScanStats(fs, what))
        GridShared::ComputeSelectionStats(fs, row, col, rowSel, colSel, what, GridShared::IsGridRotated());
    if (what & GridShared::StatValues) ShowStatistics(fs);
    if (what & GridShared::StatZones) ShowZones(fs);
}

void frmTools::ShowStatistics(FileSlot& fs) {
    if (fs.Index >= GridShared::SlotCount) return;
    ws_.statistics().setPanel(fs.SelFigures);
    drawDistribution(true);
}

void frmTools::StatDraw_NormalDistrib() {
    drawDistribution(false);
}

void frmTools::drawDistribution(bool counts) {
    using namespace GridShared;
    const uint8_t slot = ws_.CurGridSlot;
    if (slot >= GridShared::SlotCount) return;
    // The histogram is of the figures shown: while they are no values (the no-value or the mixed-units
    // text) the slot's bins still hold an earlier computation's counts, and no bar is drawn.
    static const std::array<int32_t, HistogramBins + 1> none{};
    const bool values = ws_.statistics().panel().kind == StatFigures::Kind::Values;
    const auto& bins = values ? ws_.slot(slot).Histogram : none;
    // Every bin empty keeps the axis at 0 to 0: the chart then draws nothing.
    MSChartDistrib->setValueAxis(false, 0, HistogramAxisMax(bins));
    const double mu = Basic::LocaleTextToNumber(txtMu->text()).value_or(0);
    const double sigma = Basic::LocaleTextToNumber(txtSigma->text()).value_or(0);
    const auto curve = NormalCurve(bins, mu, sigma);
    for (int b = 1; b <= HistogramBins; ++b) {
        if (counts) MSChartDistrib->setData(b, 1, bins[b]);
        MSChartDistrib->setData(b, 2, curve[b]);
    }
    if (counts) MSChartDistrib->setColumnColor(1, CountColor);
    MSChartDistrib->setColumnColor(2, CurveColor);
    MSChartDistrib->update();
}

void frmTools::ShowZones(FileSlot& fs) {
    using namespace GridShared;
    if (fs.Index >= GridShared::SlotCount) return;
    for (int row = 1; row <= 7; ++row) setTableText(MSHGridErrors, row, 1, fs.AlarmStats[row - 1]);
    for (int row = 1; row <= 6; ++row) setTableText(MSHGridErrors, row, 2, fs.AlarmStats[9 + row].trimmed());
    setTableText(MSHGridErrors, 7, 2, QStringLiteral("100"));
    // Percentages and the mixed-units text need wider columns than the counts.
    FitTableColumns();
    for (int k = 1; k <= 6; ++k) MSChartErrors->setData(1, k, fs.AlarmStatsNum[9 + k]);
    MSChartErrors->update();
}

void frmTools::aoptStatApplied_Click(int i) {
    // The selection's statistics come with the next selection in the data window.
    if (i == 0) StatApplied_All();
    ToolsPages::SetCfgBit(AreaWord, ToolsShared::WholeFileStatistics, i == 0);
}

void frmTools::aoptErrApplied_Click(int i) {
    if (i == 0) ErrApplied_All();
    ToolsPages::SetCfgBit(AreaWord, ToolsShared::WholeFileZones, i == 0);
}

void frmTools::UpDnMu_Change() {
    ToolsShared::NormMu() = static_cast<float>(UpDnMu->value()) / 2.0f;
    txtMu->setText(Basic::LocaleNumberText(ToolsShared::NormMu()));
    StatDraw_NormalDistrib();
}

void frmTools::UpDnSigma_Change() {
    // A curve needs a width: the spin's 0 is taken as half a bin.
    if (UpDnSigma->value() == 0) {
        UpDnSigma->setValue(1);
        return;
    }
    ToolsShared::NormSigma() = static_cast<float>(UpDnSigma->value()) / 2.0f;
    txtSigma->setText(Basic::LocaleNumberText(ToolsShared::NormSigma()));
    StatDraw_NormalDistrib();
}

void frmTools::MSHGridErrors_MouseDown(int button, int row, int col) {
    // Rows 4 and 5 show the alarm zones, whose colours the alarms page sets; row 7 is the total.
    if (button != 1 || col < 1 || col > 2 || row < 1 || row > 6 || row == 4 || row == 5) return;
    const int slot = row <= 3 ? row + 14 : 18;
    const auto color = ToolsPages::PickColor(ConfigManager::CfgColor()[slot]);
    if (!color) return;
    ConfigManager::CfgColor()[slot] = *color;
    for (int c = 1; c <= 2; ++c) {
        if (!MSHGridErrors->item(row, c)) setTableText(MSHGridErrors, row, c, QString());
        MSHGridErrors->item(row, c)->setBackground(Colors::FromBgr(*color));
    }
}
