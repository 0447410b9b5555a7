/*
 * Loads a stored bill's rows for printing and sets its printed mark; table names come from the
 * print kind's fixed info, and the bill code is bound as a parameter.
 */
#include "core/printing/BillPrintData.h"

#include "core/printing/BillType.h"
#include "data/fb/Transaction.h"

namespace hemu::printing {

std::optional<BillPrintRows> readBillForPrint(fb::Connection& connection, int printKind, const QString& code)
{
    const BillKindInfo kind = billKindInfo(printKind);
    // Report and label kinds have no header table, so nothing is read for them.
    if (kind.headerTable.isEmpty())
        return std::nullopt;
    BillPrintRows rows;
    // Table names come from the fixed kind table; the code is a parameter.
    rows.header =
        fb::select(connection, QStringLiteral("SELECT * FROM %1 WHERE BILLCODE=:sCode").arg(kind.headerTable),
                   {{QStringLiteral("sCode"), code}});
    if (rows.header.isEmpty())
        return std::nullopt;
    if (hasSeparateLines(printKind)) {
        rows.lines = fb::select(connection, lineStatement(printKind), {{QStringLiteral("sCode"), code}});
    } else {
        rows.lines = rows.header;
        rows.headerIsDetail = true;
    }
    return rows;
}

void markBillPrinted(fb::Connection& connection, int printKind, const QString& code)
{
    const QString table = billKindInfo(printKind).headerTable;
    // Kinds without a mark, kinds without a table and blank codes are skipped silently; an unknown
    // code updates no row and raises nothing.
    if (!marksBillPrinted(printKind) || table.isEmpty() || code.trimmed().isEmpty())
        return;
    fb::Transaction tx(connection);
    fb::exec(tx, QStringLiteral("UPDATE %1 SET ISPRINT=TRUE WHERE BILLCODE=:sCode").arg(table),
             {{QStringLiteral("sCode"), code}});
    tx.commit();
}

} // namespace hemu::printing
