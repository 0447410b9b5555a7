/*
 * Builds demo master data and a month of demo bills ending 29 June 2024 in a test account set,
 * then checks the result with SQL counts on BUSBILL. Sales bills must be mostly audited, with some
 * left as drafts, none dated after the end date, and some carrying a DBILLCODE. The stock recount
 * must agree, and the average cost of S00001 in 总仓 must sit above 18.50.
 */
#include <gtest/gtest.h>

#include "core/bills/StockCheck.h"
#include "core/setup/DemoBills.h"
#include "core/setup/DemoData.h"
#include "data/fb/ResultSet.h"
#include "support/TestAccountSet.h"

using namespace hemu;

TEST(DemoBills, AMonthOfTradeKeepsStockInStep)
{
    test::TestAccountSet set;
    setup::fillDemoMasterData(set.connection());
    const int made = setup::fillDemoBills(set.dm(), QDate(2024, 6, 29));
    EXPECT_GT(made, 25);
    // Appends a fixed WHERE fragment to the count query; the result is read as an int.
    auto count = [&](const char* where) {
        return fb::scalar(set.connection(),
                          QStringLiteral("SELECT COUNT(*) FROM BUSBILL WHERE ") + QLatin1String(where))
            .toInt();
    };
    EXPECT_GT(count("BILLTYPE='XS' AND ISSH=TRUE"), 20);
    EXPECT_GT(count("BILLTYPE='XS' AND ISSH=FALSE"), 0); // the last days stay drafts
    EXPECT_EQ(count("BILLTYPE='XS' AND DDATE > '2024-06-29'"), 0);
    EXPECT_GT(count("BILLTYPE='XS' AND DBILLCODE<>''"), 0);
    // checkStock returns the rows where the recount disagrees with stored stock, so empty means
    // they match.
    EXPECT_TRUE(bills::checkStock(set.connection()).empty());
    // The top-up at a higher price moved the average cost of the first goods.
    const Decimal price = fb::toDecimal(
        fb::scalar(set.connection(),
                   QStringLiteral("SELECT SPPRICE FROM STOCKINFO WHERE CKNAME='总仓' AND SPCODE='S00001'")));
    EXPECT_GT(price, Decimal::fromString(QStringLiteral("18.50")));
}
