/*
 * Recomputes a bill grid's amounts from the texts it shows, then sums them into the totals bar.
 * recalculate reads cells through filled and num and writes formatted results back with setCell.
 * Later steps read back what was written, so the sums follow the displayed rounding.
 * receivableText turns the total and reduction texts into 应收. applyDiscountToAll only rewrites the
 * discount column and leaves the recomputation to the next recalculate call.
 */
#include "core/bills/BillRecalc.h"

#include "core/bills/BillGrid.h"

namespace hemu::bills {

namespace {

bool filled(const BillGrid& g, int row, int column)
{
    // A negative column index means the layout lacks the column, and it counts as empty.
    return column >= 0 && !g.cell(row, column).trimmed().isEmpty();
}

// A typed value that does not parse counts as 0, so what is computed is what is shown.
Decimal num(const BillGrid& g, int row, int column)
{
    return g.number(row, column);
}

} // namespace

BillTotals recalculate(BillGrid& grid, const NumberFormats& f, int currentRow, int currentColumn,
                       const QString& yhText)
{
    const LayoutColumns& c = grid.columns();
    constexpr int kCode = LayoutColumns::kCode;
    constexpr int kPrice = LayoutColumns::kPrice;
    constexpr int kQty = LayoutColumns::kQty;
    // In a stocktake, the price column holds the system stock and the quantity column the actual
    // stock. Actual 8 against system 10 writes −2 into the money column.
    if (c.layout == LineLayout::Stocktake) {
        // 损溢数量 = 实际库存 − 系统库存 for every row with both; no totals.
        for (int r = 0; r < grid.rowCount(); ++r)
            if (filled(grid, r, kCode) && filled(grid, r, kPrice) && filled(grid, r, kQty))
                grid.setCell(r, c.money, f.countText(num(grid, r, kQty) - num(grid, r, kPrice)));
        return BillTotals{};
    }
    // The amount drives the prices only while the caret sits on a non-empty money cell. Any other
    // caret position computes amounts from prices.
    const bool amountDriven =
        currentColumn == c.money && currentRow >= 0 && filled(grid, currentRow, c.money);

    if (amountDriven) {
        // The typed amount fixes the current row first; the other rows only follow it.
        if (num(grid, currentRow, kQty).isZero())
            grid.setCell(currentRow, kQty, f.countText(Decimal::fromInt(1)));
        const Decimal qty = num(grid, currentRow, kQty);
        const Decimal amount = num(grid, currentRow, c.money);
        if (c.hasDiscount()) {
            grid.setCell(currentRow, c.jkPrice, f.priceText(amount / qty));
            if (num(grid, currentRow, c.jk).isZero())
                grid.setCell(currentRow, c.jk, QStringLiteral("1"));
        } else {
            grid.setCell(currentRow, kPrice, f.priceText(amount / qty));
        }
    }

    Decimal sumQty;
    Decimal sumMoney;
    for (int r = 0; r < grid.rowCount(); ++r) {
        const bool computed = filled(grid, r, kCode) && filled(grid, r, kPrice) && filled(grid, r, kQty) &&
                              (!c.hasDiscount() || filled(grid, r, c.jk));
        if (computed && c.hasDiscount()) {
            if (amountDriven) {
                // In amount-driven mode, each computed row's 单价 is derived back from its 折后价, and
                // its amount is left as typed. A 折后价 of 9 with discount 0.9 gives 单价 10.
                grid.setCell(r, kPrice, f.priceText(num(grid, r, c.jkPrice) / num(grid, r, c.jk)));
            } else {
                // 折后价 is rounded through the price format and parsed again before the
                // multiplication, so the amount equals the quantity times the shown 折后价. Price 10,
                // discount 0.85 and quantity 3 give 8.5 and 25.5.
                const Decimal jkPrice =
                    Decimal::fromString(f.priceText(num(grid, r, kPrice) * num(grid, r, c.jk)));
                grid.setCell(r, c.jkPrice, f.priceText(jkPrice));
                grid.setCell(r, c.money, f.moneyText(num(grid, r, kQty) * jkPrice));
            }
        } else if (computed && !amountDriven) {
            grid.setCell(r, c.money, f.moneyText(num(grid, r, kPrice) * num(grid, r, kQty)));
        }
        // Only rows holding a code, price, quantity and amount are summed. A row whose amount is
        // still empty adds nothing to the totals.
        if (filled(grid, r, kCode) && filled(grid, r, kPrice) && filled(grid, r, kQty) &&
            filled(grid, r, c.money)) {
            sumQty += num(grid, r, kQty);
            sumMoney += num(grid, r, c.money);
        }
    }

    BillTotals t;
    t.qtyText = f.countText(sumQty);
    t.moneyText = f.moneyText(sumMoney);
    // The totals are parsed back from their formatted texts, so the Decimal values equal what the
    // totals bar shows.
    t.qty = Decimal::fromString(t.qtyText);
    t.money = Decimal::fromString(t.moneyText);
    t.ysText = receivableText(t.moneyText, yhText, f);
    t.ys = Decimal::fromString(t.ysText);
    return t;
}

void applyDiscountToAll(BillGrid& grid, const QString& discountText)
{
    const int jk = grid.columns().jk;
    // Layouts without a discount column are left unchanged.
    if (jk < 0)
        return;
    for (int r = 0; r < grid.rowCount(); ++r) {
        if (grid.hasCode(r))
            grid.setCell(r, jk, discountText.trimmed());
    }
}

QString receivableText(const QString& sumMoneyText, const QString& yhText, const NumberFormats& formats)
{
    // With a total of 100.00 and a reduction of 5, the result is 95.00 in the money format.
    return formats.moneyText(Decimal::fromString(sumMoneyText.trimmed()) -
                             Decimal::fromString(yhText.trimmed()));
}

} // namespace hemu::bills
