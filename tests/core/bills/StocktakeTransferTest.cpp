// Stocktakes and transfers on a real account set: counted rows become lines with book,
// counted and difference; the audit applies the stored difference even after a sale; a
// transfer moves both warehouses, the destination averaging its cost; un-audits reverse both.

#include <gtest/gtest.h>

#include "BillFixture.h"
#include "core/bills/BillCheck.h"
#include "core/bills/BillConvert.h"
#include "core/bills/BillGrid.h"
#include "core/bills/BillRecalc.h"
#include "core/bills/BillService.h"
#include "core/bills/GoodsFilling.h"
#include "core/bills/StockCheck.h"
#include "core/bills/StocktakeCount.h"
#include "support/ScriptedMessenger.h"

using namespace hemu;
using namespace hemu::bills;
using hemu::test::BillFixture;

namespace {

Decimal d(const char* t)
{
    return BillFixture::d(t);
}

std::vector<CountRow> counted(std::initializer_list<std::tuple<int, const char*, const char*>> rows)
{
    std::vector<CountRow> out;
    for (const auto& [line, sn, qty] : rows)
        out.push_back({line, QString::fromLatin1(sn), d(qty)});
    return out;
}

// Stock that the bills account for, so that the recount has to agree with STOCKINFO.
void receive(BillFixture& f, const char* qty, const char* price)
{
    BillService svc(f.dm());
    const BillKind& jh = billKind(KindId::PurchaseReceipt);
    BillDocument doc = BillFixture::bill(KindId::PurchaseReceipt, {{"G1", qty, price}});
    ASSERT_EQ(svc.audit(jh, svc.saveNew(jh, doc), false), BillOutcome::Done);
}

} // namespace

// 铅笔 (690001) is on the books 10 in 总仓 and counted 7 + 1 on two shelves; 橡皮 (690002)
// was never stocked there and counted 4; 999 is no goods. A sale of 3 pencils audited between
// counting and auditing stays in effect: the audit adds the stored difference −2.
TEST(Stocktake, CountedRowsBecomeLinesAndTheAuditAppliesTheStoredDifference)
{
    BillFixture f;
    receive(f, "10", "1.5");
    const StocktakeCount count = countToLines(
        f.dm().connection(), QStringLiteral("总仓"),
        counted({{1, "690001", "7"}, {2, "999", "5"}, {4, "690002", "4"}, {5, "690001", "1"}}), 200);
    ASSERT_EQ(count.lines.size(), 2u);
    EXPECT_EQ(count.lines[0].spCode, QStringLiteral("G1"));
    EXPECT_EQ(count.lines[0].sysQty, d("10"));
    EXPECT_EQ(count.lines[0].pdQty, d("8"));
    EXPECT_EQ(count.lines[0].qty, d("-2"));
    EXPECT_EQ(count.lines[1].spCode, QStringLiteral("G2"));
    EXPECT_EQ(count.lines[1].sysQty, Decimal());
    EXPECT_EQ(count.lines[1].qty, d("4"));
    EXPECT_EQ(count.lines[1].sh, 2);
    ASSERT_EQ(count.unmatched.size(), 1u);
    EXPECT_EQ(count.unmatched[0].line, 2);
    EXPECT_EQ(count.merged, std::vector<int>{5});
    EXPECT_TRUE(count.notTaken().join(QString()).contains(QStringLiteral("第2行条形码【999】")));

    // Only one line fits: the second goods is reported by its file line.
    const StocktakeCount small = countToLines(f.dm().connection(), QStringLiteral("总仓"),
                                              counted({{1, "690001", "7"}, {3, "690002", "4"}}), 1);
    EXPECT_EQ(small.lines.size(), 1u);
    EXPECT_EQ(small.beyondBill, std::vector<int>{3});

    BillService svc(f.dm());
    const BillKind& pd = billKind(KindId::Stocktake);
    BillDocument doc;
    doc.header.date = QDate::currentDate();
    doc.header.billMan = QStringLiteral("李四");
    doc.header.ckName = QStringLiteral("总仓");
    doc.lines = count.lines;
    const QString code = svc.saveNew(pd, doc);
    const BillDocument stored = *svc.load(pd, code);
    ASSERT_EQ(stored.lines.size(), 2u);
    EXPECT_EQ(stored.lines[0].sysQty, d("10"));
    EXPECT_EQ(stored.lines[0].pdQty, d("8"));
    EXPECT_EQ(stored.lines[0].qty, d("-2"));

    const BillKind& xs = billKind(KindId::SalesDelivery);
    BillDocument sale = BillFixture::bill(KindId::SalesDelivery, {{"G1", "3", "2"}});
    ASSERT_EQ(svc.audit(xs, svc.saveNew(xs, sale), false), BillOutcome::Done);

    ASSERT_EQ(svc.audit(pd, code, false), BillOutcome::Done);
    EXPECT_EQ(f.stock(QStringLiteral("G1"))->first, d("5"));
    EXPECT_EQ(f.stock(QStringLiteral("G1"))->second, d("1.5")); // the cost never moves
    EXPECT_EQ(f.stock(QStringLiteral("G2"))->first, d("4"));
    EXPECT_TRUE(checkStock(f.dm().connection()).empty());

    ASSERT_EQ(svc.unaudit(pd, code), BillOutcome::Done);
    EXPECT_EQ(f.stock(QStringLiteral("G1"))->first, d("7"));
    EXPECT_EQ(f.stock(QStringLiteral("G2"))->first, Decimal());
    EXPECT_TRUE(checkStock(f.dm().connection()).empty());
}

