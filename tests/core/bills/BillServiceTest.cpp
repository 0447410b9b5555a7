/*
 * Exercises BillService against a BillFixture database: saving with generated codes, editing,
 * auditing and unauditing, and removing bills of several kinds. Each test saves bills, drives them
 * through audit states and then reads tables directly with f.value or f.stock to check what was
 * written. The tests pin down how an audit moves stock and the moving-average cost, how a delivery
 * fills its customer order's delivered quantities, and which BillOutcome each call returns in each
 * state. They also check that a failed audit or save is rolled back whole, and that header texts
 * are checked for length before anything is written.
 */
#include <gtest/gtest.h>

#include "BillFixture.h"
#include "core/bills/BillService.h"
#include "data/fb/DbError.h"
#include "data/fb/ResultSet.h"

using namespace hemu;
using namespace hemu::bills;
using hemu::test::BillFixture;

namespace {

// These namespace-scope references are bound during static initialization, so billKind must hand
// back references that stay valid for the whole run.
const BillKind& XS = billKind(KindId::SalesDelivery);
const BillKind& JH = billKind(KindId::PurchaseReceipt);
const BillKind& TH = billKind(KindId::PurchaseReturn);
const BillKind& XT = billKind(KindId::SalesReturn);
const BillKind& XD = billKind(KindId::CustomerOrder);

Decimal d(const char* t)
{
    return BillFixture::d(t);
}

// Builds the (quantity, cost price) pair that f.stock is compared against, from decimal strings.
std::pair<Decimal, Decimal> sp(const char* qty, const char* price)
{
    return {d(qty), d(price)};
}

} // namespace

TEST(BillService, SaveTakesTheNextCodeAndLoadsBack)
{
    BillFixture f;
    BillService svc(f.dm());
    BillDocument doc = f.bill(KindId::SalesDelivery, {{"G1", "2", "3.5"}, {"G2", "1", "1"}});
    // Whatever code the window showed is replaced on save: saveNew writes the generated code back
    // into doc.header.code.
    doc.header.code = QStringLiteral("shown at 新建");
    doc.header.yhMoney = d("0.5");
    doc.lines[1].inPrice = d("0.4");
    const QDate day(2024, 3, 5);
    // The code is prefix, the given day as yyyyMMdd and a five-digit counter, so the first XS bill
    // on that day ends in 00001 and the next in 00002.
    EXPECT_EQ(svc.saveNew(XS, doc, day), QStringLiteral("XS.20240305-00001"));
    EXPECT_EQ(doc.header.code, QStringLiteral("XS.20240305-00001"));
    BillDocument second = f.bill(KindId::SalesDelivery, {{"G1", "1", "1"}});
    EXPECT_EQ(svc.saveNew(XS, second, day), QStringLiteral("XS.20240305-00002"));
    BillDocument receipt = f.bill(KindId::PurchaseReceipt, {{"G1", "1", "1"}});
    // Each prefix has its own counter, so the first JH bill of the same day starts again at 00001.
    EXPECT_EQ(svc.saveNew(JH, receipt, day), QStringLiteral("JH.20240305-00001")); // counted per prefix

    const auto loaded = svc.load(XS, doc.header.code);
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(loaded->header.isSh);
    EXPECT_FALSE(loaded->header.isOver);
    EXPECT_EQ(loaded->header.getedMoney, Decimal());
    EXPECT_EQ(loaded->header.cusName, QStringLiteral("华联超市"));
    EXPECT_EQ(loaded->header.yhMoney, d("0.5"));
    EXPECT_EQ(loaded->header.operMan, QStringLiteral("admin"));
    ASSERT_EQ(loaded->lines.size(), 2u);
    // A line's money is quantity times price: 2 × 3.5 = 7.
    EXPECT_EQ(loaded->lines[0].money, d("7"));
    EXPECT_EQ(loaded->lines[1].inPrice, d("0.4"));
    // The inPrice set on the second line is stored in SPINMONEY of the detail row with SH=2.
    EXPECT_EQ(f.value(QStringLiteral("SELECT SPINMONEY FROM BUSBILL_2 WHERE SH=2 AND BILLCODE=:c"),
                      {{QStringLiteral("c"), doc.header.code}})
                  .value<Decimal>(),
              d("0.4"));
    // load is scoped to its kind, so the XS code is not found as a purchase receipt.
    EXPECT_FALSE(svc.load(JH, doc.header.code)); // a code of another kind
    EXPECT_FALSE(f.stock(QStringLiteral("G1"))); // saving never touches stock
}

