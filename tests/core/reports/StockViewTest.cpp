/*
 * Exercises the stock view: recounting STOCKINFO from audited bills, selecting rows by filter and
 * settings, counting rows outside their limits, correcting costs one row or a batch at a time, and
 * refusing deletes of rows that bills refer to. Each test builds its own fixture and posts audited
 * bills through BillService. It then alters tables by SQL to set up the case.
 */
#include <gtest/gtest.h>

#include "core/bills/BillFixture.h"
#include "common/Settings.h"
#include "core/bills/BillService.h"
#include "core/bills/StockCheck.h"
#include "core/reports/StockView.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "data/fb/ResultSet.h"

using namespace hemu;
using namespace hemu::reports;
using bills::KindId;
using hemu::test::BillFixture;

namespace {

// Purchase-receipt kind, used below to save a draft without auditing it.
const bills::BillKind& JH = bills::billKind(KindId::PurchaseReceipt);
const bills::BillKind& XS = bills::billKind(KindId::SalesDelivery);

// Saves the bill and audits it at once, so it counts toward stock. The audit must return Done.
QString audited(BillFixture& f, KindId kind, bills::BillDocument doc)
{
    bills::BillService svc(f.dm());
    const QString code = svc.saveNew(bills::billKind(kind), doc);
    EXPECT_EQ(svc.audit(bills::billKind(kind), code, false), bills::BillOutcome::Done);
    return code;
}

// Runs the stock view built from the given settings and filter. Default settings hide no rows, as
// the four-row check below shows.
fb::ResultSet stockRows(BillFixture& f, const StockFilter& filter, const Settings& settings = {})
{
    return runReport(f.set().connection(), buildStatement(stockViewReport(), stockRequest(settings, filter)));
}

// Gives each row as warehouse/goods, sorted, so expectations ignore row order.
QStringList codes(const fb::ResultSet& rs)
{
    QStringList out;
    for (int r = 0; r < rs.size(); ++r)
        out << rs.value(r, QStringLiteral("CKNAME")).toString() + QLatin1Char('/') +
                   rs.value(r, QStringLiteral("SPCODE")).toString();
    out.sort();
    return out;
}

} // namespace

TEST(StockView, RecountMakesCorruptedRowsEqualToTheAuditedBills)
{
    BillFixture f;
    audited(f, KindId::PurchaseReceipt,
            BillFixture::bill(KindId::PurchaseReceipt, {{"G1", "10", "1"}, {"G2", "5", "1"}}));
    audited(f, KindId::SalesDelivery, BillFixture::bill(KindId::SalesDelivery, {{"G1", "3", "2"}}));
    // A draft never counts.
    bills::BillDocument draft = BillFixture::bill(KindId::PurchaseReceipt, {{"G3", "7", "1"}});
    bills::BillService(f.dm()).saveNew(JH, draft);
    // Before any tampering, stock agrees with the audited bills, and the draft adds nothing to
    // compare.
    ASSERT_TRUE(bills::checkStock(f.set().connection()).empty());

    // One row set wrong, one deleted, one for goods without any audited movement.
    f.exec(QStringLiteral("UPDATE STOCKINFO SET SPQTY=99 WHERE CKNAME='总仓' AND SPCODE='G1'"));
    f.exec(QStringLiteral("DELETE FROM STOCKINFO WHERE CKNAME='总仓' AND SPCODE='G2'"));
    f.exec(
        QStringLiteral("INSERT INTO STOCKINFO (CKNAME, SPCODE, SPNAME, SPQTY, SPPRICE) VALUES ('分仓', 'G4', "
                       "'尺子套装', 12, 6)"));
    // Each of the three tampered rows is one mismatch.
    ASSERT_EQ(bills::checkStock(f.set().connection()).size(), 3u);

    const RecountResult r = recountStockRows(f.set().connection());
    // Two updates: G1 goes back from 99 to 10 − 3 = 7, and G4 goes to zero. One insert restores
    // the deleted G2 with its 5.
    EXPECT_EQ(r.updated, 2);
    EXPECT_EQ(r.inserted, 1);
    EXPECT_TRUE(bills::checkStock(f.set().connection()).empty());
    EXPECT_EQ(f.stock(QStringLiteral("G1"))->first, BillFixture::d("7"));
    EXPECT_EQ(f.stock(QStringLiteral("G2"))->first, BillFixture::d("5"));
    EXPECT_EQ(f.value(QStringLiteral("SELECT SPNAME FROM STOCKINFO WHERE CKNAME='总仓' AND SPCODE='G2'"))
                  .toString(),
              QStringLiteral("橡皮")); // the new row takes the goods' texts
    // A row with no audited movement is kept at a zero quantity, not deleted.
    EXPECT_EQ(f.stock(QStringLiteral("G4"), QStringLiteral("分仓"))->first, Decimal());
    // The draft's goods gets no row.
    EXPECT_FALSE(f.stock(QStringLiteral("G3")).has_value());
    // A second run finds nothing to change.
    EXPECT_EQ(recountStockRows(f.set().connection()).changed(), 0);
}

