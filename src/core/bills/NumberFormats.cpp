/*
 * Turns decimal values into display text with the three format strings read from the settings.
 * cellText picks the format for a grid cell: it parses the trimmed text, then chooses by the
 * cell's column position in the bill layout.
 */
#include "core/bills/NumberFormats.h"

#include <optional>

#include "common/Settings.h"
#include "common/TextUtil.h"

namespace hemu::bills {

NumberFormats NumberFormats::fromSettings(const Settings& settings)
{
    return NumberFormats{settings.PriceSet, settings.CountSet, settings.MoneySet};
}

QString NumberFormats::priceText(Decimal v) const
{
    return formatNumber(v, price);
}

QString NumberFormats::countText(Decimal v) const
{
    return formatNumber(v, count);
}

QString NumberFormats::discountText(Decimal v) const
{
    // A count format with fewer than two decimal places is replaced by the fixed two-place format
    // for discounts; a count format with more places is used as it is.
    return formatNumber(v, Settings::placesOf(count) < 2 ? QStringLiteral("0.00") : count);
}

QString NumberFormats::moneyText(Decimal v) const
{
    return formatNumber(v, money);
}

QString NumberFormats::cellText(const LayoutColumns& c, int column, const QString& text) const
{
    const std::optional<Decimal> v = Decimal::parse(text.trimmed());
    // The original text, surrounding spaces included, comes back for blank cells and for text that
    // does not parse as a number.
    if (text.trimmed().isEmpty() || !v)
        return text;
    // The stocktake's book, counted and difference columns are all quantities.
    if (c.layout == LineLayout::Stocktake)
        return column >= LayoutColumns::kPrice && column <= c.money ? countText(*v) : text;
    // The checks run in order, so a column index that matches several layout positions takes the
    // first matching format.
    if (column == LayoutColumns::kPrice || column == c.jkPrice || column == c.cost)
        return priceText(*v);
    if (column == c.jk)
        return discountText(*v);
    if (column == LayoutColumns::kQty || column == c.dhQty)
        return countText(*v);
    if (column == c.money)
        return moneyText(*v);
    return text;
}

} // namespace hemu::bills
