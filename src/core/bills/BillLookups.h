#pragma once

#include <optional>
#include <vector>

#include <QDate>
#include <QString>
#include <QStringList>

#include "common/Decimal.h"
#include "data/fb/ResultSet.h"

namespace hemu::fb {
class Connection;
}

namespace hemu::bills {

/// Warehouses in use, by name (the bill windows' warehouse drop-downs). Throws fb::DbError.
QStringList warehousesInUse(fb::Connection& connection);

/// The stock quantity of a goods in a warehouse; nothing without a stock row. Throws fb::DbError.
std::optional<Decimal> stockQuantity(fb::Connection& connection, const QString& ckName,
                                     const QString& spCode);

/// The recent prices of a goods on a party's trade bills of one type in a period, latest
/// first: BILLCODE, DDATE, BILLMAN, SPPRICE (查询近期价格). Throws fb::DbError.
fb::ResultSet recentPrices(fb::Connection& connection, const QString& billType, const QString& spCode,
                           const QString& cusCode, const QDate& from, const QDate& to);

} // namespace hemu::bills
