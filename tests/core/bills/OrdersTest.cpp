/*
 * Checks how customer and purchase orders track the goods delivered against them. OrderView reads
 * an order's delivered figures per line and in total straight from DBILL_2 and DBILL, and derives
 * its state through orderState. listed() runs the same list query that billListQuery builds for
 * the windows and returns the codes it finds. Each test saves and audits an order through
 * BillService, then saves and audits bills whose dBillCode points at it. It checks the delivered
 * figures, the state text and the list filters after each audit and again after un-auditing in
 * reverse.
 */
#include <gtest/gtest.h>

#include "BillFixture.h"
#include "core/bills/BillListQuery.h"
#include "core/bills/BillService.h"
#include "core/bills/OrderState.h"
#include "data/fb/ResultSet.h"

using namespace hemu;
using namespace hemu::bills;
using hemu::test::BillFixture;

namespace {

// Kind descriptors are looked up once at namespace scope and shared by every test in this file.
const BillKind& XS = billKind(KindId::SalesDelivery);
const BillKind& JH = billKind(KindId::PurchaseReceipt);
const BillKind& XD = billKind(KindId::CustomerOrder);
const BillKind& JD = billKind(KindId::PurchaseOrder);

Decimal d(const char* t)
{
    return BillFixture::d(t);
}

// Reads one order back from the database by its code after each step. It holds the fixture by
// reference, so it must not outlive the BillFixture it was made with.
struct OrderView
{
    BillFixture& f;
    QString code;

    // Delivered quantity (SPDHQTY) of order line sh, read from DBILL_2. The tests number lines
    // from 1, in the order they were given to f.bill.
    Decimal line(int sh) const
    {
        return f
            .value(QStringLiteral("SELECT SPDHQTY FROM DBILL_2 WHERE BILLCODE=:c AND SH=:s"),
                   {{QStringLiteral("c"), code}, {QStringLiteral("s"), sh}})
            .value<Decimal>();
    }
    Decimal total() const
    {
        return f
            .value(QStringLiteral("SELECT BILLDHQTY FROM DBILL WHERE BILLCODE=:c"),
                   {{QStringLiteral("c"), code}})
            .value<Decimal>();
    }
    // Reads the ordered and delivered totals from one row and passes them to orderState, so the
    // test checks the state the shared rule derives and not a stored text. Row 0 is read without a
    // size check, so the order must exist.
    QString state() const
    {
        const fb::ResultSet rs = fb::select(
            f.set().connection(), QStringLiteral("SELECT BILLQTY, BILLDHQTY FROM DBILL WHERE BILLCODE=:c"),
            {{QStringLiteral("c"), code}});
        return orderState(fb::toDecimal(rs.value(0, 0)), fb::toDecimal(rs.value(0, 1)));
    }
};

// Runs this month's order list with the given delivery filter, built as the list window builds it.
// The codes are trimmed so they compare equal to the codes saveNew returned.
QStringList listed(BillFixture& f, const BillKind& kind, OrderFilter filter)
{
    BillSearch s = BillSearch::thisMonth();
    s.delivered = filter;
    const core::ListQuery q = billListQuery(kind, s);
    const fb::ResultSet rs = fb::select(f.set().connection(), q.sql(), q.params);
    QStringList codes;
    for (int r = 0; r < rs.size(); ++r)
        codes << rs.value(r, QStringLiteral("BILLCODE")).toString().trimmed();
    return codes;
}

} // namespace