TEST(BillService, EditRewritesLinesAndRemovesDeletedOnesInTheSameSave)
{
    BillFixture f;
    BillService svc(f.dm());
    BillDocument doc = f.bill(KindId::SalesDelivery, {{"G1", "1", "1"}, {"G2", "2", "1"}, {"G3", "3", "1"}});
    const QString code = svc.saveNew(XS, doc);
    // The window removed line 2 (rows below keep their numbers), changed line 3 and added line 4.
    doc.lines.erase(doc.lines.begin() + 1);
    doc.lines[1].qty = d("5");
    BillLine extra = doc.lines[0];
    extra.sh = 4;
    extra.spCode = QStringLiteral("G4");
    doc.lines.push_back(extra);
    doc.header.billNote = QStringLiteral("改过");
    EXPECT_EQ(svc.saveEdited(XS, doc), BillOutcome::Done);

    const auto loaded = svc.load(XS, code);
    ASSERT_EQ(loaded->lines.size(), 3u);
    EXPECT_EQ(loaded->lines[0].sh, 1);
    EXPECT_EQ(loaded->lines[1].sh, 3);
    EXPECT_EQ(loaded->lines[1].qty, d("5"));
    EXPECT_EQ(loaded->lines[2].spCode, QStringLiteral("G4"));
    EXPECT_EQ(loaded->header.billNote, QStringLiteral("改过"));
    // Each deleted detail row is logged in TABLE_EX2 with a text naming the bill code and the line
    // number, and exactly one such row must exist.
    EXPECT_EQ(f.value(QStringLiteral("SELECT COUNT(*) FROM TABLE_EX2 WHERE FIELD04=:t"),
                      {{QStringLiteral("t"),
                        QStringLiteral("删除了单据编码为【%1】关联的明细表序号为【2】的数据").arg(code)}})
                  .toInt(),
              1);

    // An edit of a bill someone audited meanwhile is refused and changes nothing.
    ASSERT_EQ(svc.audit(XS, code, false), BillOutcome::Done);
    doc.header.billNote = QStringLiteral("再改");
    // Once the bill is audited an edit returns AlreadyAudited, and the load below shows the stored
    // note is still the earlier one.
    EXPECT_EQ(svc.saveEdited(XS, doc), BillOutcome::AlreadyAudited);
    EXPECT_TRUE(svc.load(XS, code)->header.isSh);
    EXPECT_EQ(svc.load(XS, code)->header.billNote, QStringLiteral("改过"));
}

