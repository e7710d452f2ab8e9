// The tools panel's texts.
#include "core/LanguageManager.h"
#include "core/WindowTexts.h"
#include "platform/Forms.h"
#include "tools/ToolsTexts.h"
#include "tools/frmTools.h"

#include <QLabel>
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
        {w.xcmdSetClock, Caption, 221},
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
        {w.xcmdUpgLocal, Caption, 223},
        {w.xcmdUpgNet, Caption, 227},
        {w.xcmdBeginUpg, Caption, 242},
        // Data analysis.
        {w.lblStatTitle[0], Caption, 185},
        {w.lblStatTitle[1], Caption, 184},
        {w.lblStatTitle[2], Caption, 186},
        {w.lblStatTitle[3], Caption, 187},
        {w.lblStatTitle[4], Caption, 188},
        {w.lblStatTitle[5], Caption, 189},
    });
    // The alarm-zone table: the zone of each row, then the count and share columns.
    for (int row = 1; row <= 7; ++row) headerCell(w.MSHGridErrors, row, 0, t[194 + row]);
    headerCell(w.MSHGridErrors, 0, 1, t[193]);
    headerCell(w.MSHGridErrors, 0, 2, QStringLiteral("%"));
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
}

void ApplyToolsTexts() {
    if (frmTools* window = Forms::find<frmTools>()) ApplyToolsTexts(*window);
}

} // namespace LanguageManager
