// The texts of the text receiver and of the instrument information window.
#include "core/LanguageManager.h"
#include "core/WindowTexts.h"
#include "instrument/InstrumentTexts.h"
#include "instrument/frmDevInfo.h"
#include "instrument/frmTextTerminal.h"
#include "platform/Forms.h"

#include <QLabel>
#include <QRadioButton>

namespace LanguageManager {

void ApplyTerminalTexts(frmTextTerminal& w) {
    using WindowTexts::Property::Caption;
    using WindowTexts::Property::ToolTip;
    WindowTexts::Apply({
        {w.lblFormTitle, Caption, 400},
        {w.imgClose, ToolTip, 50},
        {w.imgTools[0], ToolTip, 401},
        {w.imgTools[1], ToolTip, 402},
        {w.imgTools[2], ToolTip, 403},
        {w.imgTools[3], ToolTip, 404},
        {w.lblPanel[0], Caption, 407},
        {w.aoptRecvPC, Caption, 407},
        {w.aoptRecvPaper, Caption, 405},
    });
}

void ApplyTerminalTexts() {
    if (frmTextTerminal* window = Forms::find<frmTextTerminal>()) ApplyTerminalTexts(*window);
}

void ApplyDevInfoTexts(frmDevInfo& w) {
    WindowTexts::Apply({{w.lblFormTitle, WindowTexts::Property::Caption, 680}});
}

void ApplyDevInfoTexts() {
    if (frmDevInfo* window = Forms::find<frmDevInfo>()) ApplyDevInfoTexts(*window);
}

} // namespace LanguageManager
