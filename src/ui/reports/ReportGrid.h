#pragma once

#include <functional>
#include <vector>

#include <QString>

#include "core/bills/BillKind.h"
#include "core/reports/ReportQuery.h"
#include "ui/framework/GridColumn.h"

class QWidget;

namespace hemu::ui {

class DataGrid;

/// The grid columns of a report variant.
std::vector<GridColumn> gridColumns(const std::vector<reports::ReportColumn>& columns);

/// Shows a report statement in a grid: the first rows at once from an open cursor, more as
/// the user scrolls, and the footer sums computed by the database over the whole result.
/// `shown` is the statement in the order shown, `base` the same rows unordered (for the sums).
/// Throws fb::DbError when the statement fails.
void showReport(DataGrid* grid, const reports::ReportDescription& report,
                const reports::ReportStatement& shown, const reports::ReportStatement& base, int variant);

/// Rows read per block while scrolling.
constexpr int kReportPageSize = 200;

/// Opens the bill window of a kind in view mode for a bill code. Tests replace it.
using BillViewer = std::function<void(bills::KindId kind, const QString& billCode, QWidget* parent)>;
void setBillViewer(BillViewer viewer);
void viewBill(bills::KindId kind, const QString& billCode, QWidget* parent);

/// Writes a report to a file chosen by the user (.xlsx, or .csv), every row, with a progress
/// dialog that can cancel. The columns are those visible in the grid, in screen order.
void exportReportToFile(QWidget* parent, DataGrid* grid, const reports::ReportDescription& report,
                        const reports::ReportStatement& statement, const QString& sheetName);

} // namespace hemu::ui
