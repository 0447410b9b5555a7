/*
 * Reads the stored bills and lines that pickers copy into a new bill, and turns those lines into
 * grid rows. openOrders and openOrderLines find the undelivered part of audited orders.
 * pickableBills and pickableLines read bills of any source kind, with the header column list cut
 * down to the columns the kind's family has. headerFromRow and linesFromRows turn result rows into
 * BillHeader and BillLine through readHeader and readLine. The two fill functions then write those
 * lines into a BillGrid, stopping at the grid's row count.
 */
#include "core/bills/BillPicking.h"

#include "core/bills/BillFamily.h"
#include "core/bills/BillGrid.h"
#include "core/bills/BillKind.h"
#include "core/bills/BillStatements.h"

namespace hemu::bills {

namespace {

// Header columns the other-bill picker shows, in its order; a family shows those it has.
const char* const kPickHeader[] = {"BILLCODE",  "BILLMAN", "DDATE",     "CUSCODE",    "CUSNAME",
                                   "MONEYTYPE", "SHTYPE",  "DBILLCODE", "INOUTTYPE",  "CKNAME",
                                   "ISSH",      "SHMAN",   "INPUTDATE", "LASTDATE",   "BILLMONEY",
                                   "BILLQTY",   "YHMONEY", "YSMONEY",   "GETEDMONEY", "BILLNOTE"};

// A column counts as present when it is one of the bookkeeping columns listed here, or the
// family's settled column, or named in the family's header list. For example, "YSMONEY" is kept
// only when f.header lists it or f.settled equals it.
bool familyHas(const BillFamily& f, const QString& column)
{
    static const QStringList state{QStringLiteral("BILLCODE"), QStringLiteral("ISSH"),
                                   QStringLiteral("SHMAN"), QStringLiteral("INPUTDATE"),
                                   QStringLiteral("LASTDATE")};
    if (state.contains(column) || column == f.settled)
        return true;
    for (const HeaderColumn& c : f.header) {
        if (column == QLatin1String(c.name))
            return true;
    }
    return false;
}

} // namespace

fb::ResultSet openOrders(fb::Connection& connection, const QString& cusCode)
{
    const BillFamily& f = orderFamily();
    // BILLQTY is compared with the family's delivered column, so an order whose delivered total
    // equals its quantity drops out. Only orders with ISSH=TRUE are offered.
    return fb::select(connection,
                      QStringLiteral("SELECT * FROM %1 WHERE CUSCODE=:sCode AND BILLQTY <> %2 AND ISSH=TRUE "
                                     "ORDER BY BILLCODE")
                          .arg(f.headerTable, f.delivered),
                      {{QStringLiteral("sCode"), cusCode.trimmed()}});
}

fb::ResultSet openOrderLines(fb::Connection& connection, const QString& orderCode)
{
    const BillFamily& f = orderFamily();
    return fb::select(connection,
                      QStringLiteral("SELECT * FROM %1 WHERE BILLCODE=:sBillCode AND SPQTY <> COALESCE(%2,0) "
                                     "ORDER BY SH")
                          .arg(f.lineTable, f.lineDelivered),
                      {{QStringLiteral("sBillCode"), orderCode.trimmed()}});
}

fb::ResultSet pickableBills(fb::Connection& connection, const BillKind& source, const QDate& from,
                            const QDate& to)
{
    const BillFamily& f = *source.family;
    QStringList cols;
    // Filtering keeps kPickHeader's order, so every family's picker shows its columns in the same
    // relative sequence.
    for (const char* c : kPickHeader) {
        if (familyHas(f, QString::fromLatin1(c)))
            cols << QString::fromLatin1(c);
    }
    // p is handed to typeCondition, and the same list is then bound to the finished SQL. Whatever
    // the appended type filter refers to is therefore bound along with the two dates.
    fb::Params p{{QStringLiteral("d1"), from}, {QStringLiteral("d2"), to}};
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE DDATE BETWEEN :d1 AND :d2")
                            .arg(cols.join(QStringLiteral(", ")), f.headerTable) +
                        typeCondition(source, p) + QStringLiteral(" ORDER BY BILLCODE");
    return fb::select(connection, sql, p);
}

fb::ResultSet pickableLines(fb::Connection& connection, const BillKind& source, const QString& code)
{
    return fb::select(
        connection,
        QStringLiteral("SELECT * FROM %1 WHERE BILLCODE=:sBillCode ORDER BY SH").arg(source.lineTable),
        {{QStringLiteral("sBillCode"), code.trimmed()}});
}

BillHeader headerFromRow(const BillFamily& family, const fb::ResultSet& rows, int row)
{
    BillHeader h;
    readHeader(family, rows, row, h);
    return h;
}

std::vector<BillLine> linesFromRows(const BillFamily& family, const fb::ResultSet& rows)
{
    std::vector<BillLine> out;
    for (int r = 0; r < rows.size(); ++r) {
        BillLine l;
        readLine(family, rows, r, l);
        out.push_back(l);
    }
    return out;
}

namespace {

void fillGoods(BillGrid& g, int r, const BillLine& l)
{
    g.setCell(r, LayoutColumns::kCode, l.spCode.trimmed());
    g.setCell(r, LayoutColumns::kName, l.spName.trimmed());
    g.setCell(r, LayoutColumns::kKg, l.spKg.trimmed());
    g.setCell(r, LayoutColumns::kDw, l.spDw.trimmed());
    g.setCell(r, LayoutColumns::kSn, l.spSn.trimmed());
    g.setCell(r, LayoutColumns::kPinPai, l.spPinPai.trimmed());
    g.setCell(r, LayoutColumns::kColor, l.spColor.trimmed());
}

} // namespace

void fillGridFromOrder(BillGrid& g, const std::vector<BillLine>& lines, const NumberFormats& f)
{
    const LayoutColumns& c = g.columns();
    // The loop stops at the smaller of the line count and the grid's row count, so lines beyond
    // the grid's rows are not copied.
    for (int r = 0; r < int(lines.size()) && r < g.rowCount(); ++r) {
        const BillLine& l = lines[size_t(r)];
        fillGoods(g, r, l);
        g.setCell(r, LayoutColumns::kPrice, f.priceText(l.price));
        // The quantity shown is what remains to deliver: ordered 10 with 4 already delivered gives
        // 6.
        g.setCell(r, LayoutColumns::kQty, f.countText(l.qty - l.dhQty));
        if (c.hasDiscount()) {
            g.setCell(r, c.jk, f.discountText(l.jk));
            g.setCell(r, c.jkPrice, f.priceText(l.jkPrice));
        }
        g.setCell(r, c.money, f.moneyText(l.money));
        g.setCell(r, c.note, l.note.trimmed());
        // A negative cost index means the layout has no cost column, and the cost is skipped.
        if (c.cost >= 0)
            g.setCell(r, c.cost, f.priceText(l.inPrice));
    }
}

void fillGridFromSource(BillGrid& g, const BillKind& source, const std::vector<BillLine>& lines,
                        const NumberFormats& f)
{
    const LayoutColumns& c = g.columns();
    // A source family with a discounted-price column is treated as a trade bill. Families without
    // one take the undiscounted branch below.
    const bool trade = !source.family->discountedPrice.isEmpty();
    for (int r = 0; r < int(lines.size()) && r < g.rowCount(); ++r) {
        const BillLine& l = lines[size_t(r)];
        fillGoods(g, r, l);
        g.setCell(r, LayoutColumns::kQty, f.countText(l.qty));
        g.setCell(r, c.note, l.note.trimmed());
        g.setCell(r, c.money, f.moneyText(l.money));
        if (!c.hasDiscount()) {
            // A layout without a discount has room for only one price. A trade line with price 10
            // and discount 0.9 shows its discounted price 9, and any other line shows its plain
            // price.
            g.setCell(r, LayoutColumns::kPrice, f.priceText(trade ? l.jkPrice : l.price));
            continue;
        }
        g.setCell(r, LayoutColumns::kPrice, f.priceText(l.price));
        if (trade) {
            g.setCell(r, c.jk, f.discountText(l.jk));
            g.setCell(r, c.jkPrice, f.priceText(l.jkPrice));
            if (c.cost >= 0)
                g.setCell(r, c.cost, f.priceText(l.inPrice));
        } else {
            // A non-trade source carries no discount, so the row gets discount 1 and a discounted
            // price equal to the price. This keeps recalculate's 折后价 = 单价 × 折扣 consistent for the
            // row.
            g.setCell(r, c.jk, QStringLiteral("1"));
            g.setCell(r, c.jkPrice, f.priceText(l.price));
            if (c.cost >= 0)
                g.setCell(r, c.cost, f.priceText(l.price));
        }
    }
}

} // namespace hemu::bills