TEST(StockView, FiltersAndSettingsSelectTheRows)
{
    BillFixture f;
    audited(f, KindId::PurchaseReceipt,
            BillFixture::bill(KindId::PurchaseReceipt, {{"G1", "10", "1"}, {"G2", "5", "1"}}));
    audited(f, KindId::PurchaseReceipt,
            BillFixture::bill(KindId::PurchaseReceipt, {{"G3", "2", "1"}}, QStringLiteral("分仓")));
    f.exec(QStringLiteral(
        "INSERT INTO STOCKINFO (CKNAME, SPCODE, SPNAME, SPQTY) VALUES ('分仓', 'G4', 'x', 0)"));
    f.exec(QStringLiteral("UPDATE ZLSPINFO SET SPSTATE=FALSE WHERE SPCODE='G2'"));
    f.exec(QStringLiteral("UPDATE ZLSPINFO SET CLASSID=7 WHERE SPCODE IN ('G1','G3')"));
    f.exec(QStringLiteral("UPDATE ZLSPINFO SET IMCODE='QB%' WHERE SPCODE='G1'"));

    // Default settings show all four rows, the zero G4 and the disabled G2 included.
    EXPECT_EQ(codes(stockRows(f, {})).size(), 4);
    StockFilter byWarehouse;
    byWarehouse.warehouse = QStringLiteral("分仓");
    EXPECT_EQ(codes(stockRows(f, byWarehouse)),
              QStringList({QStringLiteral("分仓/G3"), QStringLiteral("分仓/G4")}));
    StockFilter byClass;
    byClass.classIds = {7, 8};
    // Only G1 and G3 have class 7, and class 8 matches no goods here.
    EXPECT_EQ(codes(stockRows(f, byClass)),
              QStringList({QStringLiteral("分仓/G3"), QStringLiteral("总仓/G1")}));
    // The search text is a value, never SQL; "%" finds itself.
    StockFilter search;
    search.field = 7; // 拼音简码
    search.text = QStringLiteral("B%");
    // Field 7 matches by containment: 'QB%' holds 'B%', with the percent sign matched as itself.
    EXPECT_EQ(codes(stockRows(f, search)), QStringList({QStringLiteral("总仓/G1")}));
    search.exact = true;
    // Exact matching needs the whole code, so 'QB%' no longer matches 'B%'.
    EXPECT_TRUE(codes(stockRows(f, search)).isEmpty());
    search.field = 1;
    search.text = QStringLiteral("x' OR 'a'='a");
    // The quoted text is compared as a value and matches no goods.
    EXPECT_TRUE(codes(stockRows(f, search)).isEmpty());

    Settings hide;
    hide.iShowZero = true;
    hide.SpState = true;
    // With iShowZero and SpState set, the zero-quantity G4 and the disabled G2 drop out.
    EXPECT_EQ(codes(stockRows(f, {}, hide)),
              QStringList({QStringLiteral("分仓/G3"), QStringLiteral("总仓/G1")}));

    f.exec(QStringLiteral("UPDATE ZLSPINFO SET SPLOW=5, SPHI=0 WHERE SPCODE='G3'"));
    f.exec(QStringLiteral("UPDATE ZLSPINFO SET SPLOW=0, SPHI=8 WHERE SPCODE='G1'"));
    f.exec(QStringLiteral("UPDATE STOCKINFO SET SPQTY=-1 WHERE SPCODE='G4'"));
    // One each: G4 at −1 is negative, G1's 10 is above its high of 8, and G3's 2 is below its low
    // of 5. G3's high of 0 does not count it as above.
    const StockCounts c = countStock(
        f.set().connection(), buildStatement(stockViewReport(), stockRequest(Settings{}, StockFilter{})));
    EXPECT_EQ(c.negative, 1);
    EXPECT_EQ(c.aboveHigh, 1);
    EXPECT_EQ(c.belowLow, 1);
}

