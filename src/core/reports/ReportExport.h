#pragma once

#include <functional>
#include <vector>

#include <QString>

#include "core/reports/ReportQuery.h"

namespace hemu {
struct Settings;
}

namespace hemu::fb {
class Connection;
}

namespace hemu::reports {

enum class ExportFormat
{
    Csv, // UTF-8, one header line of the captions, one line per row
    Xlsx
};

/// Called every few thousand rows with the number written so far; returning false cancels.
using ExportProgress = std::function<bool(qint64 rows)>;

struct ExportOutcome
{
    qint64 rows = 0;
    bool cancelled = false; // the file was removed
};

/// Writes every row of the statement (read from the database as it is written, so a result
/// of millions of rows never sits in memory) with the given columns, in the program's number
/// formats; the path "-" writes CSV to standard output. A cancelled or failed export leaves no file. Throws
/// fb::DbError on a database error and ReportError when the file cannot be written.
ExportOutcome exportReport(fb::Connection& connection, const ReportStatement& statement,
                           const std::vector<ReportColumn>& columns, const Settings& settings,
                           const QString& path, ExportFormat format, const QString& sheetName,
                           const ExportProgress& progress = {});

/// A value as the grid and the exports show it: numbers in the column's format, dates as
/// yyyy-mm-dd, booleans with the column's texts.
QString exportText(const ReportColumn& column, const QVariant& value, const Settings& settings);

} // namespace hemu::reports