// 总仓 holds 10 pencils at 2.00. Transferring 5 at 3.00 into 分仓, which never held any, gives
// 分仓 the line's price; 5 more at 5.00 average it to 4.00; 总仓 keeps 2.00 throughout. Un-auditing
// the second transfer takes its amount back out of 分仓's average.
TEST(Transfer, MovesBothWarehousesAndOnlyTheDestinationAverages)
{
    BillFixture f;
    receive(f, "10", "2");
    BillService svc(f.dm());
    const BillKind& db = billKind(KindId::Transfer);
    auto transfer = [&](const char* qty, const char* price) {
        BillDocument doc = BillFixture::bill(KindId::Transfer, {{"G1", qty, price}});
        doc.header.inCkName = QStringLiteral("分仓");
        const QString code = svc.saveNew(db, doc);
        EXPECT_EQ(svc.audit(db, code, false), BillOutcome::Done);
        return code;
    };
    transfer("5", "3");
    EXPECT_EQ(*f.stock(QStringLiteral("G1"), QStringLiteral("分仓")), std::pair(d("5"), d("3")));
    EXPECT_EQ(*f.stock(QStringLiteral("G1")), std::pair(d("5"), d("2")));
    const QString second = transfer("5", "5");
    EXPECT_EQ(*f.stock(QStringLiteral("G1"), QStringLiteral("分仓")), std::pair(d("10"), d("4")));
    EXPECT_EQ(*f.stock(QStringLiteral("G1")), std::pair(d("0"), d("2")));
    EXPECT_TRUE(checkStock(f.dm().connection()).empty());

    ASSERT_EQ(svc.unaudit(db, second), BillOutcome::Done);
    EXPECT_EQ(*f.stock(QStringLiteral("G1"), QStringLiteral("分仓")), std::pair(d("5"), d("3")));
    EXPECT_EQ(*f.stock(QStringLiteral("G1")), std::pair(d("5"), d("2")));
    EXPECT_TRUE(checkStock(f.dm().connection()).empty());
}

