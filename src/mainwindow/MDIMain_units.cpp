// The main window's alarm boxes and unit selector.
#include "core/AlarmLimits.h"
#include "core/ConfigManager.h"
#include "core/LanguageManager.h"
#include "core/MessageRequest.h"
#include "core/SettingNames.h"
#include "core/TextNumbers.h"
#include "core/UnitManager.h"
#include "core/WindowStates.h"
#include "data/GridShared.h"
#include "data/Workspace.h"
#include "datawindow/frmGrid.h"
#include "link/DevCommands.h"
#include "mainwindow/MDIMain.h"
#include "mainwindow/MainAlarms.h"
#include "platform/Basic.h"
#include "platform/Forms.h"
#include "reports/Report.h"
#include "tools/frmTools.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {
constexpr int TextAlarmLimits = Txt::ToolsAlarmLimitsPage;
constexpr int TextLimitsCrossed = Txt::LimitsCrossed;
constexpr int TextLimitNoNumber = Txt::LimitNoNumber;
} // namespace

void MDIMain::connectLimits() {
    // The boxes show the limits model, whoever changed it (this window, the tools panel, a transfer).
    AlarmLimits& limits = AlarmLimits::get();
    connect(&limits, &AlarmLimits::limitChanged, this, [this](int k) {
        if (k >= 0 && k < 4) txtAlarm[k]->setText(AlarmLimits::get().text(k));
    });
    connect(&limits, &AlarmLimits::enablesChanged, this, [this] {
        for (int k = 0; k < 4; ++k) txtAlarm[k]->setEnabled(AlarmLimits::get().enabled(k));
    });
}

void MDIMain::txtAlarm_LostFocus(int k) {
    if (k < 0 || k > 3) return;
    // Only a value the user typed changes a limit: passing through a box leaves it as it is.
    if (!txtAlarm[k]->isModified()) return;
    AlarmLimits& limits = AlarmLimits::get();
    const MainAlarms::BoxEdit edit = MainAlarms::EditBox(k, txtAlarm[k]->text());
    const int refusal = edit.refused                    ? TextLimitNoNumber
                        : limits.crosses(k, edit.value) ? TextLimitsCrossed
                                                        : 0;
    if (refusal) {
        txtAlarm[k]->setText(limits.text(k));
        General::ShowNotice(General::MessageKind::Refused, LanguageManager::LangText()[TextAlarmLimits],
                            LanguageManager::LangText()[refusal]);
        return;
    }
    limits.set(k, edit.value);
    txtAlarm[k]->setText(edit.shown);
    // The tools panel shows the same limit: an edit here opens it.
    Forms::get<frmTools>(Workspace::get(), Report::get());
    frmTools::ZoneRefresh(Workspace::get());
}

void MDIMain::DoFusion() {
    const QSignalBlocker quiet(scmbUnit);
    scmbUnit->clear();
    for (int i = 0; i <= 15 && UnitManager::Units()[i].InUse; ++i)
        scmbUnit->addItem(UnitManager::Units()[i].Name);
    if (scmbUnit->count() > 0) scmbUnit->setCurrentIndex(0);
    // The instrument's unit is selected when it is one of the first eight listed.
    const uint8_t unit = LinkState::Get().OneUnit;
    if (unit < 8 && unit < scmbUnit->count()) scmbUnit->setCurrentIndex(unit);
}

void MDIMain::scmbUnit_Click(int entry) {
    const UnitManager::UnitDef* chosen = UnitManager::UnitAt(entry - 1);
    if (!chosen) return;
    const UnitManager::UnitDef* old = UnitManager::UnitAt(UnitManager::CurUnit());
    UnitManager::CurUnit() = static_cast<uint8_t>(entry - 1);
    // Red marks a unit that takes part in no conversion.
    scmbUnit->setColours(chosen->ConvId > 253 ? Qt::red : Qt::white, Qt::black, Qt::white);
    // A display unit the instrument gave out of the table's range has nothing to convert from.
    // Every box that shows a limit (here and on an open tools panel) follows.
    if (old)
        AlarmLimits::get().convertUnit(*old, *chosen);
    else
        AlarmLimits::get().announceAll();
    if (!old) return;

    // The statistics shown follow, as numbers: the boxes and labels show them again.
    Workspace::get().statistics().convertTo(*chosen);
    if (ToolsWinState() == WinState::Open) {
        frmTools* tools = Forms::get<frmTools>(Workspace::get(), Report::get());
        if (Workspace::get().OpenGridCount != 0)
            if (frmGrid* grid = Forms::find<frmGrid>()) grid->RefreshGridTab(false);
        const int32_t whole = ConfigManager::CfgBits(CfgS::WholeFile);
        if (!(whole & 0x2000)) tools->ErrApplied_All();
        if (!(whole & 0x4000)) tools->StatApplied_All();
    }
}
