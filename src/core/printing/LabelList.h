#pragma once

#include <QStringList>

#include "data/fb/ResultSet.h"

namespace hemu::fb {
class Connection;
}

namespace hemu::printing {

/// Columns of the label selection list fmBarCode.
QStringList labelSelectionColumns();
/// Columns of the print list fmPrintBarCode (same values, spelled SpKg and SpSN there).
QStringList labelPrintColumns();

/// Rows for the selection list of the goods with these codes, in this order, each with
/// SpPrintQty 1; goods whose trimmed barcode is empty and unknown codes are left out.
fb::ResultSet labelSelectionRows(fb::Connection& connection, const QStringList& spCodes);

/// The print list: every selection row repeated SpPrintQty times, in order (a count of 0
/// or less gives no label). Built anew on each call, so printing twice never accumulates.
fb::ResultSet labelPrintList(const fb::ResultSet& selection);

} // namespace hemu::printing
