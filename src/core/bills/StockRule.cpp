#include "core/bills/StockRule.h"

namespace hemu::bills {

namespace {

using i128 = __int128;

// num / den rounded half away from zero.
std::int64_t divRound(i128 num, i128 den)
{
    const bool negative = (num < 0) != (den < 0);
    const i128 n = num < 0 ? -num : num;
    const i128 d = den < 0 ? -den : den;
    i128 q = n / d;
    if ((n % d) * 2 >= d)
        ++q;
    return static_cast<std::int64_t>(negative ? -q : q);
}

} // namespace

StockState applyStockRule(StockState before, Decimal q, Decimal p, Decimal m, bool goodsIn, bool keepsCost,
                          bool reversing)
{
    StockState after = before;
    after.qty = goodsIn ? before.qty + q : before.qty - q;
    if (!keepsCost)
        return after;
    const bool nothingOnHand = reversing ? before.qty.isZero() : before.qty <= Decimal();
    if (nothingOnHand) {
        after.price = p;
    } else if (!after.qty.isZero()) {
        // Q × P carries eight places; the amount is brought to the same scale before dividing.
        const i128 value = i128(before.qty.raw()) * before.price.raw();
        const i128 amount = i128(m.raw()) * Decimal::kScale;
        const i128 num = goodsIn ? value + amount : value - amount;
        after.price = Decimal::fromRaw(divRound(num, i128(after.qty.raw())));
    }
    return after;
}

} // namespace hemu::bills
