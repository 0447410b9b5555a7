#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <QString>
#include <QStringList>

#include "common/Decimal.h"
#include "core/reports/ReportQuery.h"

namespace hemu {
struct Settings;
}

namespace hemu::fb {
class Connection;
}

namespace hemu::reports {

/// The stock view's description (TfrmViewStock "库存查看").
ReportDescription stockViewReport();

/// The items of the stock view's field drop-down (查询字段), in order.
QStringList stockSearchFields();

/// What the stock view filters by besides the warehouse: the selected class node with its
/// descendants, and the field search.
struct StockFilter
{
    std::vector<int> classIds; // empty: every class (the root)
    QString warehouse;         // empty: every warehouse
    int field = -1;            // index into stockSearchFields(), -1 for none
    QString text;              // search text; blank: no search
    bool exact = false;        // 精确查询: equal instead of containing
};

/// The stock statement's request for the settings (iShowZero hides zero quantities, SpState
/// hides stopped goods) and the filter. Every value is a parameter.
ReportRequest stockRequest(const Settings& settings, const StockFilter& filter);

/// The three counts of the tip panel (库存汇总提醒) over the whole stock result.
struct StockCounts
{
    qint64 negative = 0;  // quantity below 0
    qint64 aboveHigh = 0; // above a non-zero upper limit
    qint64 belowLow = 0;  // below a non-zero lower limit
};
StockCounts countStock(fb::Connection& connection, const ReportStatement& statement);

/// A stock row: warehouse and goods code.
using StockRowKey = std::pair<QString, QString>;
/// The warehouse and goods of every row of the stock result (batch cost corrections).
std::vector<StockRowKey> stockRowKeys(fb::Connection& connection, const ReportStatement& statement);

/// A typed cost: a number, or nullopt ("请输入合法数字。").
std::optional<Decimal> parseCost(const QString& text);

/// Cost corrections. Each is one transaction; a database error throws fb::DbError and
/// changes nothing.
/// 自定义设置当前库存成本: the row's average cost becomes the number.
void setStockCost(fb::Connection& connection, const StockRowKey& row, const Decimal& cost);
/// 设置当前库存成本为预设进价: the goods' preset purchase price (SPINPRICE).
void setStockCostToPreset(fb::Connection& connection, const StockRowKey& row);
/// 设置当前成本为最后一次采购价: the discounted price of the latest audited purchase receipt
/// line of the goods into the warehouse; false (nothing changed) when there is none.
bool setStockCostToLastPurchase(fb::Connection& connection, const StockRowKey& row);
/// Batch forms: all rows in one transaction, all or none. The last-purchase form leaves rows
/// without a purchase as they are and returns how many rows it changed.
void setStockCostsToPreset(fb::Connection& connection, const std::vector<StockRowKey>& rows);
int setStockCostsToLastPurchase(fb::Connection& connection, const std::vector<StockRowKey>& rows);

/// True when a bill of any kind (audited or not) in that warehouse has a line with the goods.
bool stockRowReferenced(fb::Connection& connection, const StockRowKey& row);
/// Deletes the stock row unless a bill refers to it: the row is locked, the references are
/// checked and the row deleted in one transaction, so an audit by another client cannot slip
/// in between. False (nothing deleted) when a bill refers to it.
bool deleteStockRow(fb::Connection& connection, const StockRowKey& row);

/// What 重新计算当前库存数量 changed.
struct RecountResult
{
    int updated = 0;  // rows whose quantity was set to the bills' figure (0 when no audited bill moves it)
    int inserted = 0; // rows created for goods that moved in a warehouse without a stock row
    int changed() const { return updated + inserted; }
};

/// Makes every stock quantity equal to the audited bills (the statement that defines the stock
/// quantity), in one transaction against one consistent view of the bills.
RecountResult recountStockRows(fb::Connection& connection);

} // namespace hemu::reports
