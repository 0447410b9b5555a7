#pragma once

#include "core/printing/ReportData.h"

namespace hemu::printing {

/// Columns a print kind's callers bind, as the database reports them (bill header and line
/// tables, report statements, the label memory table). Master first, detail second; kinds
/// that bind one dataset twice give the same list twice.
std::pair<QStringList, QStringList> boundColumns(int type);

/// Believable data of a print kind with the given number of detail records, for the
/// designer's preview, the documentation images, tests and benchmarks. Includes the
/// standard variables with a sample company.
ReportData sampleReportData(int type, int detailRows);

} // namespace hemu::printing
