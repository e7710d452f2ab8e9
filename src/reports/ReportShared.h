#pragma once
// State of the report subsystem shared with other windows. For now only what closing the report
// editor tells the main window; the reports fill this module in.
#include <cstdint>

namespace ReportShared {

// 1 when the user refused to close the report editor, 0 when it closed.
extern int16_t RptCloseCancel;

void Reset();

} // namespace ReportShared
