#pragma once

#include <functional>

#include <QString>

namespace hemu::bench {

struct BillRoundsOptions
{
    QString db;     // the account-set file, made by hemu-admin generate
    int rounds = 5; // alternating rounds per case
    int runs = 10;  // repetitions inside one round (audits, list reads)
    bool recount = true;
};

/// The bill figures timed in alternating rounds beside isql replaying exactly the statements
/// the program ran (recorded through the statement trace): audit + un-audit of a 200-line bill
/// of each warehouse kind (stocktake and transfer too), of a sales delivery and of a receipt
/// settling 200 deliveries, each warehouse kind's list
/// on the month, the bill picker of a customer with 5 000 open bills, and the stock recount
/// over all kinds with its two formulations checked equal and equal to the stock rows.
/// Every round opens its own attachment and closes it before isql runs (the embedded engine
/// lets one process at a time hold the file). The drafts it saves are deleted at the end; the
/// picker's customer is given open deliveries once and keeps them.
/// Returns false when the formulations or the stock rows disagree.
bool billRounds(const BillRoundsOptions& options, const std::function<void(const QString&)>& print);

} // namespace hemu::bench
