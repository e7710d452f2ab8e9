#include "reports/ReportShared.h"

namespace ReportShared {

int16_t RptCloseCancel = 0;

void Reset() {
    RptCloseCancel = 0;
}

} // namespace ReportShared
