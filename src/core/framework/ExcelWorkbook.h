#pragma once

#include <memory>

#include <QString>
#include <QStringList>

#include "core/framework/SheetTable.h"

namespace hemu::core {

/// A workbook opened for import: .xls (Excel 97-2003) or .xlsx. Offers the sheet names in
/// workbook order and each sheet's column names (its first row) and rows in sheet order.
class ExcelWorkbook
{
public:
    /// Opens the file; throws std::runtime_error with a readable reason when it cannot be read.
    static ExcelWorkbook open(const QString& path);

    ExcelWorkbook(ExcelWorkbook&&) noexcept;
    ExcelWorkbook& operator=(ExcelWorkbook&&) noexcept;
    ~ExcelWorkbook();

    QStringList sheetNames() const;
    /// Reads one sheet. Trailing rows without any value are left out. Throws std::runtime_error.
    SheetData sheet(const QString& name) const;

private:
    ExcelWorkbook();
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace hemu::core
