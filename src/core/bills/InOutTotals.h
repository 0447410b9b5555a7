#pragma once

#include <vector>

#include <QDate>
#include <QString>

#include "core/bills/BillKind.h"

namespace hemu::fb {
class Connection;
class Transaction;
} // namespace hemu::fb

namespace hemu::bills {

struct StockMovement;

/// One stock movement as the in/out totals and the in/out summary name it: CKJH for the
/// purchase receipts gives the columns CKJHQTY and CKJHMONEY (a stocktake has no amount).
struct InOutMeasure
{
    KindId kind;
    int sign; // tells the two sides of a transfer apart
    const char* name;

    const StockMovement& movement() const;
    bool hasAmount() const;
    QString qtyColumn() const { return QString::fromLatin1(name) + QStringLiteral("QTY"); }
    QString moneyColumn() const { return QString::fromLatin1(name) + QStringLiteral("MONEY"); }
};

/// Every measure, in the order of the summary's columns (and of INOUTMONTH's).
const std::vector<InOutMeasure>& inOutMeasures();
/// The measure of a name ("CKJH"); throws std::logic_error for an unknown one.
const InOutMeasure& inOutMeasure(const char* name);

/// Adds an audited bill's lines to the monthly totals (`sign` +1), or takes an un-audited
/// bill's back out (−1), for each stock movement of its kind: per warehouse, goods code and
/// goods texts of the lines, in the month of the bill's date. Runs in the audit's transaction
/// after the bill's stock rows were written: the lock on those rows keeps two clients from
/// creating the same key at once. A month row left with no line is removed.
void recordInOutTotals(fb::Transaction& tx, const BillKind& kind, const QString& code, int sign);

/// The correlated subquery that finds the key of a line `b` whose header `a` names the
/// warehouse in `warehouseColumn`: "(SELECT K.ID FROM INOUTKEY K WHERE …)".
QString inOutKeyOfLine(const QString& warehouseColumn);

/// Every audited line of each movement as a row (KEYID, [MDATE,] LINES = 1, measures…: its
/// quantity and amount in its movement's columns, 0 in the others), united; `dateCondition`
/// restricts the header date a.DDATE, `withMonth` adds the first day of its month as MDATE.
QString inOutLineRowsSql(const QString& dateCondition, bool withMonth);

/// Builds the totals again from the audited bills, in the caller's transaction.
void rebuildInOutTotals(fb::Transaction& tx);
/// The same in a transaction of its own with the tables reserved (audits of other clients
/// wait until it ends); marks the account set as having kept totals.
void rebuildInOutTotals(fb::Connection& connection);

/// Builds the totals of an account set made before the audits kept them, once: checks the
/// layout version and, below the first version with kept totals, rebuilds them with the
/// tables reserved (audits of other clients wait) and raises the version. Cheap when built.
void ensureInOutTotals(fb::Connection& connection);

/// A month of a warehouse and goods whose stored totals differ from its audited lines.
struct InOutTotalsDifference
{
    QDate month;
    QString ckName; // empty when lines have no key at all
    QString spCode;
    QString spName;
    QString column; // first differing column (LINES or a measure)
};

/// Compares the stored totals of every month with the audited lines, month by month (bounded
/// memory); empty when they agree.
std::vector<InOutTotalsDifference> checkInOutTotals(fb::Connection& connection);

} // namespace hemu::bills
