#pragma once

#include <QString>

#include "core/framework/SheetTable.h"

class QWidget;

namespace hemu::ui {

class DataGrid;

/// The visible columns of a grid in their screen order, every row of its list (rows not
/// yet fetched are read first), as the spreadsheet writers take them.
core::SheetTable gridToSheet(DataGrid* grid);

/// The 导出 button of every list (ToExcel): refuses an empty list and an existing file name,
/// writes .xlsx (or .xls when that name is given), and offers to open the file.
/// Returns true when a file was written.
bool exportGridToExcel(QWidget* parent, DataGrid* grid, const QString& sheetTitle);

} // namespace hemu::ui
