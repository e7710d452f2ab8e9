/*
 * Defines the shared copy source and the report's page-indexed value tables.
 */
#include "data/ReportCopy.h"

namespace ReportShared {

RptObject CopySource;
InfoArray RptInfoVals{};
InfoArray RptInfoStats{};
InfoArray RptInfoAlarms{};
GridArray RptGridData{};
GraphArray RptGraphData{};

} // namespace ReportShared
