// The main window's alarm boxes and unit selector.
#include "core/AlarmLimits.h"
#include "core/LanguageManager.h"
#include "core/MessageRequest.h"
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
    // Whatever set the display unit, the selector names it and the statistics shown follow.
    connect(&limits, &AlarmLimits::displayUnitChanged, this, [this] {
        const uint8_t unit = UnitManager::CurUnit();
        const UnitManager::UnitDef* shown = UnitManager::UnitAt(unit);
        {
            const QSignalBlocker quiet(scmbUnit);
            if (unit < scmbUnit->count()) scmbUnit->setCurrentIndex(unit);
        }
        if (!shown || !shown->InUse) return;
        // Red marks a unit that takes part in no conversion.
        scmbUnit->setColours(shown->ConvId > 253 ? Qt::red : Qt::white, Qt::black, Qt::white);
        Workspace::get().statistics().convertTo(*shown);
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
    {
        const QSignalBlocker quiet(scmbUnit);
        scmbUnit->clear();
        for (int i = 0; i <= 15 && UnitManager::Units()[i].InUse; ++i)
            scmbUnit->addItem(UnitManager::Units()[i].Name);
    }
    if (scmbUnit->count() == 0) return;
    // The instrument's unit is selected when it is one of the first eight listed, else the first.
    // The display unit is the one selected, and the limits are shown in it.
    const uint8_t unit = LinkState::Get().OneUnit;
    AlarmLimits::get().setDisplayUnit(unit < 8 && unit < scmbUnit->count() ? unit : 0);
}

void MDIMain::scmbUnit_Click(int entry) {
    if (!UnitManager::UnitAt(entry - 1)) return;
    // Every box that shows a limit (here and on an open tools panel) and the statistics shown follow.
    AlarmLimits::get().setDisplayUnit(static_cast<uint8_t>(entry - 1), true);
    if (ToolsWinState() == WinState::Open) {
        frmTools* tools = Forms::get<frmTools>(Workspace::get(), Report::get());
        if (Workspace::get().OpenGridCount != 0)
            if (frmGrid* grid = Forms::find<frmGrid>()) grid->RefreshGridTab(false);
        // Each analysis page again over what it is set to: a page on the selection keeps the selection.
        tools->ShowAnalyses();
    }
}
