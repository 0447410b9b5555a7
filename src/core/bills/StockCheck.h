#pragma once

#include <map>
#include <utility>
#include <vector>

#include <QString>

#include "common/Decimal.h"

namespace hemu::fb {
class Connection;
}

namespace hemu::bills {

/// Two formulations of the statement that defines the stock quantity: every audited bill
/// adds (purchase receipts, sales returns, other receipts, returns of issued goods,
/// production receipts, transfer destinations, stocktake differences) or subtracts
/// (purchase returns, sales deliveries, other issues, issues for use, transfer sources).
enum class RecountForm
{
    UnionOfGroups, // one grouped join per bill type, united
    SingleCase     // one grouped join per bill table with a CASE on the bill type
};

/// The statement: rows (CKNAME, SPCODE, SPQTY).
QString stockRecountSql(RecountForm form);

using StockKey = std::pair<QString, QString>; // warehouse, goods code (trimmed)

/// Quantities per warehouse and goods according to the audited bills.
std::map<StockKey, Decimal> recountStock(fb::Connection& connection,
                                         RecountForm form = RecountForm::SingleCase);

/// A STOCKINFO row that disagrees with the audited bills (a missing row or a quantity with
/// no bill behind it counts as 0).
struct StockDifference
{
    QString ckName;
    QString spCode;
    Decimal stored;
    Decimal expected;
    bool rowMissing = false;
};

/// Compares every STOCKINFO quantity with the recount; empty when stock is in step with the bills.
std::vector<StockDifference> checkStock(fb::Connection& connection);

} // namespace hemu::bills
