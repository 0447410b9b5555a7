#pragma once

#include "common/Decimal.h"

namespace hemu::bills {

/// Quantity and moving-average cost of one warehouse and goods (a STOCKINFO row).
struct StockState
{
    Decimal qty;
    Decimal price;
};

/// The stock update rule for one line with quantity q, line price p and line amount m.
/// The new quantity is Q + q coming in, Q − q going out; stock may turn negative. When the
/// kind keeps the average cost: an audit onto 0 or less in stock takes p as the new price (the
/// units sold short are replaced at this price; nothing on hand carries the old cost);
/// otherwise, when the new quantity is not 0, (Q × P ± m) ÷ N rounded half away from zero to
/// four places (computed exactly, without rounding Q × P first); when it is 0 the price stays.
/// Un-auditing (`reversing`) applies the rule in the opposite direction and takes p only from
/// exactly 0, so that it undoes what the audit averaged.
StockState applyStockRule(StockState before, Decimal q, Decimal p, Decimal m, bool goodsIn, bool keepsCost,
                          bool reversing);

} // namespace hemu::bills