TEST(StockView, CostCorrections)
{
    BillFixture f;
    audited(f, KindId::PurchaseReceipt, BillFixture::bill(KindId::PurchaseReceipt, {{"G1", "10", "1.20"}}));
    audited(f, KindId::PurchaseReceipt, BillFixture::bill(KindId::PurchaseReceipt, {{"G2", "10", "0.40"}}));
    f.exec(QStringLiteral(
        "INSERT INTO STOCKINFO (CKNAME, SPCODE, SPNAME, SPQTY, SPPRICE) VALUES ('分仓', 'G1', 'x', "
        "1, 9)"));
    fb::Connection& c = f.set().connection();

    // parseCost rejects text that is not a single number and trims spaces around one that is.
    EXPECT_FALSE(parseCost(QStringLiteral("abc")).has_value());
    EXPECT_FALSE(parseCost(QStringLiteral("1.2.3")).has_value());
    ASSERT_TRUE(parseCost(QStringLiteral(" 3.5 ")).has_value());

    setStockCost(c, {QStringLiteral("总仓"), QStringLiteral("G1")}, *parseCost(QStringLiteral("3.5")));
    EXPECT_EQ(f.stock(QStringLiteral("G1"))->second, BillFixture::d("3.5"));
    setStockCostToPreset(c, {QStringLiteral("总仓"), QStringLiteral("G1")});
    // G1's preset price is 1.00, apart from the 1.20 its purchase paid.
    EXPECT_EQ(f.stock(QStringLiteral("G1"))->second, BillFixture::d("1.00"));
    // Sets the cost from the last purchase into this warehouse, 1.20, and reports true when it
    // writes.
    EXPECT_TRUE(setStockCostToLastPurchase(c, {QStringLiteral("总仓"), QStringLiteral("G1")}));
    EXPECT_EQ(f.stock(QStringLiteral("G1"))->second, BillFixture::d("1.20"));
    // Never bought into 分仓: unchanged.
    EXPECT_FALSE(setStockCostToLastPurchase(c, {QStringLiteral("分仓"), QStringLiteral("G1")}));
    EXPECT_EQ(f.stock(QStringLiteral("G1"), QStringLiteral("分仓"))->second, BillFixture::d("9"));

    // A batch is all rows or none: a row that cannot be written rolls the whole batch back.
    f.exec(QStringLiteral("UPDATE STOCKINFO SET SPPRICE=7"));
    f.set().connection().executeImmediate(QStringLiteral("CREATE EXCEPTION E_NO_COST 'cost locked'"));
    // The trigger raises on any update of G2, which comes after both G1 rows in the batch.
    f.set().connection().executeImmediate(QStringLiteral(
        "CREATE TRIGGER T_NO_COST FOR STOCKINFO BEFORE UPDATE AS BEGIN IF (NEW.SPCODE = 'G2') THEN "
        "EXCEPTION E_NO_COST; END"));
    const std::vector<StockRowKey> all{{QStringLiteral("总仓"), QStringLiteral("G1")},
                                       {QStringLiteral("分仓"), QStringLiteral("G1")},
                                       {QStringLiteral("总仓"), QStringLiteral("G2")}};
    EXPECT_THROW(setStockCostsToPreset(c, all), fb::DbError);
    EXPECT_THROW(setStockCostsToLastPurchase(c, all), fb::DbError);
    // Every row was set to 7 first, so both G1 rows still at 7 show that their writes before the
    // failing G2 row were rolled back.
    EXPECT_EQ(f.stock(QStringLiteral("G1"))->second, BillFixture::d("7"));
    EXPECT_EQ(f.stock(QStringLiteral("G1"), QStringLiteral("分仓"))->second, BillFixture::d("7"));
    f.set().connection().executeImmediate(QStringLiteral("DROP TRIGGER T_NO_COST"));
    EXPECT_EQ(setStockCostsToLastPurchase(c, all), 2); // 分仓 has no purchase and keeps its cost
    EXPECT_EQ(f.stock(QStringLiteral("G2"))->second, BillFixture::d("0.40"));
    EXPECT_EQ(f.stock(QStringLiteral("G1"), QStringLiteral("分仓"))->second, BillFixture::d("7"));
    setStockCostsToPreset(c, all);
    // G2's preset price is 0.50, while its purchase paid 0.40.
    EXPECT_EQ(f.stock(QStringLiteral("G2"))->second, BillFixture::d("0.50"));
}

