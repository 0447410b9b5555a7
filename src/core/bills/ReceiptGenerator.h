#pragma once

#include <QString>

namespace hemu::fb {
class Connection;
}

namespace hemu::bills {

/// What generateReceipts() made.
struct ReceiptsGenerated
{
    int receipts = 0;
    int payments = 0;
};

/// Settles the audited bills of an account set through the bill engine, so every settled
/// amount and balance is what the program itself would have made: per partner one receipt
/// (customers) or payment (suppliers) over its open bills, returns and opening balances, each
/// in full except the first open bill of every third partner, which is settled in half; at
/// most `maxPerSide` documents per side, all audited except the `maxPerSide`-th, which stays a
/// draft. One
/// more document per side settles a bill from the partner's advance balance when one covers
/// part of an open bill. Needs an active account. Throws fb::DbError.
ReceiptsGenerated generateReceipts(fb::Connection& connection, const QString& operName, int maxPerSide);

} // namespace hemu::bills