// Delivering as much as ordered or more completes an order (10/10, 10/12). A missing figure on
// either side counts as nothing delivered, 0/0 counts as complete, and a negative delivered amount
// (10/-2) still reads as partial.
TEST(Orders, DeliveryStateFromTheTotals)
{
    const struct
    {
        std::optional<Decimal> qty, dh;
        const char* state;
        bool completed;
    } cases[] = {
        {d("10"), d("0"), "未到货", false},       {d("10"), d("4"), "部份到货", false},
        {d("10"), d("10"), "已完成", true},       {d("10"), d("12"), "已完成", true},
        {d("10"), std::nullopt, "未到货", false}, {std::nullopt, d("3"), "未到货", false},
        {d("0"), d("0"), "已完成", true},         {d("10"), d("-2"), "部份到货", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(orderState(c.qty, c.dh), QString::fromUtf8(c.state));
        EXPECT_EQ(orderCompleted(c.qty, c.dh), c.completed);
    }
}

// Order 100 pieces, receive 60 and then 40 at another price: the order goes 未到货 → 部份到货 →
// 已完成 and the average lies between the two prices; un-auditing walks it back.
TEST(Orders, PurchaseReceiptsRaiseTheirOrderFirstLineOnly)
{
    BillFixture f;
    BillService svc(f.dm());
    BillDocument order =
        f.bill(KindId::PurchaseOrder, {{"G1", "100", "3"}, {"G2", "10", "1"}, {"G1", "5", "3"}});
    OrderView o{f, svc.saveNew(JD, order)};
    EXPECT_TRUE(o.code.startsWith(QStringLiteral("JD.")));
    ASSERT_EQ(svc.audit(JD, o.code, false), BillOutcome::Done);
    // Auditing an order moves no goods, so G1 has no stock row yet.
    EXPECT_FALSE(f.stock(QStringLiteral("G1")));
    EXPECT_EQ(o.state(), QStringLiteral("未到货"));

    // Each receipt names the order through dBillCode and is audited at once. Its code is returned
    // so the receipts can be un-audited later.
    auto receive = [&](std::initializer_list<std::tuple<const char*, const char*, const char*>> lines) {
        BillDocument doc = f.bill(KindId::PurchaseReceipt, lines);
        doc.header.dBillCode = o.code;
        const QString code = svc.saveNew(JH, doc);
        EXPECT_EQ(svc.audit(JH, code, true), BillOutcome::Done);
        return code;
    };
    const QString first = receive({{"G1", "60", "3"}});
    EXPECT_EQ(o.line(1), d("60"));
    EXPECT_EQ(o.total(), d("60"));
    EXPECT_EQ(o.state(), QStringLiteral("部份到货"));

    // G3 is absent from the order and adds nothing to it. The stock of G1 becomes 60 at 3 plus 40
    // at 4, that is (180 + 160) ÷ 100 = 3.4, as checked below.
    const QString second = receive({{"G1", "40", "4"}, {"G2", "10", "1"}, {"G3", "2", "1"}});
    EXPECT_EQ(o.line(1), d("100"));
    EXPECT_EQ(o.line(2), d("10"));
    EXPECT_EQ(o.line(3), d("0"));   // a later line of the same goods is never raised
    EXPECT_EQ(o.total(), d("110")); // G3 is not on the order
    EXPECT_EQ(o.state(), QStringLiteral("部份到货"));
    EXPECT_EQ(f.stock(QStringLiteral("G1")), std::make_pair(d("100"), d("3.4")));

    // Delivering beyond the first line's quantity still lands on it and completes the order.
    const QString third = receive({{"G1", "5", "3"}});
    EXPECT_EQ(o.line(1), d("105"));
    EXPECT_EQ(o.line(3), d("0"));
    EXPECT_EQ(o.state(), QStringLiteral("已完成"));
    // A completed order appears only under the Completed filter and drops out of the Open one.
    EXPECT_EQ(listed(f, JD, OrderFilter::Completed), QStringList{o.code});
    EXPECT_TRUE(listed(f, JD, OrderFilter::Open).isEmpty());

    // Un-auditing the receipts newest first brings every delivered quantity back to zero and the
    // order back to 未到货 and to the Open list. G1's stock row remains but holds nothing.
    for (const QString& code : {third, second, first})
        ASSERT_EQ(svc.unaudit(JH, code), BillOutcome::Done);
    EXPECT_EQ(o.line(1), d("0"));
    EXPECT_EQ(o.line(2), d("0"));
    EXPECT_EQ(o.total(), d("0"));
    EXPECT_EQ(o.state(), QStringLiteral("未到货"));
    EXPECT_EQ(f.stock(QStringLiteral("G1"))->first, Decimal());
    EXPECT_EQ(listed(f, JD, OrderFilter::Open), QStringList{o.code});
}

TEST(Orders, CustomerOrderFollowsItsDeliveries)
{
    BillFixture f;
    BillService svc(f.dm());
    BillDocument order = f.bill(KindId::CustomerOrder, {{"G1", "10", "2"}});
    OrderView o{f, svc.saveNew(XD, order)};
    ASSERT_EQ(svc.audit(XD, o.code, false), BillOutcome::Done);
    // Sales deliveries raise a customer order the same way receipts raise a purchase order.
    // Deliveries of 4 and then 6 of the ordered 10 complete it, and un-auditing the second leaves
    // 4 delivered.
    auto deliver = [&](const char* qty) {
        BillDocument doc = f.bill(KindId::SalesDelivery, {{"G1", qty, "2"}});
        doc.header.dBillCode = o.code;
        const QString code = svc.saveNew(XS, doc);
        EXPECT_EQ(svc.audit(XS, code, false), BillOutcome::Done);
        return code;
    };
    deliver("4");
    EXPECT_EQ(o.state(), QStringLiteral("部份到货"));
    const QString second = deliver("6");
    EXPECT_EQ(o.state(), QStringLiteral("已完成"));
    ASSERT_EQ(svc.unaudit(XS, second), BillOutcome::Done);
    EXPECT_EQ(o.state(), QStringLiteral("部份到货"));
    EXPECT_EQ(o.total(), d("4"));
    // The purchase order list never shows a customer order.
    EXPECT_TRUE(listed(f, JD, OrderFilter::Any).isEmpty());
    EXPECT_EQ(listed(f, XD, OrderFilter::Open), QStringList{o.code});
}

TEST(Orders, AuditTouchesOnlyTheFlagAndDeleteNeedsADraft)
{
    BillFixture f;
    BillService svc(f.dm());
    f.exec(
        QStringLiteral("INSERT INTO STOCKINFO (CKNAME, SPCODE, SPQTY, SPPRICE) VALUES ('总仓', 'G1', 7, 2)"));
    // Runs the same checks for a customer order and a purchase order. Each carries a delivery date
    // ten days out, to show that oDate survives a save and a load.
    for (const BillKind* k : {&XD, &JD}) {
        BillDocument order = f.bill(k->id, {{"G1", "10", "2"}, {"G2", "3", "1"}});
        order.header.oDate = QDate::currentDate().addDays(10);
        const QString code = svc.saveNew(*k, order);
        const auto stored = svc.load(*k, code);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->header.oDate, QDate::currentDate().addDays(10));
        EXPECT_EQ(stored->header.billDhQty, Decimal());

        const auto g2 = f.stock(QStringLiteral("G2"));
        // G1 is preset at 7 in 总仓. The order's audit must leave both G1 and G2 as they were and
        // only record the user's name in SHMAN.
        ASSERT_EQ(svc.audit(*k, code, true), BillOutcome::Done);
        EXPECT_EQ(f.value(QStringLiteral("SELECT SHMAN FROM DBILL WHERE BILLCODE=:c"),
                          {{QStringLiteral("c"), code}})
                      .toString()
                      .trimmed(),
                  f.dm().userName);
        EXPECT_EQ(f.stock(QStringLiteral("G1")), std::make_pair(d("7"), d("2")));
        EXPECT_EQ(f.stock(QStringLiteral("G2")), g2);
        // Once audited, the order refuses a second audit, a deletion and an edited save alike.
        EXPECT_EQ(svc.audit(*k, code, false), BillOutcome::AlreadyAudited);
        EXPECT_EQ(svc.remove(*k, code), BillOutcome::AlreadyAudited);
        EXPECT_EQ(svc.saveEdited(*k, *stored), BillOutcome::AlreadyAudited);

        // A bill made from the order does not stop its un-audit nor its deletion.
        const BillKind& from = k->customerParty() ? XS : JH;
        BillDocument made = f.bill(from.id, {{"G2", "1", "1"}});
        made.header.dBillCode = code;
        ASSERT_EQ(svc.audit(from, svc.saveNew(from, made), false), BillOutcome::Done);
        // The un-audit succeeds even though an audited bill refers to the order, and a second
        // un-audit reports NotAudited.
        ASSERT_EQ(svc.unaudit(*k, code), BillOutcome::Done);
        EXPECT_EQ(svc.unaudit(*k, code), BillOutcome::NotAudited);
        EXPECT_EQ(f.stock(QStringLiteral("G1")), std::make_pair(d("7"), d("2")));
        // Deleting the order, now a draft again, also removes its lines, as the count on DBILL_2
        // shows.
        EXPECT_EQ(svc.remove(*k, code), BillOutcome::Done);
        EXPECT_EQ(f.value(QStringLiteral("SELECT COUNT(*) FROM DBILL_2 WHERE BILLCODE=:c"),
                          {{QStringLiteral("c"), code}})
                      .toInt(),
                  0);
    }
}
