#include "mainwindow/MainAlarms.h"

#include "tools/ToolsLimits.h"

namespace MainAlarms {

BoxEdit EditBox(int box, const QString& typed) {
    // The limits are kept in the display unit: a typed one is a value of it.
    const ToolsLimits::LimitEdit edit =
        ToolsLimits::EditLimit(box, typed, UnitManager::UnitAt(UnitManager::CurUnit()));
    return {edit.shown, edit.value, edit.refused};
}

} // namespace MainAlarms
