#pragma once

#include <QString>

#include "core/printing/ReportEngine.h"

namespace hemu::printing {

/// Writes the printed table as a workbook: one column per object of the detail band (left
/// to right), the report title and column titles once, every detail record as a row with
/// numbers as numbers (as many places as printed) and the totals. The page header is
/// written once, page footers (page numbers, page subtotals) never. Returns false with
/// *error on failure.
bool exportXlsx(const PreparedReport& report, const QString& path, QString* error);

} // namespace hemu::printing