TEST(BillService, AuditAndUnauditMoveStockOnceEach)
{
    BillFixture f;
    BillService svc(f.dm());
    f.exec(
        QStringLiteral("INSERT INTO STOCKINFO (CKNAME, SPCODE, SPNAME, SPQTY, SPPRICE) VALUES ('总仓', 'G1', "
                       "'旧名', 10, 2)"));
    // G1 appears on two lines, so its audit effect is the sum of both: 4 + 1 = 5 units.
    BillDocument doc = f.bill(KindId::SalesDelivery, {{"G1", "4", "3"}, {"G2", "2", "1"}, {"G1", "1", "3"}});
    const QString code = svc.saveNew(XS, doc);

    EXPECT_EQ(svc.audit(XS, code, false), BillOutcome::Done);
    // Stock 10 minus 5 delivered leaves 5, and a delivery keeps the cost price 2.
    EXPECT_EQ(f.stock(QStringLiteral("G1")), sp("5", "2"));  // both lines of G1; the cost stays
    // G2 has no stock row, so the audit creates one that goes negative, at cost 0.
    EXPECT_EQ(f.stock(QStringLiteral("G2")), sp("-2", "0")); // missing row created, negative
    EXPECT_EQ(f.value(QStringLiteral("SELECT SPNAME FROM STOCKINFO WHERE SPCODE='G1'")).toString(),
              QStringLiteral("名称G1")); // descriptive columns follow the bill
    EXPECT_EQ(f.value(QStringLiteral("SELECT SHMAN FROM BUSBILL")).toString(), QStringLiteral("admin"));
    // A second audit is refused with AlreadyAudited, and the stock check below shows it moved
    // nothing.
    EXPECT_EQ(svc.audit(XS, code, false), BillOutcome::AlreadyAudited);
    EXPECT_EQ(f.stock(QStringLiteral("G1")), sp("5", "2"));
    // An audited bill cannot be removed; it must be unaudited first.
    EXPECT_EQ(svc.remove(XS, code), BillOutcome::AlreadyAudited);

    // Unauditing reverses the same quantities: G1 returns to 10 and G2 to 0, with the created row
    // left in place.
    EXPECT_EQ(svc.unaudit(XS, code), BillOutcome::Done);
    EXPECT_EQ(f.stock(QStringLiteral("G1")), sp("10", "2"));
    EXPECT_EQ(f.stock(QStringLiteral("G2")), sp("0", "0"));
    EXPECT_EQ(svc.unaudit(XS, code), BillOutcome::NotAudited);
    // An unknown code gives NotFound instead of throwing.
    EXPECT_EQ(svc.audit(XS, QStringLiteral("XS.nope"), false), BillOutcome::NotFound);

    EXPECT_EQ(svc.remove(XS, code), BillOutcome::Done);
    // Removing the bill also deletes its detail rows from BUSBILL_2.
    EXPECT_EQ(f.value(QStringLiteral("SELECT COUNT(*) FROM BUSBILL_2")).toInt(), 0);
    EXPECT_EQ(svc.remove(XS, code), BillOutcome::NotFound);
}

TEST(BillService, PurchaseReceiptKeepsTheMovingAverage)
{
    BillFixture f;
    BillService svc(f.dm());
    f.exec(QStringLiteral(
        "INSERT INTO STOCKINFO (CKNAME, SPCODE, SPQTY, SPPRICE) VALUES ('总仓', 'G1', 10, 3)"));
    BillDocument receipt = f.bill(KindId::PurchaseReceipt, {{"G1", "10", "5"}, {"G2", "4", "2.5"}});
    // With a discount factor of 0.9 the line's effective price is jkPrice 4.5, and that price is
    // what enters the average, not the list price 5.
    receipt.lines[0].jk = d("0.9"); // the discounted price is the line price p
    receipt.lines[0].jkPrice = d("4.5");
    receipt.lines[0].money = d("45");
    const QString code = svc.saveNew(JH, receipt);
    ASSERT_EQ(svc.audit(JH, code, false), BillOutcome::Done);
    // Moving average: (10 × 3 + 10 × 4.5) / 20 = 75 / 20 = 3.75.
    EXPECT_EQ(f.stock(QStringLiteral("G1")), sp("20", "3.75"));
    EXPECT_EQ(f.stock(QStringLiteral("G2")), sp("4", "2.5")); // from nothing: the line's price
    ASSERT_EQ(svc.unaudit(JH, code), BillOutcome::Done);
    // Unauditing takes the receipt back out of the average: (20 × 3.75 − 10 × 4.5) / 10 = 30 / 10
    // = 3.
    EXPECT_EQ(f.stock(QStringLiteral("G1")), sp("10", "3"));
    // At quantity 0 the price is not recomputed, so the last cost 2.5 stays.
    EXPECT_EQ(f.stock(QStringLiteral("G2")), sp("0", "2.5")); // back to 0: the price stays

    // A purchase return of all stock leaves the average; a sales return never changes it.
    BillDocument ret = f.bill(KindId::PurchaseReturn, {{"G1", "10", "6"}});
    ASSERT_EQ(svc.audit(TH, svc.saveNew(TH, ret), false), BillOutcome::Done);
    // Returning all 10 units at 6 brings G1 to 0 but keeps cost 3: a purchase return lowers
    // quantity without averaging in its own price.
    EXPECT_EQ(f.stock(QStringLiteral("G1")), sp("0", "3"));
    BillDocument back = f.bill(KindId::SalesReturn, {{"G1", "2", "8"}});
    ASSERT_EQ(svc.audit(XT, svc.saveNew(XT, back), false), BillOutcome::Done);
    // A sales return adds 2 units and keeps cost 3; its price of 8 is never averaged in.
    EXPECT_EQ(f.stock(QStringLiteral("G1")), sp("2", "3"));
}

