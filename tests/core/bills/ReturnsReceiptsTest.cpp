/*
 * Checks returns and purchase receipts end to end. It covers the moving average cost of G1 through
 * audits and un-audits, undoing a chain of bills in reverse, what a stored return keeps, the
 * ISOVER flag, the refusal to un-audit a bill that a receipt line refers to, and the grid
 * recalculation of return lines. putStock resets STOCKINFO to one G1 row, so each case starts from
 * a known quantity and price. f.stock reads that pair back for comparison with sp.
 */
#include <gtest/gtest.h>

#include "BillFixture.h"
#include "core/bills/BillConvert.h"
#include "core/bills/BillGrid.h"
#include "core/bills/BillRecalc.h"
#include "core/bills/BillService.h"
#include "data/fb/ResultSet.h"

using namespace hemu;
using namespace hemu::bills;
using hemu::test::BillFixture;

namespace {

const BillKind& XS = billKind(KindId::SalesDelivery);
const BillKind& XT = billKind(KindId::SalesReturn);
const BillKind& JH = billKind(KindId::PurchaseReceipt);
const BillKind& TH = billKind(KindId::PurchaseReturn);
const BillKind& XD = billKind(KindId::CustomerOrder);

Decimal d(const char* t)
{
    return BillFixture::d(t);
}

std::pair<Decimal, Decimal> sp(const char* qty, const char* price)
{
    return {d(qty), d(price)};
}

// Deletes every stock row first, so the case sees only the G1 row given here, in warehouse 总仓.
void putStock(BillFixture& f, const char* qty, const char* price)
{
    f.exec(QStringLiteral("DELETE FROM STOCKINFO"));
    f.exec(QStringLiteral(
               "INSERT INTO STOCKINFO (CKNAME, SPCODE, SPQTY, SPPRICE) VALUES ('总仓', 'G1', :q, :p)"),
           {{QStringLiteral("q"), QVariant::fromValue(d(qty))},
            {QStringLiteral("p"), QVariant::fromValue(d(price))}});
}

} // namespace

// The moving average through real audits and un-audits of the three kinds that move goods in
// or out of a warehouse holding G1: stock before, the bill, stock after the audit and after
// the un-audit.
TEST(ReturnsAndReceipts, AverageCostThroughAuditAndUnaudit)
{
    struct Case
    {
        const char* name;
        KindId kind;
        const char* Q;
        const char* P;
        const char* qty;
        const char* price;
        const char* jk; // the receipt's discount; the returns have none
        const char* afterQty;
        const char* afterPrice;
        const char* backQty;
        const char* backPrice;
    } cases[] = {
        {"10 at 3.00 + 10 at 5.00", KindId::PurchaseReceipt, "10", "3", "10", "5", "1", "20", "4", "10", "3"},
        {"receipt uses the discounted price and amount", KindId::PurchaseReceipt, "10", "3", "10", "5", "0.8",
         "20", "3.5", "10", "3"},
        {"receipt into zero stock takes the discounted price", KindId::PurchaseReceipt, "0", "7", "10", "5",
         "0.9", "10", "4.5", "0", "4.5"},
        {"receipt onto negative stock takes its price", KindId::PurchaseReceipt, "-4", "3", "10", "5", "1",
         "6", "5", "-4", "5"},
        {"purchase return goes out at its undiscounted price", KindId::PurchaseReturn, "20", "4", "5", "6",
         "1", "15", "3.3333", "20", "4"},
        {"returning all stock keeps the price", KindId::PurchaseReturn, "10", "4", "10", "6", "1", "0", "4",
         "10", "6"},
        {"a sales return never changes the price", KindId::SalesReturn, "10", "4", "5", "9", "1", "15", "4",
         "10", "4"},
        {"a sales return into zero stock keeps the price", KindId::SalesReturn, "0", "4", "5", "9", "1", "5",
         "4", "0", "4"},
    };
    // 10 at 3 plus 10 at 5 gives (30 + 50) ÷ 20 = 4. At 0.8 the receipt enters at 4, giving (30 +
    // 40) ÷ 20 = 3.5. Returning 5 at 6 from 20 at 4 gives (80 − 30) ÷ 15 = 3.3333. Onto zero or
    // negative stock the incoming price replaces the old one, and when stock reaches zero the old
    // price stays.
    for (const Case& c : cases) {
        BillFixture f;
        BillService svc(f.dm());
        putStock(f, c.Q, c.P);
        const BillKind& kind = billKind(c.kind);
        BillDocument doc = f.bill(c.kind, {{"G1", c.qty, c.price}});
        // The line is rewritten as jkPrice = price × jk and money = qty × jkPrice, for example 5 ×
        // 0.8 = 4 and 10 × 4 = 40. completeTotals then rebuilds the header totals from it before
        // saving.
        BillLine& l = doc.lines[0];
        l.jk = d(c.jk);
        l.jkPrice = l.price * l.jk;
        l.money = l.qty * l.jkPrice;
        completeTotals(kind, doc);
        const QString code = svc.saveNew(kind, doc);
        ASSERT_EQ(svc.audit(kind, code, false), BillOutcome::Done) << c.name;
        EXPECT_EQ(f.stock(QStringLiteral("G1")), sp(c.afterQty, c.afterPrice)) << c.name;
        // Un-auditing must bring the quantity back. After a receipt onto -4 it returns to -4 but
        // at 5, not 3, and after a return of all stock it comes back at the returned price 6.
        ASSERT_EQ(svc.unaudit(kind, code), BillOutcome::Done) << c.name;
        EXPECT_EQ(f.stock(QStringLiteral("G1")), sp(c.backQty, c.backPrice)) << c.name;
        // The goods master's preset purchase price is never touched.
        EXPECT_EQ(
            f.value(QStringLiteral("SELECT SPINPRICE FROM ZLSPINFO WHERE SPCODE='G1'")).value<Decimal>(),
            d("1"))
            << c.name;
    }
}

