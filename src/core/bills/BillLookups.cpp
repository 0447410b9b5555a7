/*
 * Runs three lookups that the bill windows use, each as a single statement on the given connection
 * with every value bound as a parameter. The first reads the names of warehouses whose state is
 * true. The second reads the stock quantity of one goods in one warehouse. The third reads the
 * past prices of a goods on one party's bills of the trade family.
 */
#include "core/bills/BillLookups.h"

#include "core/bills/BillFamily.h"

namespace hemu::bills {

QStringList warehousesInUse(fb::Connection& connection)
{
    const fb::ResultSet rs = fb::select(
        connection, QStringLiteral("SELECT CKName FROM ZlCKInfo where CKState=true ORDER BY CKNAME"));
    QStringList out;
    // Each name is trimmed of padding before it is returned, and the list keeps the order of the
    // SQL's ORDER BY CKNAME.
    for (int r = 0; r < rs.size(); ++r)
        out << rs.value(r, 0).toString().trimmed();
    return out;
}

std::optional<Decimal> stockQuantity(fb::Connection& connection, const QString& ckName, const QString& spCode)
{
    const QVariant qty = fb::scalar(
        connection, QStringLiteral("Select SpQty FROM STOCKINFO WHERE CKNAME=:sname and SPCODE=:sCode"),
        {{QStringLiteral("sname"), ckName}, {QStringLiteral("sCode"), spCode}});
    // An invalid value is taken to mean that no stock row matched, so a goods never stocked in
    // that warehouse yields nullopt rather than a zero quantity.
    if (!qty.isValid())
        return std::nullopt;
    return fb::toDecimal(qty);
}

fb::ResultSet recentPrices(fb::Connection& connection, const QString& billType, const QString& spCode,
                           const QString& cusCode, const QDate& from, const QDate& to)
{
    // Only the trade family's two table names go into the SQL text; the type, goods, party and
    // both dates are bound parameters.
    const BillFamily& f = tradeFamily();
    return fb::select(
        connection,
        QStringLiteral("SELECT a.BillCode, a.dDate, a.BILLMAN, b.SpPrice from %1 a, %2 b WHERE "
                       "a.BillType=:sType AND a.billcode=b.billcode and b.SpCode=:sSpCode and "
                       "a.CUSCODE=:sCusCode and a.dDate BETWEEN :dt1 and :dt2 ORDER BY a.dDate DESC, "
                       "a.BillCode DESC")
            .arg(f.headerTable, f.lineTable),
        {{QStringLiteral("sType"), billType},
         {QStringLiteral("sSpCode"), spCode},
         {QStringLiteral("sCusCode"), cusCode},
         {QStringLiteral("dt1"), from},
         {QStringLiteral("dt2"), to}});
}

} // namespace hemu::bills
