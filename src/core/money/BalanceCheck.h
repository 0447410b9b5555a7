#pragma once

#include <vector>

#include <QString>

#include "common/Decimal.h"

namespace hemu::fb {
class Connection;
}

namespace hemu::core {

/// One stored balance that differs from what the audited documents make it.
struct BalanceDiff
{
    QString table;  // BUSBILL, INITMONEY, ZLCUSTOM, ZLBANK
    QString code;   // bill, partner or account code
    QString column; // GETEDMONEY, ISOVER, YSMONEY, YFMONEY, BANKMONEY
    QString stored;
    QString expected;
};

/// Recomputes every money balance from the audited documents and returns each stored value
/// that differs (the money counterpart of the stock check):
/// - trade bills (XS, XT, JH, TH): GETEDMONEY = what audited receipt/payment lines settled on
///   them (returns count the refunded amount as positive); ISOVER true exactly when that
///   reaches YSMONEY (a bill nothing settled yet may stay false);
/// - opening balances: GETEDMONEY = what audited receipt/payment lines settled on them;
/// - partners: YSMONEY = audited advance receipts − audited receipts settled from the advance,
///   YFMONEY likewise with advance payments and payments;
/// - accounts: BANKMONEY = the audited movements (income − expense, receipts − payments not
///   settled from an advance, advances received − paid).
/// Reads in one read-only transaction. Throws fb::DbError.
std::vector<BalanceDiff> checkBalances(fb::Connection& connection);

} // namespace hemu::core
