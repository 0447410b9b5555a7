#include <gtest/gtest.h>

#include "core/bills/StockRule.h"

using namespace hemu;
using namespace hemu::bills;

namespace {
Decimal d(const char* t)
{
    return Decimal::fromString(QString::fromLatin1(t));
}
} // namespace

TEST(StockRule, MovingAverageCases)
{
    struct Case
    {
        const char* name;
        const char* Q;
        const char* P;
        const char* q;
        const char* p;
        const char* m;
        bool in;
        const char* N;
        const char* newP;
    } cases[] = {
        {"receipt onto stock", "10", "3", "10", "5", "50", true, "20", "4"},
        {"receipt from zero takes the line price", "0", "7", "10", "5", "45", true, "10", "5"},
        {"receipt onto negative stock", "-4", "3", "10", "5", "50", true, "6", "6.3333"},
        {"receipt that lands on zero keeps P", "-10", "3", "10", "5", "50", true, "0", "3"},
        {"return of all stock keeps P", "10", "4", "10", "6", "60", false, "0", "4"},
        {"return below zero", "5", "4", "8", "4", "32", false, "-3", "4"},
        {"un-audit of a receipt", "20", "4", "10", "5", "50", false, "10", "3"},
        {"Q x P is not rounded before dividing", "0.5", "0.0001", "-0.4999", "0", "0", true, "0.0001", "0.5"},
        {"half away from zero", "1", "0.0001", "1", "0", "0", true, "2", "0.0001"},
    };
    for (const Case& c : cases) {
        const StockState s = applyStockRule({d(c.Q), d(c.P)}, d(c.q), d(c.p), d(c.m), c.in, true);
        EXPECT_EQ(s.qty, d(c.N)) << c.name;
        EXPECT_EQ(s.price, d(c.newP)) << c.name << " got " << s.price.toString().toStdString();
    }
}

TEST(StockRule, KindsWithoutCostMoveOnlyTheQuantity)
{
    const StockState s = applyStockRule({d("2"), d("9")}, d("5"), d("1"), d("5"), false, false);
    EXPECT_EQ(s.qty, d("-3"));
    EXPECT_EQ(s.price, d("9"));
}
