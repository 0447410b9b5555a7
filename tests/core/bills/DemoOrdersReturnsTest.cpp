/*
 * Runs the same demo fill as the month-of-trade test and checks its orders and returns: exactly
 * one audited XT and one audited TH bill, at least two JH bills with a DBILLCODE, and two JH rows
 * in DBILL coded JD.*. It then passes each DBILL row's quantities through orderState to see all
 * three order states, and checks that S00002's stock price in 城东仓 is below its preset purchase
 * price with no stock disagreement.
 */
#include <gtest/gtest.h>

#include "core/bills/OrderState.h"
#include "core/bills/StockCheck.h"
#include "core/setup/DemoBills.h"
#include "core/setup/DemoData.h"
#include "data/fb/ResultSet.h"
#include "support/TestAccountSet.h"

using namespace hemu;

TEST(DemoBills, OrdersAndReturnsOfTheFirstMonth)
{
    test::TestAccountSet set;
    setup::fillDemoMasterData(set.connection());
    setup::fillDemoBills(set.dm(), QDate(2024, 6, 29));
    fb::Connection& c = set.connection();
    // The table name fills the %1 placeholder first, then the condition is appended after WHERE.
    auto count = [&](const char* table, const char* where) {
        return fb::scalar(c, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ").arg(QLatin1String(table)) +
                                 QLatin1String(where))
            .toInt();
    };
    EXPECT_EQ(count("BUSBILL", "BILLTYPE='XT' AND ISSH=TRUE"), 1);
    EXPECT_EQ(count("BUSBILL", "BILLTYPE='TH' AND ISSH=TRUE"), 1);
    EXPECT_GE(count("BUSBILL", "BILLTYPE='JH' AND DBILLCODE<>''"), 2);
    EXPECT_EQ(count("DBILL", "BILLTYPE='JH' AND BILLCODE LIKE 'JD.%'"), 2);

    // Every order state shows up: a completed purchase order, partly delivered ones, and a
    // customer order nothing was delivered against yet.
    const fb::ResultSet orders =
        fb::select(c, QStringLiteral("SELECT BILLQTY, BILLDHQTY FROM DBILL ORDER BY BILLCODE"));
    QStringList states;
    for (int r = 0; r < orders.size(); ++r)
        states << bills::orderState(fb::toDecimal(orders.value(r, 0)), fb::toDecimal(orders.value(r, 1)));
    // On failure the joined list of the states found is printed.
    EXPECT_TRUE(states.contains(QStringLiteral("已完成"))) << states.join(u',').toStdString();
    EXPECT_TRUE(states.contains(QStringLiteral("部份到货"))) << states.join(u',').toStdString();
    EXPECT_TRUE(states.contains(QStringLiteral("未到货"))) << states.join(u',').toStdString();

    // The receipt at a lower price moved 城东仓's average below the preset purchase price.
    const fb::ResultSet east = fb::select(
        c,
        QStringLiteral("SELECT S.SPPRICE, G.SPINPRICE FROM STOCKINFO S JOIN ZLSPINFO G ON G.SPCODE=S.SPCODE "
                       "WHERE S.CKNAME='城东仓' AND S.SPCODE='S00002'"));
    // Stops the test if there is no stock row, since value(0, …) below needs one.
    ASSERT_FALSE(east.isEmpty());
    EXPECT_LT(fb::toDecimal(east.value(0, 0)), fb::toDecimal(east.value(0, 1)));
    EXPECT_TRUE(bills::checkStock(c).empty());
}
