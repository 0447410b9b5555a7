#pragma once

#include <QStringList>

namespace hemu::bills {

/// The line-grid layouts of the trade bills. Columns 0..7 are common: 序号 and the goods
/// columns; the rest depend on the layout.
enum class LineLayout
{
    PricedDiscount, // sales delivery, purchase receipt
    PricedPlain,    // sales and purchase returns
    Order,          // customer and purchase orders
    Stocktake       // 8 book quantity, 9 counted, 10 difference, 11 note; no prices
};

/// Grid columns of a layout; -1 for a column the layout does not have.
struct LayoutColumns
{
    static constexpr int kNo = 0;
    static constexpr int kCode = 1;
    static constexpr int kName = 2;
    static constexpr int kKg = 3;
    static constexpr int kDw = 4;
    static constexpr int kSn = 5;
    static constexpr int kPinPai = 6;
    static constexpr int kColor = 7;
    static constexpr int kPrice = 8;
    static constexpr int kQty = 9;

    LineLayout layout;
    int jk = -1;
    int jkPrice = -1;
    int money = -1;
    int dhQty = -1;
    int note = -1;
    int cost = -1; // hidden column
    int count = 0;

    bool hasDiscount() const { return jk >= 0; }
};

/// The columns of a layout.
LayoutColumns layoutColumns(LineLayout layout);
/// Column titles, column 0 included ("序号", "商品编码", …); the cost column's title is empty.
QStringList layoutTitles(LineLayout layout, const QString& dhQtyTitle = {});

} // namespace hemu::bills
