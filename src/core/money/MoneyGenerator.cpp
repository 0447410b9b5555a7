/*
 * Builds demo money records for an account set by calling MoneyService the same way the windows
 * do, so stored balances follow from its own insert and audit paths. ensureBasics first commits a
 * default account and fee-type list when they are missing. The code then reads the partner,
 * account, employee and fee-type lists and returns zero counts if a required list is empty. Three
 * passes follow in order: paired opening balances, alternating advance receipts and payments, then
 * income/expense records. Each record takes a fresh bill code in its own read-only transaction
 * before insert, and only successful inserts are counted in the returned MoneyGenerated.
 */
#include "core/money/MoneyGenerator.h"

#include <algorithm>

#include <QStringList>

#include "common/TextUtil.h"
#include "core/money/MoneyService.h"
#include "data/Dm.h"
#include "data/fb/Query.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"

namespace hemu::core {
namespace {

// Binds :n to limit so the SQL's FIRST :n caps the rows, and returns the first column of each row
// as text, in query order.
QStringList column(fb::Connection& connection, const QString& sql, int limit)
{
    const fb::ResultSet rs = fb::select(connection, sql, {{QStringLiteral("n"), limit}});
    QStringList out;
    for (int r = 0; r < rs.size(); ++r)
        out << rs.value(r, 0).toString();
    return out;
}

void ensureBasics(fb::Connection& connection, const QString& operName)
{
    // Both checks and inserts share one transaction, so the commit at the end is only reached when
    // every step succeeded.
    fb::Transaction tx(connection);
    if (!fb::scalar(tx, QStringLiteral("SELECT FIRST 1 BANKCODE FROM ZLBANK")).isValid())
        fb::exec(tx,
                 QStringLiteral("INSERT INTO ZLBANK (BANKCODE, BANKNAME, BANKSTATE, INITMONEY, BANKMONEY, "
                                "INPUTDATE, LASTDATE, OPERMAN) VALUES ('B001', :n, TRUE, 0, 0, :s, :s, :o)"),
                 {{QStringLiteral("n"), QStringLiteral("现金")},
                  {QStringLiteral("s"), nowText()},
                  {QStringLiteral("o"), operName}});
    // The fee list is added only when type list 12 has no entry at all; one prepared query is
    // rebound and executed once for each of the five names.
    if (!fb::scalar(tx, QStringLiteral("SELECT FIRST 1 ID FROM ZLTYPE WHERE TYPE=12")).isValid()) {
        fb::Query q(tx, QStringLiteral("INSERT INTO ZLTYPE (TYPENAME, TYPE) VALUES (:n, 12)"));
        for (const char* name : {"房租", "工资", "水电费", "办公费", "其他收入"})
            q.bind(QStringLiteral("n"), QString::fromUtf8(name)).execute();
    }
    tx.commit();
}

} // namespace

MoneyGenerated generateMoneyRecords(fb::Connection& connection, int count, const QString& operName,
                                    const QDate& today)
{
    MoneyGenerated made;
    if (count <= 0)
        return made;
    ensureBasics(connection, operName);
    // Only partners with no opening balance of either type are taken, up to four per requested
    // record, so insert's one-opening-per-partner check does not reject them.
    const QStringList partners = column(
        connection,
        QStringLiteral("SELECT FIRST :n CUSCODE FROM ZLCUSTOM c WHERE NOT EXISTS (SELECT 1 FROM INITMONEY i "
                       "WHERE i.CUSCODE=c.CUSCODE) ORDER BY CUSCODE"),
        4 * count);
    const QStringList accounts = column(
        connection,
        QStringLiteral("SELECT FIRST :n BANKCODE FROM ZLBANK WHERE BANKSTATE=TRUE ORDER BY BANKCODE"), 10);
    const QStringList employees = column(
        connection,
        QStringLiteral("SELECT FIRST :n EMPNAME FROM ZLEMPLOYEE WHERE EMPSTATE=TRUE ORDER BY EMPCODE"), 10);
    const QStringList fees = column(
        connection, QStringLiteral("SELECT FIRST :n TYPENAME FROM ZLTYPE WHERE TYPE=12 ORDER BY ID"), 20);
    // Employees may be missing because man falls back to the operator, but without a partner, an
    // active account or a fee type no record can be filled, so nothing is made.
    if (partners.isEmpty() || accounts.isEmpty() || fees.isEmpty())
        return made;
    // Name lookups run once per record on the connection, outside the bill-code transactions.
    const auto partnerName = [&](const QString& code) {
        return fb::scalar(connection, QStringLiteral("SELECT CUSNAME FROM ZLCUSTOM WHERE CUSCODE=:c"),
                          {{QStringLiteral("c"), code}})
            .toString();
    };
    const auto bankName = [&](const QString& code) {
        return fb::scalar(connection, QStringLiteral("SELECT BANKNAME FROM ZLBANK WHERE BANKCODE=:c"),
                          {{QStringLiteral("c"), code}})
            .toString();
    };
    const QString man = employees.isEmpty() ? operName : employees.first();
    const QDate start = today.addMonths(-1);
    MoneyService svc(connection);

    // Opening balances: the first partners owe the company, the last ones are owed (customers
    // come first in the demo's partner list, suppliers last).
    const int n = int(partners.size());
    // half is at least 1, and openings never exceeds n/2, so receivable indices (0..openings-1)
    // and payable indices (n-openings..n-1) never meet. Example: n=10 and count=3 give half=5 and
    // openings=3, with receivables for partners 0, 1, 2 and payables for 9, 8, 7.
    const int half = std::max(1, n / 2);
    const int openings = std::min(count, half);
    // With a single partner the loop does not run, since that partner would need both an opening
    // receivable and an opening payable.
    for (int i = 0; i < 2 * openings && n >= 2; ++i) {
        const bool receivable = i < openings;
        const MoneyKind& kind = moneyKind(receivable ? MoneyKindId::InitGet : MoneyKindId::InitPay);
        MoneyRecord r;
        r.date = start;
        r.billMan = man;
        r.cusCode = receivable ? partners[i] : partners[n - 1 - (i - openings)];
        r.cusName = partnerName(r.cusCode);
        // Amounts cycle with period 17: i=3 gives 1000+750=1750.
        r.money = Decimal::fromInt(1000 + 250 * (i % 17));
        r.note = QStringLiteral("建账时的期初余额");
        fb::Transaction tx(connection, fb::Transaction::Mode::ReadOnly);
        // The code is drawn for the current date, not for `today`, so codes follow the real
        // calendar even when the record dates are shifted.
        r.code =
            Dm::billCodeIn(tx, kind.table, QStringLiteral("BillCode"), kind.prefix, QDate::currentDate());
        tx.commit();
        // insert returns a fault when it rejects the record, so an empty optional means success;
        // it may also replace r.code when another row took that code meanwhile.
        if (!svc.insert(kind, r, operName))
            ++made.openings;
    }

    // Advances and income/expense, three in four audited.
    for (int i = 0; i < 2 * count; ++i) {
        // Even iterations are receipts and odd ones payments, so 2*count records give count of
        // each.
        const bool receipt = i % 2 == 0;
        const MoneyKind& kind = moneyKind(receipt ? MoneyKindId::YsMoney : MoneyKindId::YfMoney);
        MoneyRecord r;
        r.date = start.addDays(i % 28);
        r.billMan = employees.isEmpty() ? operName : employees[i % employees.size()];
        // Receipts cycle over the first half of the partners and payments over the rest. Example
        // with n=10, half=5: i=0 takes partners[0], i=1 partners[5], i=2 partners[1], i=3
        // partners[6]. The n<2 test keeps a lone partner on partners[0], because n-half would
        // otherwise be 0 as a divisor.
        r.cusCode = receipt || n < 2 ? partners[(i / 2) % half] : partners[half + (i / 2) % (n - half)];
        r.cusName = partnerName(r.cusCode);
        r.bankCode = accounts[i % accounts.size()];
        r.bankName = bankName(r.bankCode);
        r.money = Decimal::fromInt(500 + 100 * (i % 11));
        r.note = receipt ? QStringLiteral("客户预付货款") : QStringLiteral("预付供应商货款");
        fb::Transaction tx(connection, fb::Transaction::Mode::ReadOnly);
        r.code =
            Dm::billCodeIn(tx, kind.table, QStringLiteral("BillCode"), kind.prefix, QDate::currentDate());
        tx.commit();
        if (svc.insert(kind, r, operName))
            continue;
        ++made.advances;
        // i%4==3 only holds for odd i, so the drafts left are every second payment (i=3, 7, …).
        // The audit uses r.code as insert left it, and its outcome is not checked.
        if (i % 4 != 3)
            svc.audit(kind, r.code, operName);
    }
    const MoneyKind& sz = moneyKind(MoneyKindId::SzMoney);
    QString incomeFee;
    // Picks the first fee type whose name contains the income marker, so one record can be forced
    // to be income.
    for (const QString& fee : fees) {
        if (fee.contains(QStringLiteral("收入"))) {
            incomeFee = fee;
            break;
        }
    }
    for (int i = 0; i < 2 * count; ++i) {
        MoneyRecord r;
        r.date = start.addDays(i % 28);
        r.billMan = man;
        // The third record is income when the list has an income type, so even a small
        // account set shows both directions.
        r.feeType = i == 2 && !incomeFee.isEmpty() ? incomeFee : fees[i % fees.size()];
        // The direction comes from the fee name, so every fee type without the marker is booked as
        // expense.
        const bool income = r.feeType.contains(QStringLiteral("收入"));
        r.szType = income ? incomeText() : expenseText();
        r.bankCode = accounts[i % accounts.size()];
        r.bankName = bankName(r.bankCode);
        // Example: income at i=2 gives 300+100=400, and expense at i=1 gives 800+200=1000.
        r.money = Decimal::fromInt(income ? 300 + 50 * (i % 7) : 800 + 200 * (i % 9));
        r.note = r.feeType;
        fb::Transaction tx(connection, fb::Transaction::Mode::ReadOnly);
        r.code = Dm::billCodeIn(tx, sz.table, QStringLiteral("BillCode"), sz.prefix, QDate::currentDate());
        tx.commit();
        if (svc.insert(sz, r, operName))
            continue;
        ++made.incomeExpense;
        // Every iteration but the last is audited, so at most one income/expense record stays a
        // draft, and only if its insert succeeded.
        if (i < 2 * count - 1)
            svc.audit(sz, r.code, operName);
    }
    return made;
}

} // namespace hemu::core
