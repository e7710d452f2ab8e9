// The report editor's texts.
#include "core/LanguageManager.h"
#include "core/WindowTexts.h"
#include "platform/Forms.h"
#include "reports/ReportTexts.h"
#include "reports/frmReport.h"

#include <QLabel>

namespace LanguageManager {

void ApplyReportTexts() {
    frmReport* w = Forms::find<frmReport>();
    if (!w) return;
    using WindowTexts::Property::Caption;
    using WindowTexts::Property::ToolTip;
    WindowTexts::Apply({
        {w->lblFormTitle, Caption, 360},
        {w->imgClose, ToolTip, 50},
    });
}

} // namespace LanguageManager