TEST(ReturnsAndReceipts, UnauditInReverseOrderRestoresEveryFigure)
{
    BillFixture f;
    BillService svc(f.dm());
    std::vector<std::pair<const BillKind*, QString>> done;
    // Each bill is audited and remembered with its kind, and the stock after it is returned so the
    // test records the state after every step.
    auto run = [&](KindId id, const char* qty, const char* price) {
        const BillKind& k = billKind(id);
        BillDocument doc = f.bill(id, {{"G1", qty, price}});
        const QString code = svc.saveNew(k, doc);
        EXPECT_EQ(svc.audit(k, code, true), BillOutcome::Done);
        done.emplace_back(&k, code);
        return f.stock(QStringLiteral("G1"));
    };
    // The first entry is the stock before any bill, which may be absent.
    std::vector<std::optional<std::pair<Decimal, Decimal>>> seen{f.stock(QStringLiteral("G1"))};
    seen.push_back(run(KindId::PurchaseReceipt, "60", "3"));
    seen.push_back(run(KindId::PurchaseReceipt, "40", "4"));
    EXPECT_EQ(seen.back(), sp("100", "3.4"));
    // Delivering 30 and taking 5 back leaves 75 at 3.4, since neither changes the price.
    seen.push_back(run(KindId::SalesDelivery, "30", "8"));
    seen.push_back(run(KindId::SalesReturn, "5", "8"));
    seen.push_back(run(KindId::PurchaseReturn, "10", "4"));
    EXPECT_EQ(seen.back(), sp("65", "3.3077")); // (75 × 3.4 − 40) ÷ 65
    // Dropping the newest state leaves seen.back() as the state before the bill about to be
    // un-audited.
    seen.pop_back();
    while (!done.empty()) {
        ASSERT_EQ(svc.unaudit(*done.back().first, done.back().second), BillOutcome::Done);
        done.pop_back();
        const auto now = f.stock(QStringLiteral("G1"));
        // An absent entry means there was no G1 row at the start. After undoing the first receipt,
        // the row exists with zero quantity.
        if (seen.back())
            EXPECT_EQ(now, seen.back()) << done.size();
        else
            EXPECT_EQ(now->first, Decimal()) << done.size(); // the row stays, holding nothing
        seen.pop_back();
    }
}

