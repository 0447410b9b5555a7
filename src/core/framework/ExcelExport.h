#pragma once

#include <QString>

#include "core/framework/SheetTable.h"

namespace hemu::core {

/// Export of a grid's content to a spreadsheet file, the program's "导出" of every list.
namespace excel {

/// A name spreadsheet programs accept for a sheet: at most 31 characters, without []:*?/\,
/// "Sheet1" when nothing is left.
QString safeSheetName(const QString& name);
/// The file name the export writes: ".xlsx" appended unless the name ends in ".xlsx" or ".xls".
QString exportFileName(const QString& fileName);

/// Writes an Office Open XML workbook (.xlsx) with titles in bold, numbers with their
/// places and fitted column widths. False with *error set on failure.
bool writeXlsx(const QString& path, const QString& sheetName, const SheetTable& table,
               QString* error = nullptr);
/// Writes by the file's extension: ".xls" gives an Excel 97-2003 workbook, anything else .xlsx.
bool write(const QString& path, const QString& sheetName, const SheetTable& table, QString* error = nullptr);

} // namespace excel
} // namespace hemu::core
