/*
 * Recomputes the stock of every warehouse and item from audited bills, using the movement table
 * from StockMovements. The SQL comes in two forms that give the same totals: a UNION with one
 * grouped join per movement, or one CASE-signed join per bill table and warehouse column.
 * recountStock runs either form into a map. checkStock reads the CASE form and STOCKINFO in one
 * read-only transaction and lists the keys where they differ, in both directions.
 */
#include "core/bills/StockCheck.h"

#include <algorithm>

#include "core/bills/StockMovements.h"

#include "data/fb/Connection.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"

namespace hemu::bills {

namespace {

QString quoted(const QString& literal)
{
    // Puts the value between single quotes as it stands; the quoted values are the movement
    // table's type codes.
    return QLatin1Char('\'') + literal + QLatin1Char('\'');
}

// The defining statement: one grouped join per movement, united.
QString unionSql()
{
    QStringList parts;
    for (const StockMovement& m : stockMovements()) {
        // An outgoing movement (sign < 0) is emitted as "0-SUM(...)", so its quantities subtract
        // from stock in the outer sum.
        QString s =
            QStringLiteral("SELECT %1.%2 AS CKNAME, %3.SPCODE, %4SUM(COALESCE(%3.%5,0)) AS SPQTY FROM %1, %3 "
                           "WHERE ")
                .arg(m.headerTable, m.warehouseColumn, m.lineTable,
                     m.sign < 0 ? QStringLiteral("0-") : QString(), m.quantityColumn);
        // A movement without a type column counts every audited bill of its header table, with no
        // type filter.
        if (!m.typeColumn.isEmpty())
            s += QStringLiteral("%1.%2=%3 AND ").arg(m.headerTable, m.typeColumn, quoted(m.type));
        s += QStringLiteral("%1.BILLCODE=%2.BILLCODE AND %1.ISSH=TRUE GROUP BY %1.%3, %2.SPCODE")
                 .arg(m.headerTable, m.lineTable, m.warehouseColumn);
        parts << s;
    }
    // The outer grouping adds up the movements, so each warehouse and item pair appears once.
    return QStringLiteral("SELECT K.CKNAME, K.SPCODE, SUM(K.SPQTY) AS SPQTY FROM (") +
           parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(") K GROUP BY K.CKNAME, K.SPCODE");
}

// One pass over each bill table and warehouse column: the sign comes from a CASE on the bill
// type, so the big BUSBILL join is read once instead of four times.
QString caseSql()
{
    // Movements that share a header table and warehouse column are read in one join. The first
    // member supplies the table names and the quantity column for the whole group.
    struct Group
    {
        const StockMovement* first;
        std::vector<const StockMovement*> members;
    };
    std::vector<Group> groups;
    for (const StockMovement& m : stockMovements()) {
        // A linear search keeps the groups in first-seen order, so the generated SQL is the same
        // on every call.
        auto it = std::find_if(groups.begin(), groups.end(), [&](const Group& g) {
            return g.first->headerTable == m.headerTable && g.first->warehouseColumn == m.warehouseColumn;
        });
        if (it == groups.end())
            groups.push_back({&m, {&m}});
        else
            it->members.push_back(&m);
    }
    QStringList parts;
    for (const Group& g : groups) {
        const StockMovement& m = *g.first;
        const QString q = QStringLiteral("COALESCE(B.%1,0)").arg(m.quantityColumn);
        QString sum;
        QString where = QStringLiteral("A.ISSH=TRUE");
        // Without a type column, only the first member's sign is used for the group.
        if (m.typeColumn.isEmpty()) {
            sum = (m.sign < 0 ? QStringLiteral("0-SUM(%1)") : QStringLiteral("SUM(%1)")).arg(q);
        } else {
            QStringList whens;
            QStringList types;
            // For example, two members X with sign +1 and Y with sign −1 give SUM(CASE A.col WHEN
            // 'X' THEN q WHEN 'Y' THEN 0-q ELSE 0 END).
            for (const StockMovement* x : g.members) {
                whens << QStringLiteral("WHEN %1 THEN %2%3")
                             .arg(quoted(x->type), x->sign < 0 ? QStringLiteral("0-") : QString(), q);
                types << quoted(x->type);
            }
            sum = QStringLiteral("SUM(CASE A.%1 %2 ELSE 0 END)")
                      .arg(m.typeColumn, whens.join(QLatin1Char(' ')));
            where += QStringLiteral(" AND A.%1 IN (%2)").arg(m.typeColumn, types.join(QLatin1Char(',')));
        }
        parts << QStringLiteral("SELECT A.%1 AS CKNAME, B.SPCODE, %2 AS SPQTY FROM %3 A JOIN %4 B ON "
                                "A.BILLCODE=B.BILLCODE WHERE %5 "
                                "GROUP BY A.%1, B.SPCODE")
                     .arg(m.warehouseColumn, sum, m.headerTable, m.lineTable, where);
    }
    return QStringLiteral("SELECT K.CKNAME, K.SPCODE, SUM(K.SPQTY) AS SPQTY FROM (") +
           parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(") K GROUP BY K.CKNAME, K.SPCODE");
}

} // namespace

QString stockRecountSql(RecountForm form)
{
    // Any form other than UnionOfGroups produces the CASE form.
    return form == RecountForm::UnionOfGroups ? unionSql() : caseSql();
}

std::map<StockKey, Decimal> recountStock(fb::Connection& connection, RecountForm form)
{
    const fb::ResultSet rows = fb::select(connection, stockRecountSql(form));
    std::map<StockKey, Decimal> out;
    for (int r = 0; r < rows.size(); ++r) {
        const StockKey key{rows.value(r, 0).toString().trimmed(), rows.value(r, 1).toString().trimmed()};
        // += merges rows whose names only become equal after trimming.
        out[key] += fb::toDecimal(rows.value(r, 2));
    }
    return out;
}

std::vector<StockDifference> checkStock(fb::Connection& connection)
{
    fb::Transaction tx(connection, fb::Transaction::Mode::ReadOnly);
    // Both reads in one transaction would still race with audits committed in between; a
    // read-committed snapshot is enough for an administrator's check on a quiet database.
    const fb::ResultSet counted = fb::select(tx, stockRecountSql(RecountForm::SingleCase));
    const fb::ResultSet stored =
        fb::select(tx, QStringLiteral("SELECT CKNAME, SPCODE, SPQTY FROM STOCKINFO"));
    // Committed before the comparison; the result sets are already in memory.
    tx.commit();

    std::map<StockKey, Decimal> expected;
    for (int r = 0; r < counted.size(); ++r)
        expected[{counted.value(r, 0).toString().trimmed(), counted.value(r, 1).toString().trimmed()}] +=
            fb::toDecimal(counted.value(r, 2));

    std::vector<StockDifference> diffs;
    for (int r = 0; r < stored.size(); ++r) {
        const StockKey key{stored.value(r, 0).toString().trimmed(), stored.value(r, 1).toString().trimmed()};
        const Decimal have = fb::toDecimal(stored.value(r, 2));
        const auto it = expected.find(key);
        // A stored row with no counted movement is expected to be 0. Matched keys are erased, so
        // what remains are counted stock pairs that have no STOCKINFO row.
        const Decimal want = it == expected.end() ? Decimal() : it->second;
        if (it != expected.end())
            expected.erase(it);
        // Decimals are compared exactly, so any nonzero gap is reported.
        if (have != want)
            diffs.push_back({key.first, key.second, have, want, false});
    }
    for (const auto& [key, want] : expected) {
        // Leftover counted pairs are flagged as missing rows, and zero totals are skipped. The
        // result lists STOCKINFO order first, then the missing rows in key order.
        if (!want.isZero())
            diffs.push_back({key.first, key.second, Decimal(), want, true});
    }
    return diffs;
}

} // namespace hemu::bills