TEST(BillService, DeliveryAdvancesItsOrderFirstLineOnly)
{
    BillFixture f;
    BillService svc(f.dm());
    BillDocument order =
        f.bill(KindId::CustomerOrder, {{"G1", "10", "2"}, {"G1", "5", "2"}, {"G2", "3", "1"}});
    const QString orderCode = svc.saveNew(XD, order);
    ASSERT_EQ(svc.audit(XD, orderCode, false), BillOutcome::Done);
    EXPECT_FALSE(f.stock(QStringLiteral("G1"))); // orders move no stock

    BillDocument delivery =
        f.bill(KindId::SalesDelivery, {{"G1", "4", "2"}, {"G2", "3", "1"}, {"G3", "1", "1"}});
    delivery.header.dBillCode = orderCode;
    const QString code = svc.saveNew(XS, delivery);
    // The delivery is linked to the order through dBillCode, and auditing it updates the order's
    // delivered quantities.
    ASSERT_EQ(svc.audit(XS, code, false), BillOutcome::Done);
    auto dh = [&](int sh) {
        return f
            .value(QStringLiteral("SELECT SPDHQTY FROM DBILL_2 WHERE BILLCODE=:c AND SH=:s"),
                   {{QStringLiteral("c"), orderCode}, {QStringLiteral("s"), sh}})
            .value<Decimal>();
    };
    auto total = [&] {
        return f
            .value(QStringLiteral("SELECT BILLDHQTY FROM DBILL WHERE BILLCODE=:c"),
                   {{QStringLiteral("c"), orderCode}})
            .value<Decimal>();
    };
    EXPECT_EQ(dh(1), d("4"));
    EXPECT_EQ(dh(2), d("0"));
    EXPECT_EQ(dh(3), d("3"));
    // The order total counts the delivered G1 and G2, 4 + 3 = 7; the G3 line matches no order line
    // and is left out.
    EXPECT_EQ(total(), d("7")); // G3 is not on the order
    EXPECT_EQ(svc.load(XD, orderCode)->lines[0].dhQty, d("4"));

    // An order edit keeps what was delivered.
    ASSERT_EQ(svc.unaudit(XD, orderCode), BillOutcome::Done);
    BillDocument again = *svc.load(XD, orderCode);
    again.lines[0].qty = d("12");
    // The edited order sends a cleared delivered quantity, yet the stored SPDHQTY stays 4:
    // saveEdited does not overwrite what deliveries recorded.
    again.lines[0].dhQty = Decimal();
    ASSERT_EQ(svc.saveEdited(XD, again), BillOutcome::Done);
    EXPECT_EQ(dh(1), d("4"));

    ASSERT_EQ(svc.unaudit(XS, code), BillOutcome::Done);
    // Unauditing the delivery takes its quantities back off the order lines and the total.
    EXPECT_EQ(dh(1), d("0"));
    EXPECT_EQ(dh(3), d("0"));
    EXPECT_EQ(total(), d("0"));
}

