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
    // The format options: 0 the PC format, 1 the paper format.
    WindowTexts::Apply({
        {w.lblPanel[0], Caption, 407},
        {w.aoptFormat[0], Caption, 407},
        {w.aoptFormat[1], Caption, 405},
        {w.lblFormTitle, Caption, 400},
        {w.imgClose, ToolTip, 50},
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
