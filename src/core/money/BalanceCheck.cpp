/*
 * Recomputes stored money totals from audited (ISSH) documents and reports each stored value that
 * differs, without writing anything. checkBalances runs four checks in one read-only transaction
 * and appends to one list in this order: trade bills' settled amounts and ISOVER flags, opening
 * balances' settled amounts, partners' advance balances, and bank account balances. Each
 * BalanceDiff names the table, the row's code, the column, and the stored and expected values as
 * text.
 */
#include "core/money/BalanceCheck.h"

#include <map>

#include "data/fb/Query.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"

namespace hemu::core {
namespace {

// Gives the text form of an amount for a BalanceDiff, so stored and expected values print alike.
QString money(Decimal d)
{
    return d.toPlainString();
}

QString boolText(bool b)
{
    return b ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

// What audited receipt/payment lines settled on each referenced code, and how many lines.
const char* kSettled = "SELECT l.BUSBILLCODE AS CODE, SUM(l.GETEDMONEY) AS SETTLED, COUNT(*) AS NLINES "
                       "FROM SKFKBILL_2 l JOIN SKFKBILL h ON h.BILLCODE=l.BILLCODE WHERE h.ISSH=TRUE "
                       "GROUP BY l.BUSBILLCODE";

// Covers the four trade bill types XS, XT, JH and TH. A bill without audited lines gets NULL in
// the joined SETTLED and NLINES columns.
void checkTradeBills(fb::Transaction& tx, std::vector<BalanceDiff>& out)
{
    const fb::ResultSet rs = fb::select(
        tx, QStringLiteral(
                "SELECT b.BILLCODE, b.BILLTYPE, b.YSMONEY, b.GETEDMONEY, b.ISOVER, s.SETTLED, s.NLINES "
                "FROM BUSBILL b LEFT JOIN (%1) s ON s.CODE=b.BILLCODE WHERE b.BILLTYPE IN "
                "('XS','XT','JH','TH') ORDER BY b.BILLCODE")
                .arg(QString::fromLatin1(kSettled)));
    for (int r = 0; r < rs.size(); ++r) {
        const QString code = rs.value(r, 0).toString();
        const QString type = rs.value(r, 1).toString().trimmed();
        const Decimal ys = fb::toDecimal(rs.value(r, 2));
        const Decimal stored = fb::toDecimal(rs.value(r, 3));
        const bool over = rs.value(r, 4).toBool();
        // A return's lines carry negative amounts and raise its settled amount by their size.
        const bool isReturn = type == QLatin1String("XT") || type == QLatin1String("TH");
        const Decimal settled = fb::toDecimal(rs.value(r, 5));
        // For example, a return settled by lines totalling -50 has SETTLED -50, so its GETEDMONEY
        // is expected to be 50.
        const Decimal expected = isReturn ? -settled : settled;
        const bool anyLine = rs.value(r, 6).toLongLong() > 0;
        if (stored != expected)
            out.push_back({QStringLiteral("BUSBILL"), code, QStringLiteral("GETEDMONEY"), money(stored),
                           money(expected)});
        // A bill should be marked over when its YSMONEY equals the expected settled amount.
        const bool expectedOver = ys == expected;
        // A wrong flag is reported only when the bill has audited lines or is marked over. A bill
        // with no lines that is not marked over is never reported, whatever its amounts.
        if (over != expectedOver && (anyLine || over))
            out.push_back({QStringLiteral("BUSBILL"), code, QStringLiteral("ISOVER"), boolText(over),
                           boolText(expectedOver)});
    }
}

// Opening balances are matched to the same settled sums by BILLCODE, with no sign flip.
void checkOpenings(fb::Transaction& tx, std::vector<BalanceDiff>& out)
{
    const fb::ResultSet rs = fb::select(
        tx, QStringLiteral("SELECT i.BILLCODE, i.GETEDMONEY, s.SETTLED FROM INITMONEY i LEFT JOIN (%1) s ON "
                           "s.CODE=i.BILLCODE ORDER BY i.BILLCODE")
                .arg(QString::fromLatin1(kSettled)));
    for (int r = 0; r < rs.size(); ++r) {
        const Decimal stored = fb::toDecimal(rs.value(r, 1));
        const Decimal expected = fb::toDecimal(rs.value(r, 2));
        if (stored != expected)
            out.push_back({QStringLiteral("INITMONEY"), rs.value(r, 0).toString(),
                           QStringLiteral("GETEDMONEY"), money(stored), money(expected)});
    }
}

void checkPartners(fb::Transaction& tx, std::vector<BalanceDiff>& out)
{
    // Per partner and type: audited advances minus audited receipts/payments drawn on them.
    const fb::ResultSet moves = fb::select(
        tx,
        QStringLiteral("SELECT CUSCODE, BILLTYPE, SUM(BILLMONEY) FROM (SELECT CUSCODE, BILLTYPE, BILLMONEY "
                       "FROM YSYFMONEY WHERE ISSH=TRUE UNION ALL SELECT CUSCODE, BILLTYPE, 0-BILLMONEY FROM "
                       "SKFKBILL WHERE ISSH=TRUE AND YSYF=TRUE) k GROUP BY CUSCODE, BILLTYPE"));
    // first is YSMONEY (BILLTYPE 1) and second is YFMONEY (BILLTYPE 2); other types are ignored.
    // For example, an audited type-1 advance of 1000 and an audited drawn type-1 receipt of 300
    // for the same partner give first = 700.
    std::map<QString, std::pair<Decimal, Decimal>> expected; // YSMONEY, YFMONEY
    for (int r = 0; r < moves.size(); ++r) {
        auto& e = expected[moves.value(r, 0).toString()];
        const int type = moves.value(r, 1).toInt();
        if (type == 1)
            e.first += fb::toDecimal(moves.value(r, 2));
        else if (type == 2)
            e.second += fb::toDecimal(moves.value(r, 2));
    }
    const fb::ResultSet rs =
        fb::select(tx, QStringLiteral("SELECT CUSCODE, YSMONEY, YFMONEY FROM ZLCUSTOM ORDER BY CUSCODE"));
    for (int r = 0; r < rs.size(); ++r) {
        const QString code = rs.value(r, 0).toString();
        const auto it = expected.find(code);
        // A partner missing from the sums is compared with default-constructed Decimals.
        const auto e = it == expected.end() ? std::pair<Decimal, Decimal>() : it->second;
        const Decimal ys = fb::toDecimal(rs.value(r, 1));
        const Decimal yf = fb::toDecimal(rs.value(r, 2));
        if (ys != e.first)
            out.push_back(
                {QStringLiteral("ZLCUSTOM"), code, QStringLiteral("YSMONEY"), money(ys), money(e.first)});
        if (yf != e.second)
            out.push_back(
                {QStringLiteral("ZLCUSTOM"), code, QStringLiteral("YFMONEY"), money(yf), money(e.second)});
    }
}

// Per BANKCODE, this adds SZBILL rows of the income type, SKFKBILL type-1 rows not drawn on
// advances and type-1 advances. It subtracts expense rows, SKFKBILL type-2 rows and type-2
// advances. IS DISTINCT FROM TRUE treats a NULL YSYF as not drawn.
void checkAccounts(fb::Transaction& tx, std::vector<BalanceDiff>& out)
{
    const fb::ResultSet moves = fb::select(
        tx,
        QStringLiteral(
            "SELECT BANKCODE, SUM(M) FROM (SELECT BANKCODE, BILLMONEY AS M FROM SZBILL WHERE ISSH=TRUE AND "
            "SZTYPE=:sIn UNION ALL SELECT BANKCODE, 0-BILLMONEY FROM SZBILL WHERE ISSH=TRUE AND SZTYPE=:sOut "
            "UNION ALL SELECT BANKCODE, BILLMONEY FROM SKFKBILL WHERE ISSH=TRUE AND BILLTYPE=1 AND YSYF IS "
            "DISTINCT FROM TRUE UNION ALL SELECT BANKCODE, 0-BILLMONEY FROM SKFKBILL WHERE ISSH=TRUE AND "
            "BILLTYPE=2 AND YSYF IS DISTINCT FROM TRUE UNION ALL SELECT BANKCODE, BILLMONEY FROM YSYFMONEY "
            "WHERE ISSH=TRUE AND BILLTYPE=1 UNION ALL SELECT BANKCODE, 0-BILLMONEY FROM YSYFMONEY WHERE "
            "ISSH=TRUE AND BILLTYPE=2) k GROUP BY BANKCODE"),
        {{QStringLiteral("sIn"), QStringLiteral("日常收入")},
         {QStringLiteral("sOut"), QStringLiteral("日常支出")}});
    std::map<QString, Decimal> expected;
    for (int r = 0; r < moves.size(); ++r)
        expected[moves.value(r, 0).toString()] = fb::toDecimal(moves.value(r, 1));
    const fb::ResultSet rs =
        fb::select(tx, QStringLiteral("SELECT BANKCODE, BANKMONEY FROM ZLBANK ORDER BY BANKCODE"));
    // Only ZLBANK rows are walked, so a sum whose code has no ZLBANK row is never reported.
    for (int r = 0; r < rs.size(); ++r) {
        const QString code = rs.value(r, 0).toString();
        const auto it = expected.find(code);
        const Decimal e = it == expected.end() ? Decimal() : it->second;
        const Decimal stored = fb::toDecimal(rs.value(r, 1));
        if (stored != e)
            out.push_back(
                {QStringLiteral("ZLBANK"), code, QStringLiteral("BANKMONEY"), money(stored), money(e)});
    }
}

} // namespace

// All four checks read through one read-only transaction, committed at the end. The differences
// come out in check order, and each check's rows are sorted by code.
std::vector<BalanceDiff> checkBalances(fb::Connection& connection)
{
    std::vector<BalanceDiff> out;
    fb::Transaction tx(connection, fb::Transaction::Mode::ReadOnly);
    checkTradeBills(tx, out);
    checkOpenings(tx, out);
    checkPartners(tx, out);
    checkAccounts(tx, out);
    tx.commit();
    return out;
}

} // namespace hemu::core
