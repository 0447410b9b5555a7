/*
 * Builds the two result sets of label printing. The first is a selection of goods looked up one
 * code at a time, each row carrying a print quantity of 1 in its last column. The second is a
 * print list that repeats each selected row by its quantity. Rows are copied unchanged under the
 * print column names, so the two column lists must keep the same order.
 */
#include "core/printing/LabelList.h"

#include "common/Decimal.h"
#include "core/printing/ValueFormat.h"
#include "data/fb/Connection.h"

namespace hemu::printing {

QStringList labelSelectionColumns()
{
    return {QStringLiteral("SpCode"),    QStringLiteral("SpName"),     QStringLiteral("Spkg"),
            QStringLiteral("SpPinPai"),  QStringLiteral("SpColor"),    QStringLiteral("SpDW"),
            QStringLiteral("SpSn"),      QStringLiteral("SpOutPrice"), QStringLiteral("SpNote"),
            QStringLiteral("SpPrintQty")};
}

QStringList labelPrintColumns()
{
    return {QStringLiteral("SpCode"),    QStringLiteral("SpName"),     QStringLiteral("SpKg"),
            QStringLiteral("SpPinPai"),  QStringLiteral("SpColor"),    QStringLiteral("SpDW"),
            QStringLiteral("SpSN"),      QStringLiteral("SpOutPrice"), QStringLiteral("SpNote"),
            QStringLiteral("SpPrintQty")};
}

fb::ResultSet labelSelectionRows(fb::Connection& connection, const QStringList& spCodes)
{
    fb::ResultSet out;
    out.columns = labelSelectionColumns();
    for (const QString& code : spCodes) {
        const fb::ResultSet rs = fb::select(connection,
                                            QStringLiteral("SELECT SPCODE, SPNAME, SPKG, SPPINPAI, SPCOLOR, "
                                                           "SPDW, SPSN, SPOUTPRICE, SPNOTE FROM ZLSPINFO "
                                                           "WHERE SPCODE=:sCode"),
                                            {{QStringLiteral("sCode"), code}});
        // Column 6 is SPSN in the SELECT above; a code with no matching row is left out too.
        if (rs.isEmpty() || rs.value(0, 6).toString().trimmed().isEmpty())
            continue; // no barcode, nothing to print
        std::vector<QVariant> row = rs.rows[0];
        // The appended 1 fills SpPrintQty, the tenth column.
        row.emplace_back(1);
        out.rows.push_back(std::move(row));
    }
    return out;
}

fb::ResultSet labelPrintList(const fb::ResultSet& selection)
{
    fb::ResultSet out;
    out.columns = labelPrintColumns();
    const int qty = selection.columnIndex(QStringLiteral("SpPrintQty"));
    for (const auto& row : selection.rows) {
        Decimal n;
        // The row is skipped when the SpPrintQty column is missing or toDecimal cannot read its
        // value. Otherwise the copies are the raw value divided by Decimal::kScale, and a result
        // of 0 or less prints none.
        if (qty < 0 || !toDecimal(row[static_cast<std::size_t>(qty)], &n))
            continue;
        const auto copies = n.raw() / Decimal::kScale;
        for (qint64 i = 0; i < copies; ++i)
            out.rows.push_back(row);
    }
    return out;
}

} // namespace hemu::printing
