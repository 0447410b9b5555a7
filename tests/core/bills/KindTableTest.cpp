// Every row of the bill-kind table goes through save → load → audit → un-audit → delete on a
// real account set: a new kind is a row, and this case list proves the row works.

#include <map>

#include <gtest/gtest.h>

#include "BillFixture.h"
#include "core/bills/BillListQuery.h"
#include "core/bills/BillService.h"
#include "data/fb/ResultSet.h"
#include "core/bills/StockCheck.h"
#include "core/bills/StockMovements.h"

using namespace hemu;
using namespace hemu::bills;
using hemu::test::BillFixture;

namespace {

// What an audit does to the stock of 总仓 and 分仓 (the transfer's destination), and whether
// the receiving row takes the line price as its cost (a receipt into an empty row).
struct KindCase
{
    KindId id;
    // +1, −1 or 0: after the audit, the quantity in 总仓 is the line quantity times this.
    int mainSign;
    // The same for 分仓; only the transfer sets it.
    int otherSign;
    // True when the receiving row's cost after the audit must equal the line price 1.5.
    bool costFromLine;
};

// One case per kind, and KindTableShape checks both the count and the signs. Orders, receipts and
// payments move no stock. The stocktake adds its difference, which makeBill makes equal to the
// quantity.
const KindCase kCases[] = {
    {KindId::SalesDelivery, -1, 0, false},    {KindId::SalesReturn, +1, 0, false},
    {KindId::PurchaseReceipt, +1, 0, true},   {KindId::PurchaseReturn, -1, 0, false},
    {KindId::CustomerOrder, 0, 0, false},     {KindId::PurchaseOrder, 0, 0, false},
    {KindId::OtherIssue, -1, 0, false},       {KindId::OtherReceipt, +1, 0, true},
    {KindId::IssueForUse, -1, 0, false},      {KindId::IssueReturn, +1, 0, false},
    {KindId::ProductionReceipt, +1, 0, true}, {KindId::Stocktake, +1, 0, false},
    {KindId::Transfer, -1, +1, true},         {KindId::SalesReceipt, 0, 0, false},
    {KindId::PurchasePayment, 0, 0, false},
};

// Parameterised fixture with no members of its own; each instance runs one KindCase.
class KindTable : public ::testing::TestWithParam<KindCase>
{
};

// Builds the same two-line bill for every kind. It sets every header field that any family stores,
// so load can be checked family by family.
BillDocument makeBill(const BillKind& k)
{
    // Lines numbered 1 and 3: a line deleted in the window leaves a gap the store keeps.
    BillDocument doc = BillFixture::bill(k.id, {{"G1", "2", "1.5"}, {"G2", "3", "2"}});
    doc.lines[1].sh = 3;
    // Read back only for the transfer family.
    doc.header.inCkName = QStringLiteral("分仓");
    doc.header.inOutType = QStringLiteral("样品");
    doc.header.deptId = 7;
    doc.header.lrMan = QStringLiteral("王五");
    doc.header.myCode = QStringLiteral("M-1");
    doc.header.billNote = QStringLiteral("备注 ");
    for (BillLine& l : doc.lines) {
        l.sysQty = Decimal();
        l.pdQty = l.qty; // the stocktake: counted = qty, book 0, difference = qty
    }
    return doc;
}

TEST_P(KindTable, SaveAuditUnauditDelete)
{
    // The case parameter for this instance.
    const KindCase c = GetParam();
    const BillKind& k = billKind(c.id);
    BillFixture f;
    BillService service(f.dm());

    BillDocument doc = makeBill(k);
    const QString code = service.saveNew(k, doc);
    // The saved code starts with the kind's prefix.
    ASSERT_TRUE(code.startsWith(k.prefix)) << code.toStdString();

    // What the family stores comes back.
    const std::optional<BillDocument> loaded = service.load(k, code);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->header.date, doc.header.date);
    // makeBill does not set billMan, yet it must come back as 李四.
    EXPECT_EQ(loaded->header.billMan, QStringLiteral("李四"));
    // Goods families store the warehouse; the others store the party code.
    if (k.family->hasGoods()) {
        EXPECT_EQ(loaded->header.ckName, QStringLiteral("总仓"));
    } else {
        EXPECT_EQ(loaded->header.cusCode, doc.header.cusCode);
    }
    EXPECT_EQ(loaded->header.myCode, QStringLiteral("M-1"));
    EXPECT_EQ(loaded->header.billNote, QStringLiteral("备注 "));
    EXPECT_FALSE(loaded->header.isSh);
    if (k.family->isTransfer()) {
        EXPECT_EQ(loaded->header.inCkName, QStringLiteral("分仓"));
    }
    if (k.party == Party::Department) {
        EXPECT_EQ(loaded->header.deptId, 7);
        EXPECT_EQ(loaded->header.lrMan, QStringLiteral("王五"));
    }
    if (k.party == Party::Partner) {
        EXPECT_EQ(loaded->header.inOutType, QStringLiteral("样品"));
    }
    // The line numbers 1 and 3 come back as saved, gap and all.
    ASSERT_EQ(loaded->lines.size(), 2u);
    EXPECT_EQ(loaded->lines[0].sh, 1);
    EXPECT_EQ(loaded->lines[1].sh, 3);
    if (!k.family->hasGoods()) {
        // Receipts: the lines name no bill here, so the audit settles nothing (ReceiptsTest).
    } else if (!k.family->price.isEmpty()) {
        EXPECT_EQ(loaded->lines[1].spCode, QStringLiteral("G2"));
        EXPECT_EQ(loaded->lines[1].qty, BillFixture::d("3"));
        EXPECT_EQ(loaded->lines[0].price, BillFixture::d("1.5"));
    } else {
        EXPECT_EQ(loaded->lines[1].spCode, QStringLiteral("G2"));
        EXPECT_EQ(loaded->lines[0].pdQty, BillFixture::d("2"));
    }

