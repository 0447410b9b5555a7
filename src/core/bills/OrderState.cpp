/*
 * Derives an order's delivery state and its completed flag from the optional ordered and delivered
 * totals; both use the same rule that delivered ≥ ordered means complete.
 */
#include "core/bills/OrderState.h"

namespace hemu::bills {

bool orderCompleted(const std::optional<Decimal>& billQty, const std::optional<Decimal>& billDhQty)
{
    return billQty && billDhQty && *billDhQty >= *billQty;
}

QString orderState(const std::optional<Decimal>& billQty, const std::optional<Decimal>& billDhQty)
{
    if (!billQty || !billDhQty)
        return QStringLiteral("未到货");
    if (*billDhQty >= *billQty)
        return QStringLiteral("已完成");
    // Any delivered total that is nonzero and below the ordered one counts as partial, even a
    // negative one.
    if (!billDhQty->isZero())
        return QStringLiteral("部份到货");
    return QStringLiteral("未到货");
}

} // namespace hemu::bills
