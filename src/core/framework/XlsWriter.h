#pragma once

#include <QByteArray>
#include <QString>

#include "core/framework/SheetTable.h"

namespace hemu::core {

/// Writes one sheet as an Excel 97-2003 workbook (.xls: BIFF8 records in an OLE2 compound
/// file), the format the import windows and older spreadsheet programs read.
class XlsWriter
{
public:
    /// The most rows (titles included) one .xls sheet can hold.
    static constexpr int kMaxRows = 65536;
    /// Excel keeps at most this many characters in one text cell of an .xls file.
    static constexpr int kMaxTextLength = 255;

    /// The complete file content. Throws std::runtime_error when the table does not fit.
    static QByteArray build(const QString& sheetName, const SheetTable& table);
    /// Writes the file; false with *error set on failure.
    static bool write(const QString& path, const QString& sheetName, const SheetTable& table, QString* error);
};

} // namespace hemu::core
