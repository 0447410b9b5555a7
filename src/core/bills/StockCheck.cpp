#include "core/bills/StockCheck.h"

#include "data/fb/Connection.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"

namespace hemu::bills {

namespace {

// (table, type, sign, warehouse column) of every grouped join of the defining statement.
struct Part
{
    const char* table;
    const char* type; // nullptr for tables without BILLTYPE
    const char* sign; // "" adds, "0-" subtracts
    const char* ck;
};

constexpr Part kParts[] = {
    {"BUSBILL", "JH", "", "CKNAME"},  {"BUSBILL", "TH", "0-", "CKNAME"},  {"BUSBILL", "XS", "0-", "CKNAME"},
    {"BUSBILL", "XT", "", "CKNAME"},  {"RKBILL", "RK", "", "CKNAME"},     {"RKBILL", "CK", "0-", "CKNAME"},
    {"LRBILL", "LR", "0-", "CKNAME"}, {"LRBILL", "LT", "", "CKNAME"},     {"LRBILL", "SC", "", "CKNAME"},
    {"DBBILL", nullptr, "", "INCK"},  {"DBBILL", nullptr, "0-", "OUTCK"}, {"PDBILL", nullptr, "", "CKNAME"},
};

QString unionSql()
{
    QStringList parts;
    for (const Part& p : kParts) {
        const QString t = QString::fromLatin1(p.table);
        QString s =
            QStringLiteral(
                "SELECT %1.%2 AS CKNAME, %1_2.SPCODE, %3SUM(COALESCE(%1_2.SPQTY,0)) AS SPQTY FROM %1, "
                "%1_2 WHERE ")
                .arg(t, QString::fromLatin1(p.ck), QString::fromLatin1(p.sign));
        if (p.type)
            s += QStringLiteral("%1.BILLTYPE='%2' AND ").arg(t, QString::fromLatin1(p.type));
        s += QStringLiteral("%1.BILLCODE=%1_2.BILLCODE AND %1.ISSH=TRUE GROUP BY %1.%2, %1_2.SPCODE")
                 .arg(t, QString::fromLatin1(p.ck));
        parts << s;
    }
    return QStringLiteral("SELECT K.CKNAME, K.SPCODE, SUM(K.SPQTY) AS SPQTY FROM (") +
           parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(") K GROUP BY K.CKNAME, K.SPCODE");
}

// One pass over each bill table: the sign comes from a CASE on the bill type, so the big
// BUSBILL join is read once instead of four times.
QString caseSql()
{
    const QString body = QStringLiteral(
        "SELECT A.CKNAME, B.SPCODE, SUM(CASE A.BILLTYPE WHEN 'JH' THEN COALESCE(B.SPQTY,0) WHEN 'XT' THEN "
        "COALESCE(B.SPQTY,0) ELSE 0-COALESCE(B.SPQTY,0) END) AS SPQTY FROM BUSBILL A JOIN BUSBILL_2 B ON "
        "A.BILLCODE=B.BILLCODE WHERE A.ISSH=TRUE AND A.BILLTYPE IN ('JH','TH','XS','XT') GROUP BY A.CKNAME, "
        "B.SPCODE "
        "UNION ALL "
        "SELECT A.CKNAME, B.SPCODE, SUM(CASE A.BILLTYPE WHEN 'RK' THEN COALESCE(B.SPQTY,0) ELSE "
        "0-COALESCE(B.SPQTY,0) END) FROM RKBILL A JOIN RKBILL_2 B ON A.BILLCODE=B.BILLCODE WHERE A.ISSH=TRUE "
        "AND "
        "A.BILLTYPE IN ('RK','CK') GROUP BY A.CKNAME, B.SPCODE "
        "UNION ALL "
        "SELECT A.CKNAME, B.SPCODE, SUM(CASE A.BILLTYPE WHEN 'LR' THEN 0-COALESCE(B.SPQTY,0) ELSE "
        "COALESCE(B.SPQTY,0) END) FROM LRBILL A JOIN LRBILL_2 B ON A.BILLCODE=B.BILLCODE WHERE A.ISSH=TRUE "
        "AND "
        "A.BILLTYPE IN ('LR','LT','SC') GROUP BY A.CKNAME, B.SPCODE "
        "UNION ALL "
        "SELECT A.INCK, B.SPCODE, SUM(COALESCE(B.SPQTY,0)) FROM DBBILL A JOIN DBBILL_2 B ON "
        "A.BILLCODE=B.BILLCODE "
        "WHERE A.ISSH=TRUE GROUP BY A.INCK, B.SPCODE "
        "UNION ALL "
        "SELECT A.OUTCK, B.SPCODE, 0-SUM(COALESCE(B.SPQTY,0)) FROM DBBILL A JOIN DBBILL_2 B ON "
        "A.BILLCODE=B.BILLCODE WHERE A.ISSH=TRUE GROUP BY A.OUTCK, B.SPCODE "
        "UNION ALL "
        "SELECT A.CKNAME, B.SPCODE, SUM(COALESCE(B.SPQTY,0)) FROM PDBILL A JOIN PDBILL_2 B ON "
        "A.BILLCODE=B.BILLCODE "
        "WHERE A.ISSH=TRUE GROUP BY A.CKNAME, B.SPCODE");
    return QStringLiteral("SELECT K.CKNAME, K.SPCODE, SUM(K.SPQTY) AS SPQTY FROM (") + body +
           QStringLiteral(") K GROUP BY K.CKNAME, K.SPCODE");
}

} // namespace

QString stockRecountSql(RecountForm form)
{
    return form == RecountForm::UnionOfGroups ? unionSql() : caseSql();
}

std::map<StockKey, Decimal> recountStock(fb::Connection& connection, RecountForm form)
{
    const fb::ResultSet rows = fb::select(connection, stockRecountSql(form));
    std::map<StockKey, Decimal> out;
    for (int r = 0; r < rows.size(); ++r) {
        const StockKey key{rows.value(r, 0).toString().trimmed(), rows.value(r, 1).toString().trimmed()};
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
        const Decimal want = it == expected.end() ? Decimal() : it->second;
        if (it != expected.end())
            expected.erase(it);
        if (have != want)
            diffs.push_back({key.first, key.second, have, want, false});
    }
    for (const auto& [key, want] : expected) {
        if (!want.isZero())
            diffs.push_back({key.first, key.second, Decimal(), want, true});
    }
    return diffs;
}

} // namespace hemu::bills
