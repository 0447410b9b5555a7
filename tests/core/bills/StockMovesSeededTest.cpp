// A generated set and the demo company hold stocktakes and transfers; the recount in both
// formulations agrees with STOCKINFO before and after auditing and un-auditing more of them.

#include <gtest/gtest.h>

#include "core/bills/BillGenerator.h"
#include "core/bills/BillKind.h"
#include "core/bills/BillService.h"
#include "core/bills/StockCheck.h"
#include "core/setup/DemoBills.h"
#include "core/setup/DemoData.h"
#include "data/fb/ResultSet.h"
#include "support/TestAccountSet.h"

using namespace hemu;
using namespace hemu::bills;

namespace {

// Runs a single-value query and reads its result as an int; the checks below use it for row
// counts.
int count(fb::Connection& c, const char* sql)
{
    return fb::scalar(c, QString::fromUtf8(sql)).toInt();
}

} // namespace

TEST(StockMovesSeeded, GeneratedStocktakesAndTransfersKeepTheRecountInStep)
{
    test::TestAccountSet set;
    GenerateOptions o;
    o.goods = 40;
    o.partners = 20;
    o.bills = 1500;
    o.lines = 4500;
    o.lastDay = QDate(2026, 6, 30);
    generateBenchmarkData(set.connection(), o);
    fb::Connection& c = set.connection();
    // The generated data must hold audited stocktakes and transfers, since the loop below
    // un-audits one of each kind.
    EXPECT_GT(count(c, "SELECT COUNT(*) FROM PDBILL WHERE ISSH=TRUE"), 0);
    EXPECT_GT(count(c, "SELECT COUNT(*) FROM DBBILL WHERE ISSH=TRUE"), 0);
    // No generated transfer moves goods from a warehouse into itself.
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM DBBILL WHERE OUTCK=INCK"), 0);
    // Each stocktake line's difference equals counted minus book: for example, book 10 and counted
    // 8 store −2.
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM PDBILL_2 WHERE SPQTY<>SPPDQTY-SPSYSQTY"), 0);
    // An empty result from checkStock means STOCKINFO agrees with what the bills account for.
    EXPECT_TRUE(checkStock(c).empty());
    // Both recount formulations must give the same result on the same data.
    EXPECT_EQ(recountStock(c, RecountForm::UnionOfGroups), recountStock(c, RecountForm::SingleCase));

    // Un-audit an audited one of each kind and audit a draft of each: still in step.
    set.dm().userName = QStringLiteral("admin");
    BillService svc(set.dm());
    for (KindId id : {KindId::Stocktake, KindId::Transfer}) {
        const BillKind& k = billKind(id);
        const QString audited =
            fb::scalar(c,
                       QStringLiteral("SELECT FIRST 1 BILLCODE FROM %1 WHERE ISSH=TRUE").arg(k.headerTable))
                .toString();
        const QString draft =
            fb::scalar(c,
                       QStringLiteral("SELECT FIRST 1 BILLCODE FROM %1 WHERE ISSH=FALSE").arg(k.headerTable))
                .toString();
        EXPECT_EQ(svc.unaudit(k, audited), BillOutcome::Done) << k.title.toStdString();
        // The generator may leave no draft of a kind; the audit is then skipped, and only the
        // un-audit is checked.
        if (!draft.isEmpty()) {
            EXPECT_EQ(svc.audit(k, draft, true), BillOutcome::Done) << k.title.toStdString();
        }
        // The check runs after each kind, so a failure names the kind whose bills put stock out of
        // step.
        EXPECT_TRUE(checkStock(c).empty()) << k.title.toStdString();
    }
}

TEST(StockMovesSeeded, TheDemoCompanyCountsAndTransfers)
{
    test::TestAccountSet set;
    setup::fillDemoMasterData(set.connection());
    setup::fillDemoBills(set.dm(), QDate(2026, 6, 29));
    fb::Connection& c = set.connection();
    // The demo company holds exactly one audited stocktake, one audited transfer and one draft
    // transfer.
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM PDBILL WHERE ISSH=TRUE"), 1);
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM DBBILL WHERE ISSH=TRUE"), 1);
    EXPECT_EQ(count(c, "SELECT COUNT(*) FROM DBBILL WHERE ISSH=FALSE"), 1);
    EXPECT_GT(
        count(c, "SELECT COUNT(*) FROM STOCKINFO WHERE CKNAME='城东仓' AND SPCODE='S00004' AND SPQTY>=50"),
        0);
    EXPECT_TRUE(checkStock(c).empty());
}