TEST(ReturnsAndReceipts, ReturnsStoreNoReductionNoCostAndTouchNoOrder)
{
    BillFixture f;
    BillService svc(f.dm());
    BillDocument order = f.bill(KindId::CustomerOrder, {{"G1", "10", "2"}});
    const QString orderCode = svc.saveNew(XD, order);
    ASSERT_EQ(svc.audit(XD, orderCode, false), BillOutcome::Done);

    BillDocument ret = f.bill(KindId::SalesReturn, {{"G1", "3", "2"}});
    ret.header.yhMoney = d("1");      // typed nowhere in a return: nothing is taken off
    ret.header.dBillCode = orderCode; // 订单号码 is free text in the returns
    completeTotals(XT, ret);
    // completeTotals clears the reduction and sets the receivable to 3 × 2 = 6.
    EXPECT_EQ(ret.header.yhMoney, Decimal());
    EXPECT_EQ(ret.header.ysMoney, d("6"));
    const QString code = svc.saveNew(XT, ret);
    // Auditing the return leaves the order's delivered total at zero. The stored return keeps no
    // reduction and no inPrice, and its jkPrice equals the price 2.
    ASSERT_EQ(svc.audit(XT, code, true), BillOutcome::Done);
    EXPECT_EQ(f.value(QStringLiteral("SELECT BILLDHQTY FROM DBILL WHERE BILLCODE=:c"),
                      {{QStringLiteral("c"), orderCode}})
                  .value<Decimal>(),
              Decimal());
    const auto stored = svc.load(XT, code);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->header.ysMoney, d("6"));
    EXPECT_EQ(stored->header.yhMoney, Decimal());
    EXPECT_EQ(stored->lines[0].inPrice, Decimal());
    EXPECT_EQ(stored->lines[0].jkPrice, d("2"));
}

TEST(ReturnsAndReceipts, SettledFlagOfReturnsAndReceipts)
{
    BillFixture f;
    BillService svc(f.dm());
    auto over = [&](const QString& c) {
        return f
            .value(QStringLiteral("SELECT ISOVER FROM BUSBILL WHERE BILLCODE=:c"), {{QStringLiteral("c"), c}})
            .toBool();
    };
    // A receipt with nothing to pay is settled by the list's audit, and cleared by its un-audit.
    BillDocument free = f.bill(KindId::PurchaseReceipt, {{"G1", "2", "0"}});
    const QString freeCode = svc.saveNew(JH, free);
    ASSERT_EQ(svc.audit(JH, freeCode, true), BillOutcome::Done);
    EXPECT_TRUE(over(freeCode));
    ASSERT_EQ(svc.unaudit(JH, freeCode), BillOutcome::Done);
    EXPECT_FALSE(over(freeCode));

    // The returns' list audit and un-audit leave the flag as receipts and payments set it;
    // saving an edited return clears it.
    for (const BillKind* k : {&XT, &TH}) {
        BillDocument zero = f.bill(k->id, {{"G1", "1", "0"}});
        const QString code = svc.saveNew(*k, zero);
        ASSERT_EQ(svc.audit(*k, code, true), BillOutcome::Done);
        EXPECT_FALSE(over(code)) << k->billType.toStdString();
        // ISOVER is set on directly, so the un-audit's effect on a flag already set can be seen.
        f.exec(QStringLiteral("UPDATE BUSBILL SET ISOVER=TRUE WHERE BILLCODE=:c"),
               {{QStringLiteral("c"), code}});
        ASSERT_EQ(svc.unaudit(*k, code), BillOutcome::Done);
        EXPECT_TRUE(over(code)) << k->billType.toStdString();
        BillDocument edited = *svc.load(*k, code);
        ASSERT_EQ(svc.saveEdited(*k, edited), BillOutcome::Done);
        EXPECT_FALSE(over(code)) << k->billType.toStdString();
    }
}

