#pragma once

#include <QString>

#include "core/printing/ReportEngine.h"

namespace hemu::printing {

/// Writes the printed table as a workbook: one column per object of the detail band (left
/// to right), the report title and column titles once, every detail record as a row with
/// numbers as numbers (in the item's number format) and the totals row. Page headers and
/// footers repeated on every page are left out. Returns false with *error on failure.
bool exportXlsx(const PreparedReport& report, const QString& path, QString* error);

} // namespace hemu::printing
