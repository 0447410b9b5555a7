// The stock effects of the five warehouse in/out kinds on a real account set: quantity in or
// out of the header's warehouse, the average cost kept only by other and production receipts.

#include <optional>

#include <gtest/gtest.h>

#include "BillFixture.h"
#include "core/bills/BillService.h"
#include "core/bills/StockCheck.h"

using namespace hemu;
using namespace hemu::bills;
using hemu::test::BillFixture;

namespace {

// One row of the table: a kind, the starting 总仓/G1 stock row (if any), the line's values, and the
// stock expected after the audit and after the un-audit.
struct StockCase
{
    const char* what;
    KindId kind;
    std::optional<std::pair<const char*, const char*>> before; // qty, price of 总仓/G1; none: no row
    const char* qty;
    const char* price;
    const char* money;
    const char* qtyAfter;
    const char* priceAfter;
    const char* priceUnaudited; // after the un-audit: a reversal that leaves 0 keeps the price
};

// Only the receipt kinds move the price. For example, a production receipt of 10 for 40 onto 10 @
// 2 gives (20 + 40) / 20 = 3, and its un-audit gives (60 − 40) / 10 = 2. A receipt of 2 @ 3 onto
// −2 @ 5 lands on 0 and takes 3, which the un-audit back to −2 keeps.
const StockCase kCases[] = {
    {"issue beyond stock turns negative, cost unchanged",
     KindId::OtherIssue,
     {{"2", "5"}},
     "3",
     "9",
     "27",
     "-1",
     "5",
     "5"},
    {"issue without a stock row creates it", KindId::OtherIssue, std::nullopt, "3", "9", "27", "-3", "0",
     "0"},
    {"issue for use, cost unchanged", KindId::IssueForUse, {{"10", "2"}}, "3", "9", "27", "7", "2", "2"},
    {"return of issued goods comes in at unchanged cost",
     KindId::IssueReturn,
     {{"5", "2"}},
     "1",
     "7",
     "7",
     "6",
     "2",
     "2"},
    {"other receipt into zero stock takes the line price",
     KindId::OtherReceipt,
     {{"0", "9"}},
     "4",
     "2.5",
     "10",
     "4",
     "2.5",
     "2.5"},
    {"other receipt into a warehouse that never held it", KindId::OtherReceipt, std::nullopt, "4", "2.5",
     "10", "4", "2.5", "2.5"},
    {"receipt onto negative stock takes its own price",
     KindId::OtherReceipt,
     {{"-2", "5"}},
     "2",
     "3",
     "6",
     "0",
     "3",
     "3"},
    {"production receipt moves the average",
     KindId::ProductionReceipt,
     {{"10", "2"}},
     "10",
     "4",
     "40",
     "20",
     "3",
     "2"},
};

// An empty fixture that only carries a StockCase as its parameter.
class WarehouseStock : public ::testing::TestWithParam<StockCase>
{
};

TEST_P(WarehouseStock, AuditMovesStockAndUnauditRestoresTheQuantity)
{
    const StockCase c = GetParam();
    BillFixture f;
    // A starting row is inserted only when the case has one; the quantity and price are bound as
    // Decimal values.
    if (c.before)
        f.exec(QStringLiteral(
                   "INSERT INTO STOCKINFO (CKNAME, SPCODE, SPQTY, SPPRICE) VALUES ('总仓', 'G1', :q, :p)"),
               {{QStringLiteral("q"), QVariant::fromValue(BillFixture::d(c.before->first))},
                {QStringLiteral("p"), QVariant::fromValue(BillFixture::d(c.before->second))}});
    const BillKind& k = billKind(c.kind);
    BillDocument doc = BillFixture::bill(c.kind, {{"G1", c.qty, c.price}});
    // Money is set from the case; in every row it equals qty × price.
    doc.lines[0].money = BillFixture::d(c.money);
    BillService service(f.dm());
    const QString code = service.saveNew(k, doc);

    ASSERT_EQ(service.audit(k, code, false), BillOutcome::Done);
    const auto after = f.stock(QStringLiteral("G1"));
    // Asserted because the issue without a stock row must create one.
    ASSERT_TRUE(after) << c.what;
    EXPECT_EQ(after->first, BillFixture::d(c.qtyAfter)) << c.what;
    EXPECT_EQ(after->second, BillFixture::d(c.priceAfter)) << c.what;

    ASSERT_EQ(service.unaudit(k, code), BillOutcome::Done);
    // The quantity returns to its start, or to zero when no row existed; the row created by the
    // audit stays in place.
    EXPECT_EQ(f.stock(QStringLiteral("G1"))->first, c.before ? BillFixture::d(c.before->first) : Decimal())
        << c.what;
    EXPECT_EQ(f.stock(QStringLiteral("G1"))->second, BillFixture::d(c.priceUnaudited)) << c.what;
}

// Instantiates one test per row of kCases.
INSTANTIATE_TEST_SUITE_P(StockTable, WarehouseStock, ::testing::ValuesIn(kCases));

// A month of warehouse bills on top of stocked goods leaves STOCKINFO equal to the recount,
// and un-auditing them in reverse order brings every quantity back.
TEST(WarehouseBills, RecountStaysInStepAndReverseUnauditRestoresEveryQuantity)
{
    BillFixture f;
    BillService service(f.dm());
    const BillKind& jh = billKind(KindId::PurchaseReceipt);
    BillDocument stockUp = BillFixture::bill(KindId::PurchaseReceipt, {{"G1", "20", "2"}, {"G2", "10", "1"}});
    // Stocks G1 and G2 first, so that the issues below start from known positive quantities.
    service.audit(jh, service.saveNew(jh, stockUp), false);
    const auto q1 = f.stock(QStringLiteral("G1"))->first;
    const auto q2 = f.stock(QStringLiteral("G2"))->first;

    // Net effect of the steps: G1 goes −3 + 1 = −2, G2 goes +10 − 25 = −15, and G3 goes +5 from no
    // row.
    const struct
    {
        KindId kind;
        const char* sp;
        const char* qty;
        const char* price;
    } steps[] = {{KindId::IssueForUse, "G1", "3", "2"},
                 {KindId::IssueReturn, "G1", "1", "2"},
                 {KindId::ProductionReceipt, "G2", "10", "4"},
                 {KindId::OtherReceipt, "G3", "5", "3"},
                 {KindId::OtherIssue, "G2", "25", "1"}};
    std::vector<std::pair<const BillKind*, QString>> done;
    for (const auto& s : steps) {
        const BillKind& k = billKind(s.kind);
        BillDocument d = BillFixture::bill(s.kind, {{s.sp, s.qty, s.price}});
        const QString code = service.saveNew(k, d);
        ASSERT_EQ(service.audit(k, code, false), BillOutcome::Done);
        // The recount is checked after every single audit, not only at the end.
        EXPECT_TRUE(checkStock(f.dm().connection()).empty()) << k.title.toStdString();
        // The kind and code are kept so that each bill can be un-audited later in reverse.
        done.emplace_back(&k, code);
    }
    EXPECT_EQ(f.stock(QStringLiteral("G1"))->first, q1 - Decimal::fromInt(2));
    EXPECT_EQ(f.stock(QStringLiteral("G2"))->first, q2 - Decimal::fromInt(15));
    // The last audited bill is undone first, so each un-audit meets the stock its own audit left
    // behind.
    for (auto it = done.rbegin(); it != done.rend(); ++it)
        ASSERT_EQ(service.unaudit(*it->first, it->second), BillOutcome::Done);
    EXPECT_EQ(f.stock(QStringLiteral("G1"))->first, q1);
    EXPECT_EQ(f.stock(QStringLiteral("G2"))->first, q2);
    // After its only receipt is un-audited, G3's row remains with a quantity of zero.
    EXPECT_EQ(f.stock(QStringLiteral("G3"))->first, Decimal());
    EXPECT_TRUE(checkStock(f.dm().connection()).empty());
}

// A transfer from a warehouse into itself would average the cost with no stock moving: the
// engine refuses its audit and leaves the bill a draft, whatever window saved it.
TEST(WarehouseBills, TransferIntoTheSameWarehouseIsRefused)
{
    BillFixture f;
    f.exec(QStringLiteral(
        "INSERT INTO STOCKINFO (CKNAME, SPCODE, SPQTY, SPPRICE) VALUES ('总仓', 'G1', 10, 2)"));
    BillService service(f.dm());
    const BillKind& db = billKind(KindId::Transfer);
    BillDocument doc = BillFixture::bill(KindId::Transfer, {{"G1", "5", "4"}});
    // The leading space does not make this a different warehouse: the audit still reports
    // SameWarehouses.
    doc.header.inCkName = QStringLiteral(" 总仓");
    const QString code = service.saveNew(db, doc);
    EXPECT_EQ(service.audit(db, code, false), BillOutcome::SameWarehouses);
    // The refused audit leaves the bill a draft, and G1's 10 @ 2 in 总仓 is left untouched.
    EXPECT_FALSE(service.load(db, code)->header.isSh);
    EXPECT_EQ(f.stock(QStringLiteral("G1"))->first, Decimal::fromInt(10));
    EXPECT_EQ(f.stock(QStringLiteral("G1"))->second, Decimal::fromInt(2));
}

} // namespace
