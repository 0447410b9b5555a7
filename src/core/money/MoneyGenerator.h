#pragma once

#include <QDate>
#include <QString>

namespace hemu::fb {
class Connection;
}

namespace hemu::core {

/// What generateMoneyRecords() made.
struct MoneyGenerated
{
    int openings = 0;
    int advances = 0;
    int incomeExpense = 0;
};

/// Fills an account set that already has partners and employees with money records made
/// through MoneyService, so every balance is what the program itself would have made:
/// `count` opening receivables for the first partners without one and as many payables for
/// the last ones (at most half the partners each), advance receipts from the first half and
/// payments to the second half (three in four audited) and income/expense records (rent,
/// wages and the other fee types of type list 12, most audited, the last left as drafts).
/// An account set without an account or a fee-type list gets "B001 现金" and a short list.
/// Dates fall in the month before `today`. Throws fb::DbError.
MoneyGenerated generateMoneyRecords(fb::Connection& connection, int count, const QString& operName,
                                    const QDate& today = QDate::currentDate());

} // namespace hemu::core
