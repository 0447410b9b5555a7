/*
 * Checks applyStockRule, which takes a stock state of quantity and price plus a line's quantity,
 * price and money and three flags (direction in, cost kept, un-audit) and returns the new quantity
 * and price. A table of moving-average cases is run through it, followed by one case where the
 * kind keeps no cost.
 */
#include <gtest/gtest.h>

#include "core/bills/StockRule.h"

using namespace hemu;
using namespace hemu::bills;

namespace {
// Parses the decimal text of a case, so expected values can be written exactly as strings.
Decimal d(const char* t)
{
    return Decimal::fromString(QString::fromLatin1(t));
}
} // namespace

TEST(StockRule, MovingAverageCases)
{
    // Q and P are the stock before; q, p and m are the line's quantity, price and money; N and
    // newP are the expected stock after.
    struct Case
    {
        const char* name;
        const char* Q;
        const char* P;
        const char* q;
        const char* p;
        const char* m;
        bool in;
        bool undo; // un-audit
        const char* N;
        const char* newP;
    } cases[] = {
        {"receipt onto stock", "10", "3", "10", "5", "50", true, false, "20", "4"},
        {"receipt from zero takes the line price", "0", "7", "10", "5", "45", true, false, "10", "5"},
        {"receipt onto negative stock takes the line price", "-4", "3", "10", "5", "50", true, false, "6",
         "5"},
        {"receipt of 5 @ 200 onto -2 @ 210", "-2", "210", "5", "200", "1000", true, false, "3", "200"},
        {"receipt that stays negative takes the line price", "-10", "3", "4", "5", "20", true, false, "-6",
         "5"},
        {"receipt from negative that lands on zero takes the line price", "-10", "3", "10", "5", "50", true,
         false, "0", "5"},
        {"return of all stock keeps P", "10", "4", "10", "6", "60", false, false, "0", "4"},
        {"return below zero", "5", "4", "8", "4", "32", false, false, "-3", "4"},
        {"return from negative stock takes the line price", "-2", "4", "3", "6", "18", false, false, "-5",
         "6"},
        {"un-audit of a receipt", "20", "4", "10", "5", "50", false, true, "10", "3"},
        {"un-audit of the receipt onto -2 @ 210 averages", "3", "200", "5", "200", "1000", false, true, "-2",
         "200"},
        {"un-audit onto negative stock keeps averaging", "-4", "3", "10", "5", "50", true, true, "6",
         "6.3333"},
        {"un-audit from zero takes the line price", "0", "7", "10", "5", "45", true, true, "10", "5"},
        {"Q x P is not rounded before dividing", "0.5", "0.0001", "-0.4999", "0", "0", true, false, "0.0001",
         "0.5"},
        {"half away from zero", "1", "0.0001", "1", "0", "0", true, false, "2", "0.0001"},
    };
    for (const Case& c : cases) {
        // The sixth argument turns cost keeping on. For example, 10 @ 3 plus 10 for 50 gives (30 +
        // 50) / 20 = 4, and undoing that from 20 @ 4 gives (80 − 50) / 10 = 3. In the unrounded
        // case, 0.5 × 0.0001 = 0.00005 is divided by the new 0.0001, giving 0.5; rounding the
        // product to 0.0001 first would give 1.
        const StockState s = applyStockRule({d(c.Q), d(c.P)}, d(c.q), d(c.p), d(c.m), c.in, true, c.undo);
        EXPECT_EQ(s.qty, d(c.N)) << c.name;
        // Prints the computed price as well, because decimal mismatches are hard to read from the
        // assertion alone.
        EXPECT_EQ(s.price, d(c.newP)) << c.name << " got " << s.price.toString().toStdString();
    }
}

TEST(StockRule, KindsWithoutCostMoveOnlyTheQuantity)
{
    // With cost off, issuing 5 from 2 leaves −3, and the price stays 9 even though the line's
    // price and money differ.
    const StockState s = applyStockRule({d("2"), d("9")}, d("5"), d("1"), d("5"), false, false, false);
    EXPECT_EQ(s.qty, d("-3"));
    EXPECT_EQ(s.price, d("9"));
}