TEST(BillService, SettledFlagAndTheReceiptGuard)
{
    BillFixture f;
    BillService svc(f.dm());
    BillDocument zero = f.bill(KindId::SalesDelivery, {{"G1", "1", "0"}});
    const QString zeroCode = svc.saveNew(XS, zero);
    BillDocument paid = f.bill(KindId::SalesDelivery, {{"G1", "1", "10"}});
    const QString code = svc.saveNew(XS, paid);
    auto over = [&](const QString& c) {
        return f
            .value(QStringLiteral("SELECT ISOVER FROM BUSBILL WHERE BILLCODE=:c"), {{QStringLiteral("c"), c}})
            .toBool();
    };
    // The window's audit leaves ISOVER; the list's audit sets it when nothing is left to collect.
    ASSERT_EQ(svc.audit(XS, zeroCode, false), BillOutcome::Done);
    EXPECT_FALSE(over(zeroCode));
    ASSERT_EQ(svc.unaudit(XS, zeroCode), BillOutcome::Done);
    ASSERT_EQ(svc.audit(XS, zeroCode, true), BillOutcome::Done);
    // The zero-priced bill has money 0, so the list's audit marks it settled.
    EXPECT_TRUE(over(zeroCode));
    ASSERT_EQ(svc.audit(XS, code, true), BillOutcome::Done);
    // A bill worth 10 with nothing collected stays open even under the list's audit.
    EXPECT_FALSE(over(code));

    // A receipt detail row pointing at the bill counts as settlement against it, and unauditing is
    // then refused with Settled.
    f.exec(QStringLiteral(
               "INSERT INTO SKFKBILL_2 (BILLCODE, SH, BUSBILLCODE, GETEDMONEY) VALUES ('SK.1', 1, :c, 10)"),
           {{QStringLiteral("c"), code}});
    EXPECT_TRUE(svc.isSettledAgainst(XS, code));
    EXPECT_EQ(svc.unaudit(XS, code), BillOutcome::Settled);
    // Both bills took 1 unit of G1 each, so stock is −2, and the refused unaudit did not give one
    // back.
    EXPECT_EQ(f.stock(QStringLiteral("G1"))->first, d("-2"));
    f.exec(QStringLiteral("DELETE FROM SKFKBILL_2"));
    EXPECT_EQ(svc.unaudit(XS, code), BillOutcome::Done);
    // After the receipt row is deleted the unaudit goes through and returns 1 unit: −2 + 1 = −1.
    EXPECT_EQ(f.stock(QStringLiteral("G1"))->first, d("-1"));
    ASSERT_EQ(svc.unaudit(XS, zeroCode), BillOutcome::Done);
    // Unauditing also clears the ISOVER flag that the list's audit had set.
    EXPECT_FALSE(over(zeroCode));
}

TEST(BillService, AFailingLineRollsTheWholeAuditBack)
{
    BillFixture f;
    BillService svc(f.dm());
    // The exception and trigger make any stock write for G3 fail, so the third line of the audit
    // is the one that breaks.
    f.set().connection().executeImmediate(QStringLiteral("CREATE EXCEPTION E_BAD_GOODS 'bad goods'"));
    f.set().connection().executeImmediate(QStringLiteral(
        "CREATE TRIGGER T_BAD_GOODS FOR STOCKINFO BEFORE INSERT OR UPDATE AS BEGIN IF (NEW.SPCODE = "
        "'G3') THEN EXCEPTION E_BAD_GOODS; END"));
    f.exec(QStringLiteral("INSERT INTO STOCKINFO (CKNAME, SPCODE, SPQTY) VALUES ('总仓', 'G1', 10)"));
    BillDocument order = f.bill(KindId::CustomerOrder, {{"G1", "5", "1"}});
    const QString orderCode = svc.saveNew(XD, order);
    BillDocument doc = f.bill(KindId::SalesDelivery, {{"G1", "2", "1"}, {"G2", "1", "1"}, {"G3", "1", "1"}});
    doc.header.dBillCode = orderCode;
    const QString code = svc.saveNew(XS, doc);

    try {
        // By the time G3 fails, G1's stock change, G2's new stock row and the order's delivered
        // quantity have already been attempted in the same audit.
        svc.audit(XS, code, true);
        FAIL() << "the audit should have failed";
    } catch (const fb::DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("bad goods"))) << e.message().toStdString();
    }
    // All of it was rolled back: the bill is not audited, G1 is still 10, G2 has no row and the
    // order line's SPDHQTY is still zero.
    EXPECT_FALSE(svc.load(XS, code)->header.isSh);
    EXPECT_EQ(f.stock(QStringLiteral("G1"))->first, d("10"));
    EXPECT_FALSE(f.stock(QStringLiteral("G2")));
    EXPECT_EQ(f.value(QStringLiteral("SELECT SPDHQTY FROM DBILL_2")).value<Decimal>(), Decimal());

    // A failing save leaves no header behind either.
    BillDocument broken = f.bill(KindId::SalesDelivery, {{"G1", "1", "1"}, {"G2", "1", "1"}});
    // Both lines carry number 1, so the second detail insert fails after the header insert.
    broken.lines[1].sh = 1; // two lines with one number: the second insert fails
    EXPECT_THROW(svc.saveNew(XS, broken), fb::DbError);
    // The header written before the failure is rolled back too; the count stays at the one header
    // already there.
    EXPECT_EQ(f.value(QStringLiteral("SELECT COUNT(*) FROM BUSBILL")).toInt(), 1);
}

