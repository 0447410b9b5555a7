#pragma once

#include <QString>

#include "common/Decimal.h"
#include "core/bills/NumberFormats.h"

namespace hemu::bills {

class BillGrid;

/// The totals bar after a recalculation, as shown.
struct BillTotals
{
    Decimal qty;
    Decimal money;
    Decimal ys;
    QString qtyText;
    QString moneyText;
    QString ysText;
};

/// Recomputes the lines and totals of a bill grid on the texts as shown (after every click
/// and key release in the grid and after every filling).
///
/// Priced layouts with discount (deliveries, receipts, orders): a row with code, price,
/// quantity and discount gets 折后价 = 单价 × 折扣 and 金额 = 数量 × 折后价. When the caret is in
/// the amount column of a row whose amount is not empty, the amount drives the prices
/// instead: that row's zero quantity becomes 1, its 折后价 = 金额 ÷ 数量 and a zero discount
/// becomes 1; every computed row then gets 单价 = 折后价 ÷ 折扣 and keeps its amount.
/// Layouts without discount (returns): 金额 = 单价 × 数量, or, amount-driven, 单价 = 金额 ÷ 数量.
/// `currentRow`/`currentColumn` are the caret (line row, grid column); -1 for none.
/// `yhText` is the typed reduction; 应收 = 合计金额 − 优惠金额.
BillTotals recalculate(BillGrid& grid, const NumberFormats& formats, int currentRow, int currentColumn,
                       const QString& yhText);

/// 一键打折: writes the trimmed text into the discount column of every row holding goods.
void applyDiscountToAll(BillGrid& grid, const QString& discountText);

/// 应收金额 for a typed reduction: 合计金额 − 优惠金额 in the money format.
QString receivableText(const QString& sumMoneyText, const QString& yhText, const NumberFormats& formats);

} // namespace hemu::bills