    // A bill of one kind is not found as another kind of the same family.
    for (const BillKind& other : billKinds()) {
        if (other.family == k.family && other.id != k.id) {
            EXPECT_FALSE(service.load(other, code)) << other.title.toStdString();
        }
    }

    doc.lines[0].qty = BillFixture::d("4"); // edited while a draft: G1 now 4
    doc.lines[0].pdQty = doc.lines[0].qty;
    // Money is recomputed for the new quantity: 4 × 1.5 = 6.
    doc.lines[0].money = doc.lines[0].qty * doc.lines[0].price;
    ASSERT_EQ(service.saveEdited(k, doc), BillOutcome::Done);

    // A second audit is refused as AlreadyAudited, and the stock below still shows a single audit.
    ASSERT_EQ(service.audit(k, code, false), BillOutcome::Done);
    EXPECT_EQ(service.audit(k, code, false), BillOutcome::AlreadyAudited);
    auto qtyIn = [&](const char* sp, const char* ck) {
        const auto s = f.stock(QString::fromLatin1(sp), QString::fromUtf8(ck));
        return s ? s->first : Decimal();
    };
    // With G1 at 4 and G2 at 3, a sales delivery leaves −4 and −3 in 总仓. A transfer leaves −4
    // there and +4 in 分仓.
    EXPECT_EQ(qtyIn("G1", "总仓"), Decimal::fromInt(4 * c.mainSign));
    EXPECT_EQ(qtyIn("G2", "总仓"), Decimal::fromInt(3 * c.mainSign));
    EXPECT_EQ(qtyIn("G1", "分仓"), Decimal::fromInt(4 * c.otherSign));
    if (c.costFromLine) {
        // For the transfer, the receiving row is 分仓; for the other receipts it is 总仓.
        const char* receiving = c.otherSign > 0 ? "分仓" : "总仓";
        EXPECT_EQ(f.stock(QStringLiteral("G1"), QString::fromUtf8(receiving))->second, BillFixture::d("1.5"));
    }
    EXPECT_TRUE(checkStock(f.dm().connection()).empty()) << "the recount disagrees with the audit";
    // An audited bill can be neither deleted nor edited.
    EXPECT_EQ(service.remove(k, code), BillOutcome::AlreadyAudited);
    EXPECT_EQ(service.saveEdited(k, doc), BillOutcome::AlreadyAudited);