// A header text longer than its column is refused by the service with the field's name, new
// or edited, before anything is written; the engine's truncation error never reaches the user.
TEST(BillService, AHeaderTextTooLongForItsColumnIsRefusedNamingTheField)
{
    BillFixture f;
    BillService svc(f.dm());
    // 101 characters is one more than the 100-character columns allow.
    const QString hundredOne(101, QLatin1Char('x'));
    const struct
    {
        KindId kind;
        // The lambdas capture nothing, so each converts to a plain function pointer that writes
        // the long text into one header field.
        void (*set)(BillHeader&, const QString&);
        const char* message;
    } cases[] = {
        {KindId::SalesDelivery, [](BillHeader& h, const QString& t) { h.myCode = t; },
         "自定义单号太长，最多只能输入100个字。"},
        {KindId::SalesDelivery, [](BillHeader& h, const QString& t) { h.cusPhone = t; },
         "联系电话太长，最多只能输入100个字。"},
        {KindId::SalesDelivery,
         [](BillHeader& h, const QString& t) { h.billNote = t + t + t + t + t + t + t + t + t + t; },
         "摘要说明太长，最多只能输入1000个字。"},
        {KindId::PurchaseReceipt, [](BillHeader& h, const QString& t) { h.fpCode = t; },
         "发票号码太长，最多只能输入100个字。"},
    };
    for (const auto& c : cases) {
        BillDocument doc = BillFixture::bill(c.kind, {{"G1", "1", "10"}});
        c.set(doc.header, hundredOne);
        const qint64 before = f.value(QStringLiteral("SELECT COUNT(*) FROM BUSBILL")).toLongLong();
        try {
            svc.saveNew(billKind(c.kind), doc);
            ADD_FAILURE() << c.message;
        } catch (const fb::DbError& e) {
            // The service raises DbError with its own text naming the field and its limit, and the
            // header count below shows nothing was written.
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
        EXPECT_EQ(f.value(QStringLiteral("SELECT COUNT(*) FROM BUSBILL")).toLongLong(), before);
    }
    // Exactly the width fits, in Chinese characters too; an edit is checked the same way.
    BillDocument doc = BillFixture::bill(KindId::SalesDelivery, {{"G1", "1", "10"}});
    // 100 CJK characters fit a 100-character column, so the limit counts characters, not encoded
    // bytes.
    doc.header.myCode = QString(100, QChar(0x4E2D));
    const QString code = svc.saveNew(billKind(KindId::SalesDelivery), doc);
    doc.header.code = code;
    doc.header.cusMan = QString(201, QLatin1Char('m'));
    // saveEdited checks lengths the same way: 201 characters for cusMan is refused, and the stored
    // field is still empty afterwards.
    EXPECT_THROW(svc.saveEdited(billKind(KindId::SalesDelivery), doc), fb::DbError);
    EXPECT_EQ(svc.load(billKind(KindId::SalesDelivery), code)->header.cusMan, QString());
}
