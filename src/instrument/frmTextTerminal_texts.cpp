// The texts of the text receiver and of the instrument information window.
#include "core/LanguageManager.h"
#include "core/WindowTexts.h"
#include "instrument/InstrumentTexts.h"
#include "instrument/frmDevInfo.h"
#include "instrument/frmTextTerminal.h"
#include "platform/Forms.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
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
    using WindowTexts::Property::Caption;
    WindowTexts::Apply({
        {w.lblFormTitle, Caption, 680},
        {w.lblInfoTitle[0], Caption, 681},
        {w.lblInfoTitle[1], Caption, 690},
        {w.lblInfoTitle[2], Caption, 695},
        {w.chkAutoInfo, Caption, 699},
        {w.xcmdMakeReport, Caption, 700},
        {w.xcmdClose, Caption, 50},
    });
    // The rows' tags, in row order.
    static constexpr int tags[15] = {682, 684, 686, 688, 683, 685, 687, 689,
                                     691, 693, 692, 694, 696, 698, 697};
    for (int i = 0; i < 15; ++i) WindowTexts::Apply({{w.lblDevTag[i], Caption, tags[i]}});
}

void ApplyDevInfoTexts() {
    if (frmDevInfo* window = Forms::find<frmDevInfo>()) ApplyDevInfoTexts(*window);
}

} // namespace LanguageManager
