// The tools panel's texts.
#include "core/LanguageManager.h"
#include "core/WindowTexts.h"
#include "platform/Forms.h"
#include "tools/ToolsTexts.h"
#include "tools/frmTools.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace LanguageManager {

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

// Empties a list and fills it with the texts; selects entry `selected` (counted from 1, 0 none).
void fillList(QComboBox* list, std::initializer_list<QString> items, int selected) {
    const QSignalBlocker quiet(list);
    list->clear();
    for (const QString& item : items) list->addItem(item);
    list->setCurrentIndex(selected - 1);
}

} // namespace

void ApplyToolsTexts(frmTools& w) {
    using WindowTexts::Property::Caption;
    using WindowTexts::Property::ToolTip;
    const auto& t = LangText;
    WindowTexts::Apply({
        {w.imgResize, ToolTip, 51},
        {w.imgClose, ToolTip, 50},
        {w.imgTools[0], ToolTip, 13},
        {w.imgTools[1], ToolTip, 14},
        {w.imgTools[2], ToolTip, 11},
        {w.imgTools[3], ToolTip, 12},
        {w.imgTools[4], ToolTip, 15},
        // Instrument configuration.
        {w.lblConfig[0], Caption, 212},
        {w.lblConfig[1], Caption, 217},
        {w.lblDevConfigTag[0], Caption, 31},
        {w.lblDevConfigTag[1], Caption, 32},
        {w.lblDevConfigTag[2], Caption, 33},
        {w.lblDevConfigTag[3], Caption, 213},
        {w.lblDevConfigTag[4], Caption, 214},
        {w.lblDevConfigTag[5], Caption, 215},
        {w.lblDevConfigTag[6], Caption, 216},
        {w.xcmdRestoreConfig, Caption, 218},
        {w.xcmdSetClock, Caption, 221},
        {w.xcmdSaveConfig, Caption, 219},
        {w.xcmdEditConfig, Caption, 220},
        // Instrument file list.
        {w.lblFiles, Caption, 205},
        {w.lblFileLstHead[0], Caption, 206},
        {w.lblFileLstHead[1], Caption, 207},
        {w.xcmdOpen, Caption, 209},
        {w.xcmdRename, Caption, 210},
        {w.xcmdDelete, Caption, 211},
    });
    // Firmware upgrade: the row titles of the identity table, then its two column titles.
    for (int row = 1; row <= 4; ++row) headerCell(w.MSHGridUpg, row, 0, t[230 + row]);
    headerCell(w.MSHGridUpg, 0, 1, t[229]);
    headerCell(w.MSHGridUpg, 0, 2, t[230]);
    // The upgrade's advice label is not written here: it holds the advice or verdict of the moment
    // (text 240 is the verdict "no newer version"), which a language change must not replace.
    // Row 0 of the statistics is the minimum and row 1 the maximum: text 185 is the minimum's title,
    // 184 the maximum's.
    WindowTexts::Apply({
        {w.lblUpgrade[0], Caption, 222},
        {w.lblUpgrade[1], Caption, 228},
        {w.xcmdUpgLocal, Caption, 223},
        {w.xcmdUpgNet, Caption, 227},
        {w.xcmdBeginUpg, Caption, 242},
        // Data analysis.
        {w.lblGeneralStats, Caption, 183},
        {w.lblNormDistrib, Caption, 190},
        {w.lblMu, Caption, 975},
        {w.lblSigma, Caption, 976},
        {w.lblStatTitle[0], Caption, 185},
        {w.lblStatTitle[1], Caption, 184},
        {w.lblStatTitle[2], Caption, 186},
        {w.lblStatTitle[3], Caption, 187},
        {w.lblStatTitle[4], Caption, 188},
        {w.lblStatTitle[5], Caption, 189},
        {w.aoptStatApplied[0], Caption, 191},
        {w.aoptStatApplied[1], Caption, 192},
        {w.lblValueDistrib, Caption, 194},
        {w.lblGraphView, Caption, 202},
        {w.aoptErrApplied[0], Caption, 191},
        {w.aoptErrApplied[1], Caption, 192},
    });
    // The alarm-zone table: the zone of each row, then the count and share columns.
    for (int row = 1; row <= 7; ++row) headerCell(w.MSHGridErrors, row, 0, t[194 + row]);
    headerCell(w.MSHGridErrors, 0, 1, t[193]);
    headerCell(w.MSHGridErrors, 0, 2, QStringLiteral("%"));
    WindowTexts::Apply({
        // Filter.
        {w.lblDelCell, Caption, 159},
        {w.lblTimeFilter, Caption, 165},
        {w.lblApplyFilter, Caption, 171},
        {w.lblFrom, Caption, 166},
        {w.lblTo, Caption, 167},
        {w.achkDelCell[0], Caption, 160},
        {w.achkDelCell[1], Caption, 161},
        {w.achkDelCell[2], Caption, 162},
        {w.achkDelCell[3], Caption, 163},
        {w.achkDelCell[4], Caption, 164},
        {w.achkDelDate[0], Caption, 168},
        {w.achkDelDate[1], Caption, 169},
        {w.achkDelDate[2], Caption, 170},
        {w.aoptFilterApplied[0], Caption, 172},
        {w.aoptFilterApplied[1], Caption, 173},
        {w.xcmdUndoFilter, Caption, 180},
        {w.xcmdDoFilter, Caption, 179},
        // Alarm limits.
        {w.lblAlarmFrame[0], Caption, 153},
        {w.lblAlarmFrame[1], Caption, 156},
        {w.lblAlarms[0], Caption, 32},
        {w.lblAlarms[1], Caption, 33},
        {w.lblAlarms[2], Caption, 157},
        {w.lblAlarms[3], Caption, 158},
        {w.xcmdGetDevAlarms, Caption, 154},
        {w.xcmdSendDevAlarms, Caption, 155},
        // Reference and measuring mode.
        {w.lblMiscFrame[0], Caption, 174},
        {w.lblMiscFrame[1], Caption, 176},
        {w.lblAlarms[4], Caption, 175},
        {w.aoptMeasMode[0], Caption, 177},
        {w.aoptMeasMode[1], Caption, 178},
        {w.xcmdGetDevDiff, Caption, 154},
        {w.xcmdSendDevDiff, Caption, 155},
        {w.xcmdGetDevMeasMode, Caption, 154},
        {w.xcmdDiffApplied, Caption, 179},
        // Report object properties.
        {w.lblObjectProp[0], Caption, 249},
        {w.lblObjectProp[1], Caption, 250},
        {w.lblObjectProp[2], Caption, 251},
        {w.lblObjectProp[3], Caption, 252},
    });
    QStringList groups;
    for (char letter = 'A'; letter <= 'I'; ++letter)
        groups << t[264] + QLatin1Char(' ') + QLatin1Char(letter);
    {
        const QSignalBlocker quiet(w.scmbObjGroup);
        w.scmbObjGroup->clear();
        w.scmbObjGroup->addItem(t[300]);
        w.scmbObjGroup->addItems(groups);
        w.scmbObjGroup->setCurrentIndex(1);
    }
    fillList(w.scmbFont,
             {QStringLiteral("Arial"), QStringLiteral("Verdana"), QStringLiteral("Times New Roman"),
              QStringLiteral("Courier"), t[260]},
             1);
    fillList(w.scmbObjForeColor, {t[265], t[266], t[267], t[269]}, 1);
    fillList(w.scmbObjBackColor, {t[265], t[266], t[267], t[269]}, 2);
    fillList(w.scmbInfoType, {t[248], t[301], t[302], t[303], t[304], t[305], t[306], t[307]}, 0);
    {
        const QSignalBlocker quiet(w.scmbObjBackColor);
        w.scmbObjBackColor->setCurrentIndex(0);
    }
    {
        const QSignalBlocker quiet(w.txtObjName);
        w.txtObjName->setText(t[88]);
    }
    // Page set-up of the reports.
    WindowTexts::Apply({
        {w.lblPageConfig[0], Caption, 289},
        {w.lblPageConfig[1], Caption, 293},
        {w.lblPageConfig[2], Caption, 294},
        {w.lblPageConfig[3], Caption, 295},
        {w.lblPageConfig[4], Caption, 336},
        {w.aoptPageFormat[0], Caption, 290},
        {w.aoptPageFormat[1], Caption, 291},
        {w.aoptPageFormat[2], Caption, 292},
        {w.aoptRptUnit[0], Caption, 337},
        {w.aoptRptUnit[1], Caption, 338},
    });
    w.FitTableColumns();
}

void ApplyToolsTexts() {
    if (frmTools* window = Forms::find<frmTools>()) ApplyToolsTexts(*window);
}

} // namespace LanguageManager
