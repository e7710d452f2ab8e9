// The tools panel's texts.
#include "core/LanguageManager.h"
#include "core/TextNumbers.h"
#include "core/WindowTexts.h"
#include "tools/ToolsTexts.h"
#include "tools/frmTools.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace ToolsTexts {

namespace {

// A header cell of one of the panel's tables.
void headerCell(QTableWidget* table, int row, int column, const QString& text) {
    QTableWidgetItem* item = table->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignCenter);
        table->setItem(row, column, item);
    }
    item->setText(text);
}

using WindowTexts::Property::Caption;
using WindowTexts::Property::ToolTip;

// Each tool group's texts: a table of its controls and the numbers of their texts, and the few
// texts that fill a table's headers or a list.

void ApplyFrameTexts(frmTools& w) {
    WindowTexts::Apply({
        {w.imgResize, ToolTip, Txt::RollUpDown},
        {w.imgClose, ToolTip, Txt::Close},
        {w.imgTools[0], ToolTip, Txt::MenuInstrument},
        {w.imgTools[1], ToolTip, Txt::MenuReports},
        {w.imgTools[2], ToolTip, Txt::MenuFilter},
        {w.imgTools[3], ToolTip, Txt::MenuDataAnalysis},
        {w.imgTools[4], ToolTip, Txt::MenuPlugIns},
    });
}

void ApplyInstrumentTexts(frmTools& w) {
    WindowTexts::Apply({
        // Instrument configuration.
        {w.lblConfig[0], Caption, Txt::ToolsInstrumentConfiguration},
        {w.lblConfig[1], Caption, Txt::ToolsClockFurtherSettings},
        {w.lblDevConfigTag[0], Caption, Txt::Unit},
        {w.lblDevConfigTag[1], Caption, Txt::LowAlarm},
        {w.lblDevConfigTag[2], Caption, Txt::HighAlarm},
        {w.lblDevConfigTag[3], Caption, Txt::ToolsInstrumentReference},
        {w.lblDevConfigTag[4], Caption, Txt::ToolsPowerOffTime},
        {w.lblDevConfigTag[5], Caption, Txt::ToolsKeyboardSensitivity},
        {w.lblDevConfigTag[6], Caption, Txt::ToolsDateFormat},
        {w.xcmdRestoreConfig, Caption, Txt::ToolsRestoreConfiguration},
        {w.xcmdSetClock, Caption, Txt::ToolsSetClock},
        {w.xcmdSaveConfig, Caption, Txt::ToolsSaveConfiguration},
        {w.xcmdEditConfig, Caption, Txt::ToolsEditConfiguration},
        // Instrument file list.
        {w.lblFiles, Caption, Txt::ToolsInstrumentFiles},
        {w.lblFileLstHead[0], Caption, Txt::ToolsName},
        {w.lblFileLstHead[1], Caption, Txt::ToolsDate},
        {w.xcmdOpen, Caption, Txt::ToolsOpen},
        {w.xcmdRename, Caption, Txt::ToolsRename},
        {w.xcmdDelete, Caption, Txt::ToolsDelete},
    });
}

void ApplyFirmwareTexts(frmTools& w) {
    const auto& t = LanguageManager::LangText();
    // The row titles of the identity table, then its two column titles.
    for (int row = 1; row <= 4; ++row) headerCell(w.MSHGridUpg, row, 0, t[Txt::ToolsFirmwareFile + row]);
    headerCell(w.MSHGridUpg, 0, 1, t[Txt::ToolsInstrument]);
    headerCell(w.MSHGridUpg, 0, 2, t[Txt::ToolsFirmwareFile]);
    // The upgrade's advice label is not written here: it holds the advice or verdict of the moment
    // (Txt::ToolsUpgradeNotNewer is the verdict "no newer version"), which a language change must not
    // replace.
    WindowTexts::Apply({
        {w.lblUpgrade[0], Caption, Txt::ToolsFirmwareUpgrade},
        {w.lblUpgrade[1], Caption, Txt::ToolsUpgradeProgress},
        {w.xcmdUpgLocal, Caption, Txt::ToolsChooseFirmwareFile},
        {w.xcmdUpgNet, Caption, Txt::ToolsGetFirmwareFileFrom},
        {w.xcmdBeginUpg, Caption, Txt::ToolsStartUpgrade},
    });
}

void ApplyAnalysisTexts(frmTools& w) {
    // Row 0 of the statistics is the minimum and row 1 the maximum: Txt::ToolsMinimum is the
    // minimum's title, 184 the maximum's.
    WindowTexts::Apply({
        {w.lblGeneralStats, Caption, Txt::ToolsGeneralStatistics},
        {w.lblNormDistrib, Caption, Txt::ToolsNormalDistribution},
        {w.lblMu, Caption, Txt::MicroSign},
        {w.lblSigma, Caption, Txt::SecondsSign},
        {w.lblStatTitle[0], Caption, Txt::ToolsMinimum},
        {w.lblStatTitle[1], Caption, Txt::ToolsMaximum},
        {w.lblStatTitle[2], Caption, Txt::ToolsMean},
        {w.lblStatTitle[3], Caption, Txt::ToolsRange},
        {w.lblStatTitle[4], Caption, Txt::ToolsStandardDeviation},
        {w.lblStatTitle[5], Caption, Txt::ToolsCount},
        {w.aoptStatApplied[0], Caption, Txt::ToolsStatsWholeFile},
        {w.aoptStatApplied[1], Caption, Txt::ToolsStatsSelection},
        {w.lblValueDistrib, Caption, Txt::ToolsValueDistribution},
        {w.lblGraphView, Caption, Txt::ToolsGraphView},
        {w.aoptErrApplied[0], Caption, Txt::ToolsStatsWholeFile},
        {w.aoptErrApplied[1], Caption, Txt::ToolsStatsSelection},
    });
    // The alarm-zone table: the zone of each row, then the count and share columns.
    const auto& t = LanguageManager::LangText();
    for (int row = 1; row <= 7; ++row)
        headerCell(w.MSHGridErrors, row, 0, t[Txt::ToolsValueDistribution + row]);
    headerCell(w.MSHGridErrors, 0, 1, t[Txt::ToolsZoneCount]);
    headerCell(w.MSHGridErrors, 0, 2, QStringLiteral("%"));
}