TEST(StockView, DeletingARowThatABillRefersToIsRefused)
{
    BillFixture f;
    audited(f, KindId::PurchaseReceipt, BillFixture::bill(KindId::PurchaseReceipt, {{"G1", "10", "1"}}));
    f.exec(QStringLiteral(
        "INSERT INTO STOCKINFO (CKNAME, SPCODE, SPNAME, SPQTY) VALUES ('分仓', 'G1', 'x', 0)"));
    f.exec(QStringLiteral(
        "INSERT INTO STOCKINFO (CKNAME, SPCODE, SPNAME, SPQTY) VALUES ('分仓', 'G2', 'x', 0)"));
    // A draft transfer out of 分仓 refers to G2 there.
    f.exec(QStringLiteral(
        "INSERT INTO DBBILL (BILLCODE, DDATE, OUTCK, INCK) VALUES ('DB1', CURRENT_DATE, '分仓', "
        "'总仓')"));
    f.exec(QStringLiteral("INSERT INTO DBBILL_2 (BILLCODE, SH, SPCODE, SPQTY) VALUES ('DB1', 1, 'G2', 1)"));
    fb::Connection& c = f.set().connection();

    // The audited purchase refers to 总仓/G1, so its delete is refused and the row stays.
    EXPECT_TRUE(stockRowReferenced(c, {QStringLiteral("总仓"), QStringLiteral("G1")}));
    EXPECT_FALSE(deleteStockRow(c, {QStringLiteral("总仓"), QStringLiteral("G1")}));
    EXPECT_TRUE(f.stock(QStringLiteral("G1")).has_value());
    // A draft transfer out of 分仓 is enough to keep 分仓/G2.
    EXPECT_FALSE(deleteStockRow(c, {QStringLiteral("分仓"), QStringLiteral("G2")}));
    EXPECT_TRUE(f.stock(QStringLiteral("G2"), QStringLiteral("分仓")).has_value());

    EXPECT_FALSE(stockRowReferenced(c, {QStringLiteral("分仓"), QStringLiteral("G1")}));
    // Nothing refers to 分仓/G1, so deleteStockRow reports true and the row is gone.
    EXPECT_TRUE(deleteStockRow(c, {QStringLiteral("分仓"), QStringLiteral("G1")}));
    EXPECT_FALSE(f.stock(QStringLiteral("G1"), QStringLiteral("分仓")).has_value());
}
