// The main window's alarm boxes and unit selector.
#include "core/ConfigManager.h"
#include "core/UnitManager.h"
#include "core/WindowStates.h"
#include "data/GridShared.h"
#include "data/frmGrid.h"
#include "link/DevCommands.h"
#include "mainwindow/MDIMain.h"
#include "mainwindow/MainAlarms.h"
#include "platform/Basic.h"
#include "platform/Forms.h"
#include "tools/frmTools.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {
void refreshOpenGrid() {
    if (GridShared::OpenGridCount == 0) return;
    if (frmGrid* grid = Forms::find<frmGrid>()) grid->RefreshGridTab(false);
}

// A threshold's text after a unit change; a switched-off box keeps what it shows.
void showThreshold(QLineEdit* box, int k) {
    const float value = ConfigManager::CfgSingle[k];
    if (!MainAlarms::IsSwitchedOff(k, value)) box->setText(Basic::LocaleNumberText(value));
}
} // namespace

void MDIMain::txtAlarm_LostFocus(int k) {
    if (k < 0 || k > 3) return;
    const MainAlarms::BoxEdit edit = MainAlarms::EditBox(k, txtAlarm[k]->text());
    txtAlarm[k]->setText(edit.shown);
    ConfigManager::CfgSingle[k] = edit.value;
    // The tools panel keeps the same text; writing into it opens it.
    Forms::get<frmTools>()->txtAlarm[k]->setText(edit.shown);
    refreshOpenGrid();
}

void MDIMain::DoFusion() {
    const QSignalBlocker quiet(scmbUnit);
    scmbUnit->clear();
    for (int i = 0; i <= 15 && UnitManager::Units[i].InUse; ++i)
        scmbUnit->addItem(UnitManager::Units[i].Name);
    if (scmbUnit->count() > 0) scmbUnit->setCurrentIndex(0);
    // The instrument's unit is selected when it is one of the first eight listed.
    const uint8_t unit = DevCommands::OneUnit;
    if (unit < 8 && unit < scmbUnit->count()) scmbUnit->setCurrentIndex(unit);
}

void MDIMain::scmbUnit_Click(int entry) {
    const UnitManager::UnitDef* chosen = MainAlarms::UnitAt(entry - 1);
    if (!chosen) return;
    const UnitManager::UnitDef* old = MainAlarms::UnitAt(UnitManager::CurUnit);
    UnitManager::CurUnit = static_cast<uint8_t>(entry - 1);
    // Red marks a unit that takes part in no conversion.
    scmbUnit->setStyleSheet(
        QStringLiteral("QComboBox { color: %1; background-color: black; border: 1px solid white; "
                       "font-weight: bold; }")
            .arg(chosen->ConvId > 253 ? QStringLiteral("#ff0000") : QStringLiteral("#ffffff")));
    // A display unit the instrument gave out of the table's range has nothing to convert from.
    if (old) MainAlarms::ConvertThresholds(*old, *chosen);
    for (int k = 0; k < 4; ++k) showThreshold(txtAlarm[k], k);
    if (!old) return;

    if (GridWinState == 2) {
        if (frmGrid* grid = Forms::find<frmGrid>())
            for (int i = 0; i <= 4; ++i)
                grid->txtStats[i]->setText(
                    MainAlarms::ConvertStatText(grid->txtStats[i]->text(), *old, *chosen, i >= 3));
    }
    if (ToolsWinState == 2) {
        frmTools* tools = Forms::get<frmTools>();
        for (int k = 0; k <= 4; ++k) showThreshold(tools->txtAlarm[k], k);
        const QString first = tools->lblStatData[0]->text();
        if (!first.isEmpty() && first != GridShared::MixedUnitsText && first != UnitManager::NoValueText)
            for (int i = 0; i <= 4; ++i)
                tools->lblStatData[i]->setText(
                    MainAlarms::ConvertStatText(tools->lblStatData[i]->text(), *old, *chosen, i >= 3));
        refreshOpenGrid();
        const int32_t whole = ConfigManager::CfgBits(5);
        if (!(whole & 0x2000)) tools->ErrApplied_All();
        if (!(whole & 0x4000)) tools->StatApplied_All();
    }
}