void ApplyFilterTexts(frmTools& w) {
    WindowTexts::Apply({
        {w.lblDelCell, Caption, Txt::ToolsHideCells},
        {w.lblTimeFilter, Caption, Txt::ToolsTimeFilter},
        {w.lblApplyFilter, Caption, Txt::ToolsApplyFilter},
        {w.lblFrom, Caption, Txt::ToolsFrom},
        {w.lblTo, Caption, Txt::ToolsTo},
        {w.achkDelCell[0], Caption, Txt::ToolsAlarmValues},
        {w.achkDelCell[1], Caption, Txt::ToolsIsolatedAlarmValues},
        {w.achkDelCell[2], Caption, Txt::ToolsNormalValues},
        {w.achkDelCell[3], Caption, Txt::ToolsWarningValues},
        {w.achkDelCell[4], Caption, Txt::ToolsScanCells},
        {w.achkDelDate[0], Caption, Txt::ToolsInsideDateWindow},
        {w.achkDelDate[1], Caption, Txt::ToolsOutsideDateWindow},
        {w.achkDelDate[2], Caption, Txt::ToolsDatesOnly},
        {w.aoptFilterApplied[0], Caption, Txt::ToolsFilterWholeFile},
        {w.aoptFilterApplied[1], Caption, Txt::ToolsFilterSelection},
        {w.xcmdUndoFilter, Caption, Txt::ToolsUndoFilter},
        {w.xcmdDoFilter, Caption, Txt::ToolsApply},
    });
}

void ApplyLimitTexts(frmTools& w) {
    WindowTexts::Apply({
        // Alarm limits.
        {w.lblAlarmFrame[0], Caption, Txt::ToolsAlarmLimits},
        {w.lblAlarmFrame[1], Caption, Txt::ToolsWarningLimits},
        {w.lblAlarms[0], Caption, Txt::LowAlarm},
        {w.lblAlarms[1], Caption, Txt::HighAlarm},
        {w.lblAlarms[2], Caption, Txt::ToolsLowWarningLimit},
        {w.lblAlarms[3], Caption, Txt::ToolsHighWarningLimit},
        {w.xcmdGetDevAlarms, Caption, Txt::ToolsReadFromInstrument},
        {w.xcmdSendDevAlarms, Caption, Txt::ToolsSendInstrument},
        // Reference and measuring mode.
        {w.lblMiscFrame[0], Caption, Txt::ToolsReference},
        {w.lblMiscFrame[1], Caption, Txt::ToolsMeasuringMode},
        {w.lblAlarms[4], Caption, Txt::ToolsReferenceValue},
        {w.aoptMeasMode[0], Caption, Txt::ToolsAbsolute},
        {w.aoptMeasMode[1], Caption, Txt::ToolsDifferential},
        {w.xcmdGetDevDiff, Caption, Txt::ToolsReadFromInstrument},
        {w.xcmdSendDevDiff, Caption, Txt::ToolsSendInstrument},
        {w.xcmdGetDevMeasMode, Caption, Txt::ToolsReadFromInstrument},
        {w.xcmdDiffApplied, Caption, Txt::ToolsApply},
    });
}

// The buttons whose commands the program does not carry out: shown unavailable, each with its tip
// saying why. The panel's other code never enables them, whatever links or unlinks the instrument.
void ApplyUnavailableCommands(frmTools& w) {
    using WindowTexts::Property::Unavailable;
    WindowTexts::Apply({
        {w.xcmdRename, Unavailable, Txt::ToolsNoFileChanges},
        {w.xcmdDelete, Unavailable, Txt::ToolsNoFileChanges},
        {w.xcmdRestoreConfig, Unavailable, Txt::ToolsNoConfigChanges},
        {w.xcmdEditConfig, Unavailable, Txt::ToolsNoConfigChanges},
        {w.xcmdSaveConfig, Unavailable, Txt::ToolsNoConfigChanges},
        {w.xcmdSendDevDiff, Unavailable, Txt::ToolsNoReferenceSent},
    });
}

} // namespace

void ApplyToolsTexts(frmTools& w) {
    ApplyFrameTexts(w);
    ApplyInstrumentTexts(w);
    ApplyUnavailableCommands(w);
    ApplyFirmwareTexts(w);
    ApplyAnalysisTexts(w);
    ApplyFilterTexts(w);
    ApplyLimitTexts(w);
    w.ApplyReportPanelTexts();
    w.FitTableColumns();
    w.ShowGroupTexts();
    // The object page names its object again, with the lists and captions of its kind.
    w.RetextReportObject();
}

} // namespace ToolsTexts