    ASSERT_EQ(service.unaudit(k, code), BillOutcome::Done);
    EXPECT_EQ(service.unaudit(k, code), BillOutcome::NotAudited);
    // Un-auditing brings every quantity back to zero, because no other bill touched these rows.
    EXPECT_EQ(qtyIn("G1", "总仓"), Decimal());
    EXPECT_EQ(qtyIn("G2", "总仓"), Decimal());
    EXPECT_EQ(qtyIn("G1", "分仓"), Decimal());
    EXPECT_TRUE(checkStock(f.dm().connection()).empty());

    ASSERT_EQ(service.remove(k, code), BillOutcome::Done);
    EXPECT_FALSE(service.load(k, code));
    // After the delete, the kind's line table must hold no rows for the code, not just the header.
    EXPECT_EQ(f.value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BILLCODE=:c").arg(k.lineTable),
                      {{QStringLiteral("c"), code}})
                  .toInt(),
              0);
}

// Names each instance after the kind's menu name without its first two characters.
std::string caseName(const ::testing::TestParamInfo<KindCase>& info)
{
    const BillKind& k = billKind(info.param.id);
    return (k.menuName.mid(2)).toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryKind, KindTable, ::testing::ValuesIn(kCases), caseName);

// The list of each kind shows its own bills only (families share tables), and a typed "%" or
// "_" is searched for as itself.
TEST(KindTableLists, EachKindListsItsOwnBillsAndSearchesWildcardsLiterally)
{
    BillFixture f;
    BillService service(f.dm());
    // Two bills per kind: a with the note 让利5%_ and b with 让利50.
    std::map<KindId, std::pair<QString, QString>> codes;
    for (const BillKind& k : billKinds()) {
        BillDocument a = makeBill(k);
        a.header.billNote = QStringLiteral("让利5%_");
        BillDocument b = makeBill(k);
        b.header.billNote = QStringLiteral("让利50");
        codes[k.id] = {service.saveNew(k, a), service.saveNew(k, b)};
    }
    // Lists this month's bills of kind k, optionally searching field for value, by running the SQL
    // and parameters that billListQuery builds.
    auto list = [&](const BillKind& k, const QString& field, const QString& value) {
        BillSearch s = BillSearch::thisMonth();
        s.field = field;
        s.value = value;
        const core::ListQuery q = billListQuery(k, s);
        const fb::ResultSet rs = fb::select(f.dm().connection(), q.sql(), q.params);
        QStringList out;
        for (int r = 0; r < rs.size(); ++r)
            out << rs.value(r, QStringLiteral("BILLCODE")).toString().trimmed();
        return out;
    };
    for (const BillKind& k : billKinds()) {
        const auto& [a, b] = codes[k.id];
        EXPECT_EQ(list(k, {}, {}), (QStringList{a, b})) << k.title.toStdString();
        // Taken literally, 5% and %_ are found only in a's note. As patterns they would also match
        // 让利50. 5_ matches neither, since a has 5% and b has 50.
        EXPECT_EQ(list(k, QStringLiteral("BillNote"), QStringLiteral("5%")), QStringList{a})
            << k.title.toStdString();
        EXPECT_EQ(list(k, QStringLiteral("BillNote"), QStringLiteral("%_")), QStringList{a})
            << k.title.toStdString();
        EXPECT_EQ(list(k, QStringLiteral("BillNote"), QStringLiteral("5_")), QStringList{})
            << k.title.toStdString();
    }
}

TEST(KindTableShape, EveryKindHasACaseAndTheMovementsFollowTheDirections)
{
    // A kind added without a case fails here.
    EXPECT_EQ(std::size(kCases), billKinds().size());
    for (const KindCase& c : kCases) {
        int in = 0;
        int out = 0;
        for (const StockMovement& m : stockMovements()) {
            if (m.kind->id == c.id)
                (m.sign > 0 ? in : out) += 1;
        }
        // Each kind has as many incoming movements as positive signs in its case and as many
        // outgoing as negative; the transfer has one of each.
        EXPECT_EQ(in, (c.mainSign > 0) + (c.otherSign > 0)) << billKind(c.id).title.toStdString();
        EXPECT_EQ(out, (c.mainSign < 0) + (c.otherSign < 0)) << billKind(c.id).title.toStdString();
    }
}

} // namespace
