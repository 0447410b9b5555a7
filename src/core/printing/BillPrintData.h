#pragma once

#include <optional>

#include <QString>

#include "data/fb/ResultSet.h"

namespace hemu::fb {
class Connection;
}

namespace hemu::printing {

/// A stored bill as its print kind binds it: the header row and the lines (or the header
/// again for kinds whose header is their only dataset).
struct BillPrintRows
{
    fb::ResultSet header;
    fb::ResultSet lines;
    bool headerIsDetail = false;
};

/// Reads the bill with this code for a print kind; nothing when it does not exist (or the
/// kind is a report without a bill). Throws fb::DbError.
std::optional<BillPrintRows> readBillForPrint(fb::Connection& connection, int printKind, const QString& code);

/// Marks a printed bill (ISPRINT) for the kinds that keep the mark. Throws fb::DbError.
void markBillPrinted(fb::Connection& connection, int printKind, const QString& code);

} // namespace hemu::printing
