/*
 * Maps each line layout to the grid positions of its extra columns and to its title row. Columns 0
 * to 9 are the same in every layout. For every layout, the title list has exactly count entries,
 * so the two functions must change together.
 */
#include "core/bills/BillLayout.h"

namespace hemu::bills {

LayoutColumns layoutColumns(LineLayout layout)
{
    // Any position not set below stays -1, so a layout without discount columns reports
    // hasDiscount as false.
    LayoutColumns c{layout};
    switch (layout) {
    case LineLayout::PricedDiscount:
        c.jk = 10;
        c.jkPrice = 11;
        c.money = 12;
        c.note = 13;
        // The hidden cost column is last, so count is its index plus one: 14 + 1 = 15.
        c.cost = 14;
        c.count = 15;
        break;
    case LineLayout::PricedPlain:
        c.money = 10;
        c.note = 11;
        c.count = 12;
        break;
    case LineLayout::Order:
        c.jk = 10;
        c.jkPrice = 11;
        c.money = 12;
        // The delivered-quantity column sits between amount and note, which pushes note and cost
        // one place right of their PricedDiscount positions.
        c.dhQty = 13;
        c.note = 14;
        c.cost = 15;
        c.count = 16;
        break;
    case LineLayout::Stocktake:
        c.money = 10; // the difference takes the amount's place: it is what the audit applies
        c.note = 11;
        c.count = 12;
        break;
    }
    return c;
}

QStringList layoutTitles(LineLayout layout, const QString& dhQtyTitle)
{
    // These ten titles match kNo through kQty.
    QStringList t{QStringLiteral("序号"),     QStringLiteral("商品编码"), QStringLiteral("商品名称"),
                  QStringLiteral("规格型号"), QStringLiteral("单位"),     QStringLiteral("条形码"),
                  QStringLiteral("品牌"),     QStringLiteral("颜色"),     QStringLiteral("单价"),
                  QStringLiteral("数量")};
    switch (layout) {
    case LineLayout::PricedDiscount:
        t << QStringLiteral("折扣") << QStringLiteral("折后价") << QStringLiteral("金额")
          << QStringLiteral("备注") << QString();
        break;
    case LineLayout::PricedPlain:
        t << QStringLiteral("金额") << QStringLiteral("备注");
        break;
    case LineLayout::Order:
        t << QStringLiteral("折扣") << QStringLiteral("折后价") << QStringLiteral("金额") << dhQtyTitle
          << QStringLiteral("备注") << QString();
        break;
    case LineLayout::Stocktake:
        // Stocktake reuses columns 8 and 9 for the book and counted quantities in place of price
        // and quantity.
        t[8] = QStringLiteral("系统库存");
        t[9] = QStringLiteral("实际库存");
        t << QStringLiteral("损溢数量") << QStringLiteral("备注");
        break;
    }
    return t;
}

} // namespace hemu::bills
