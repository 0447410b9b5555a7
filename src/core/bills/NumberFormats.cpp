#include "core/bills/NumberFormats.h"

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

QString NumberFormats::moneyText(Decimal v) const
{
    return formatNumber(v, money);
}

} // namespace hemu::bills
