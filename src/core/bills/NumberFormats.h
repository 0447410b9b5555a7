#pragma once

#include <QString>

#include "common/Decimal.h"
#include "core/bills/BillLayout.h"

namespace hemu {
struct Settings;
}

namespace hemu::bills {

/// The three display formats of section FloatSet: every number in a bill grid is text in one of them.
struct NumberFormats
{
    QString price = QStringLiteral("0.00");
    QString count = QStringLiteral("0.00");
    QString money = QStringLiteral("0.00");

    static NumberFormats fromSettings(const Settings& settings);
    QString priceText(Decimal v) const;
    QString countText(Decimal v) const;
    /// Discounts are quantities in the count format, but never with fewer than two places: a
    /// count format without decimals would show 0.95 as "1" and the next save would store it.
    QString discountText(Decimal v) const;
    QString moneyText(Decimal v) const;
    /// A grid cell as it shows once left: the price, quantity, discount and amount columns in
    /// their format; other columns, empty cells and text that is no number stay as they are.
    QString cellText(const LayoutColumns& columns, int column, const QString& text) const;
};

} // namespace hemu::bills