// The checks before saving: the transfer names the missing or equal warehouses in order, the
// stocktake its own words for an incomplete line.
TEST(StocktakeTransferChecks, FirstFaultOfEachHeader)
{
    BillGrid priced(LineLayout::PricedPlain);
    for (int c = 1; c < priced.columnCount(); ++c)
        priced.setCell(0, c, QStringLiteral("1"));
    const struct
    {
        const char* out;
        const char* in;
        BillField field;
        const char* message; // empty: no fault
    } cases[] = {
        {"总仓", "", BillField::InWarehouse, "请选择调入仓库"},
        {"", "分仓", BillField::Warehouse, "请选择调出仓库"},
        {"总仓", " 总仓", BillField::Warehouse, "调出与调入仓库不能相同"},
        {"总仓", "分仓", BillField::Lines, ""},
    };
    for (const auto& c : cases) {
        BillHeader h;
        h.code = QStringLiteral("DB.1");
        h.billMan = QStringLiteral("李四");
        h.ckName = QString::fromUtf8(c.out);
        h.inCkName = QString::fromUtf8(c.in);
        const auto fault = checkBill(billKind(KindId::Transfer), h, priced);
        if (*c.message == 0) {
            EXPECT_FALSE(fault) << fault->message.toStdString();
            continue;
        }
        ASSERT_TRUE(fault) << c.message;
        EXPECT_EQ(fault->field, c.field);
        EXPECT_EQ(fault->message, QString::fromUtf8(c.message));
    }

    BillGrid count(LineLayout::Stocktake);
    count.setCell(0, LayoutColumns::kCode, QStringLiteral("G1"));
    count.setCell(0, LayoutColumns::kName, QStringLiteral("铅笔"));
    count.setCell(0, LayoutColumns::kPrice, QStringLiteral("10"));
    BillHeader h;
    h.code = QStringLiteral("PD.1");
    h.billMan = QStringLiteral("李四");
    h.ckName = QStringLiteral("总仓");
    EXPECT_EQ(checkBill(billKind(KindId::Stocktake), h, count)->message,
              QStringLiteral("表格中的商品资料填写不完整。如：本次盘点数量等商品信息"));
    count.setCell(0, LayoutColumns::kQty, QStringLiteral("7"));
    recalculate(count, NumberFormats{}, -1, -1, {});
    EXPECT_EQ(count.cell(0, 10), QStringLiteral("-3.00"));
    EXPECT_FALSE(checkBill(billKind(KindId::Stocktake), h, count));
    const std::vector<BillLine> lines = linesFromGrid(count);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].sysQty, d("10"));
    EXPECT_EQ(lines[0].pdQty, d("7"));
    EXPECT_EQ(lines[0].qty, d("-3"));
}

// Goods put into a stocktake take the warehouse's stock as book quantity (0 without a stock
// row) and wait for the count; each scan of a barcode counts one piece.
TEST(StocktakeFilling, BookQuantityAndScansCountPieces)
{
    BillFixture f;
    test::ScriptedMessenger messages;
    Settings& s = f.dm().settings();
    s.PriceSet = s.CountSet = s.MoneySet = QStringLiteral("0.00");
    f.exec(QStringLiteral(
        "INSERT INTO STOCKINFO (CKNAME, SPCODE, SPQTY, SPPRICE) VALUES ('总仓', 'G1', 10, 1.5)"));
    GoodsFilling filling(f.set().connection(), s);
    const GoodsFilling::Target t{QStringLiteral("PD"), QStringLiteral("总仓"), {}};
    BillGrid g(LineLayout::Stocktake);
    ASSERT_EQ(filling.fill(g, {QStringLiteral("G1"), QStringLiteral("G2")}, 0, t), 2);
    EXPECT_EQ(g.cell(0, LayoutColumns::kPrice), QStringLiteral("10.00"));
    EXPECT_EQ(g.cell(1, LayoutColumns::kPrice), QStringLiteral("0.00"));
    EXPECT_TRUE(g.cell(0, LayoutColumns::kQty).isEmpty());
    EXPECT_EQ(g.cell(0, 11), QStringLiteral("备注"));

    for (int i = 0; i < 3; ++i)
        filling.fillBySn(g, QStringLiteral("690002"), t, {});
    EXPECT_EQ(g.number(1, LayoutColumns::kQty), d("3"));
    for (int i = 0; i < 3; ++i)
        filling.fillBySn(g, QStringLiteral("690001"), t, {});
    EXPECT_EQ(g.number(0, LayoutColumns::kQty), d("3"));
    EXPECT_EQ(g.filledRows(), 2);
    recalculate(g, NumberFormats{}, -1, -1, {});
    EXPECT_EQ(g.cell(0, 10), QStringLiteral("-7.00"));

    // A transfer takes the source's cost when the setting asks for it, else the purchase price.
    BillGrid moved(LineLayout::PricedPlain);
    const GoodsFilling::Target out{QStringLiteral("DB"), QStringLiteral("总仓"), {}};
    s.iInPriceInCos = true;
    filling.fill(moved, {QStringLiteral("G1")}, 0, out);
    EXPECT_EQ(moved.cell(0, LayoutColumns::kPrice), QStringLiteral("1.50"));
    s.iInPriceInCos = false;
    filling.fill(moved, {QStringLiteral("G1")}, 0, out);
    EXPECT_EQ(moved.cell(0, LayoutColumns::kPrice), QStringLiteral("1.00"));
}
