#include "mainwindow/ResetAll.h"
// The list lives with the main window's start-up, which runs it first; the message window keeps its
// queue as window state, so the list includes it.

#include "core/AlarmLimits.h"
#include "core/ConfigManager.h"
#include "core/LanguageManager.h"
#include "core/MessageRequest.h"
#include "core/UnitManager.h"
#include "core/WindowStates.h"
#include "core/frmError.h"
#include "data/GridSelect.h"
#include "data/GridShared.h"
#include "data/GridStats.h"
#include "data/Workspace.h"
#include "graphs/GraphShared.h"
#include "link/Bluetooth.h"
#include "link/ConnectSequence.h"
#include "link/DevCommands.h"
#include "link/DevScript.h"
#include "link/DualComm.h"
#include "link/FirmwareUpgrade.h"
#include "link/MainStatus.h"
#include "link/MyUSB_Lib.h"
#include "link/TextReception.h"
#include "reports/Report.h"
#include "tools/ToolsShared.h"

void ResetAll() {
    // The link first: its ports and the device close before the state they fed is cleared.
    DualComm::Reset();
    MyUSB_Lib::Reset();
    Bluetooth::Reset();
    ConnectSequence::Reset();
    DevCommands::Reset();
    DevScript::Reset();
    FirmwareUpgrade::Reset();
    TextReception::Reset();
    // The base: settings, texts, units, the message window's fields and queue, window states.
    ConfigManager::Reset();
    AlarmLimits::get().Reset();
    LanguageManager::Reset();
    UnitManager::Reset();
    General::Reset();
    frmError::Reset();
    WindowStates::Reset();
    // What the windows share.
    GridShared::Reset(Workspace::get());
    GridShared::ResetStats(Workspace::get());
    Workspace::get().statistics().Reset();
    ToolsShared::Reset();
    Report::get().Reset();
    MainStatus::Reset();
}