TEST(ReturnsAndReceipts, UnauditGuardsAgainstReceiptsAndPayments)
{
    const QString sales = QStringLiteral("单据去审失败，已发生收款核销记录。如需去审请删除相关的销售收款单");
    const QString purchase =
        QStringLiteral("单据去审失败，已发生付款核销记录。如需去审请删除相关的采购付款单");
    const struct
    {
        const BillKind* kind;
        QString message;
    } cases[] = {{&XS, sales}, {&XT, sales}, {&JH, purchase}, {&TH, purchase}};
    // Each of the four kinds carries its side's refusal text: the sales text for deliveries and
    // their returns, the purchase text for receipts and their returns.
    for (const auto& c : cases) {
        BillFixture f;
        BillService svc(f.dm());
        EXPECT_EQ(c.kind->settleRefusal, c.message) << c.kind->billType.toStdString();
        BillDocument doc = f.bill(c.kind->id, {{"G1", "4", "2.5"}});
        const QString code = svc.saveNew(*c.kind, doc);
        ASSERT_EQ(svc.audit(*c.kind, code, false), BillOutcome::Done);
        const auto audited = f.stock(QStringLiteral("G1"));
        // A single SKFKBILL_2 line naming the bill, with no receipt header, is enough for
        // isSettledAgainst. It blocks the un-audit without moving stock, and deletion is refused
        // because the bill is still audited.
        f.exec(QStringLiteral(
                   "INSERT INTO SKFKBILL_2 (BILLCODE, SH, BUSBILLCODE, GETEDMONEY) VALUES ('SK.1', 1, :c, "
                   "10)"),
               {{QStringLiteral("c"), code}});
        EXPECT_TRUE(svc.isSettledAgainst(*c.kind, code));
        EXPECT_EQ(svc.unaudit(*c.kind, code), BillOutcome::Settled);
        EXPECT_EQ(f.stock(QStringLiteral("G1")), audited);
        EXPECT_EQ(svc.remove(*c.kind, code), BillOutcome::AlreadyAudited);
        // Once the line is gone, the un-audit goes through and G1 falls back to zero.
        f.exec(QStringLiteral("DELETE FROM SKFKBILL_2"));
        EXPECT_EQ(svc.unaudit(*c.kind, code), BillOutcome::Done);
        EXPECT_EQ(f.stock(QStringLiteral("G1"))->first, Decimal());
    }
}

TEST(ReturnsAndReceipts, ReturnLinesAmountDrivesThePrice)
{
    // Exercises recalculate on a PricedPlain grid; the test reads columns 8, 9 and 10 as price,
    // quantity and amount.
    const NumberFormats formats;
    BillGrid g(LineLayout::PricedPlain);
    auto fill = [&](int r, const char* code, const char* price, const char* qty) {
        g.setCell(r, LayoutColumns::kCode, QString::fromLatin1(code));
        g.setCell(r, LayoutColumns::kName, QStringLiteral("商品"));
        g.setCell(r, LayoutColumns::kPrice, QString::fromLatin1(price));
        g.setCell(r, LayoutColumns::kQty, QString::fromLatin1(qty));
    };
    fill(0, "G1", "4", "3");
    fill(1, "G2", "2.5", "0");
    fill(2, "G3", "", "2"); // no price: neither computed nor summed
    // With no edited cell (-1, -1), every priced row is price-driven: 4 × 3 = 12.00 and 2.5 × 0 =
    // 0.00. The row without a price gets no amount and is left out of both totals, so the quantity
    // sums to 3 + 0 = 3.00, not 5.
    BillTotals t = recalculate(g, formats, -1, -1, QString());
    EXPECT_EQ(g.cell(0, 10), QStringLiteral("12.00"));
    EXPECT_EQ(g.cell(1, 10), QStringLiteral("0.00"));
    EXPECT_EQ(g.cell(2, 10), QString());
    EXPECT_EQ(t.moneyText, QStringLiteral("12.00"));
    EXPECT_EQ(t.qtyText, QStringLiteral("3.00"));

    // An amount typed into a row with quantity 0: the quantity becomes 1 and the price follows.
    g.setCell(1, 10, QStringLiteral("7.5"));
    // The edited cell (1, 10) is passed, so only that row is driven by its amount. Quantity 0
    // becomes 1 and the price becomes 7.5 ÷ 1 = 7.50, so the totals become 12 + 7.5 = 19.50 and 3
    // + 1 = 4.00.
    t = recalculate(g, formats, 1, 10, QString());
    EXPECT_EQ(g.cell(1, 9), QStringLiteral("1.00"));
    EXPECT_EQ(g.cell(1, 8), QStringLiteral("7.50"));
    EXPECT_EQ(g.cell(0, 10), QStringLiteral("12.00")); // the other rows stay price-driven
    EXPECT_EQ(t.moneyText, QStringLiteral("19.50"));
    EXPECT_EQ(t.qtyText, QStringLiteral("4.00"));

    // The stored line: price and discounted price are the shown price, the amount as typed.
    const std::vector<BillLine> lines = linesFromGrid(g);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].price, d("7.5"));
    EXPECT_EQ(lines[1].jk, d("1"));
    EXPECT_EQ(lines[1].jkPrice, d("7.5"));
    EXPECT_EQ(lines[1].money, d("7.5"));
    EXPECT_EQ(lines[1].inPrice, Decimal());
}
