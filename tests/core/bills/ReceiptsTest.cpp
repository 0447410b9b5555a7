/*
 * Exercises receipts and payments that settle audited trade bills. ReceiptFixture adds account B1,
 * makes audited one-line bills and receipt drafts, and reads the settled amount (GETEDMONEY), the
 * ISOVER flag and the account balance back with plain SQL. Each test saves a receipt through
 * BillService, audits it, and checks that the referenced bills, the account and every balance
 * known to checkBalances agree; it then un-audits and checks that all of them return. Further
 * tests cover return lines, drawing on the advance balance inside the audit, the open-bill picker
 * and print data, four concurrent clients on their own connections, and generateReceipts.
 */
#include <gtest/gtest.h>

#include <latch>
#include <thread>

#include "BillFixture.h"
#include "core/bills/BillService.h"
#include "core/bills/ReceiptGenerator.h"
#include "core/bills/Settlement.h"
#include "core/money/BalanceCheck.h"
#include "core/printing/BillPrintData.h"
#include "core/printing/BillType.h"
#include "data/fb/Connection.h"
#include "data/fb/DbError.h"

using namespace hemu;
using namespace hemu::bills;
using hemu::test::BillFixture;

namespace {

Decimal d(const char* text)
{
    return BillFixture::d(text);
}

/// Bill fixture with an account B1 and helpers to make audited trade bills and receipts.
struct ReceiptFixture : BillFixture
{
    ReceiptFixture()
    {
        // B1 starts with zero opening and current money, so bank() after an audit is exactly the
        // net amount the audited receipts moved.
        exec(QStringLiteral("INSERT INTO ZLBANK (BANKCODE, BANKNAME, BANKSTATE, INITMONEY, BANKMONEY) VALUES "
                            "('B1', '现金', TRUE, 0, 0)"));
    }

    /// An audited trade bill of one line worth `amount`.
    QString audited(KindId kind, const char* amount)
    {
        // A quantity of 1 at price amount makes the bill worth exactly amount. For example, "10"
        // gives a bill of 10 that a receipt line of 10 settles in full.
        BillService svc(dm());
        BillDocument doc = BillFixture::bill(kind, {{"G1", "1", amount}});
        const QString code = svc.saveNew(billKind(kind), doc);
        EXPECT_EQ(svc.audit(billKind(kind), code, false), BillOutcome::Done);
        return code;
    }

    /// A receipt (or payment) draft with lines (referenced code, amount); the type text comes
    /// from the code's prefix as the window would put it.
    static BillDocument receipt(KindId kind, std::vector<std::pair<QString, Decimal>> lines,
                                bool advance = false)
    {
        // The settle side of the kind decides which source types a referenced code may name.
        // sourceOf picks the one matching the code, and its typeText is stored on the line.
        const SettleSide& side = settleSide(kind);
        BillDocument doc;
        doc.header.date = QDate::currentDate();
        doc.header.billMan = QStringLiteral("李四");
        // Sales receipts are made out to C1 and payments to V1; the advance test reads the balance
        // of the same party code.
        doc.header.cusCode = kind == KindId::SalesReceipt ? QStringLiteral("C1") : QStringLiteral("V1");
        doc.header.cusName = QStringLiteral("名称");
        doc.header.bankCode = QStringLiteral("B1");
        doc.header.bankName = QStringLiteral("现金");
        doc.header.drawsAdvance = advance;
        // Lines are numbered from 1 in the given order, and the header total is their plain sum.
        // So a bill line of 10 and a return line of -3 give 7.
        int sh = 0;
        for (const auto& [code, money] : lines) {
            BillLine l;
            l.sh = ++sh;
            l.refCode = code;
            l.refType = sourceOf(side, {}, code)->typeText;
            l.money = money;
            doc.header.billMoney += money;
            doc.lines.push_back(l);
        }
        return doc;
    }

    QString saved(KindId kind, BillDocument doc) { return BillService(dm()).saveNew(billKind(kind), doc); }

    // Every statement passed here receives a :c parameter, so callers with no code to filter by
    // still name :c in their SQL.
    Decimal num(const QString& sql, const QString& code = {})
    {
        return fb::toDecimal(value(sql, {{QStringLiteral("c"), code}}));
    }
    Decimal geted(const QString& code)
    {
        return num(QStringLiteral("SELECT GETEDMONEY FROM BUSBILL WHERE BILLCODE=:c"), code);
    }
    bool over(const QString& code)
    {
        return value(QStringLiteral("SELECT ISOVER FROM BUSBILL WHERE BILLCODE=:c"),
                     {{QStringLiteral("c"), code}})
            .toBool();
    }
    Decimal bank()
    {
        return num(QStringLiteral("SELECT BANKMONEY FROM ZLBANK WHERE BANKCODE='B1' AND '' = :c"));
    }

    // Reports each stored balance that checkBalances finds out of line, naming its table, code,
    // column, stored figure and expected figure. The failures are non-fatal, so every difference
    // is listed.
    void expectBalancesClean()
    {
        for (const core::BalanceDiff& diff : core::checkBalances(set().connection()))
            ADD_FAILURE() << diff.table.toStdString() << " " << diff.code.toStdString() << " "
                          << diff.column.toStdString() << " " << diff.stored.toStdString() << " expected "
                          << diff.expected.toStdString();
    }
};

} // namespace

// Each case uses a fresh fixture holding one audited bill of 10. The settled amount always equals
// what was paid, but ISOVER is set only on an exact match: 10 sets it, 4.5 and 12 do not. Payments
// take money out of B1, so its balance goes negative.
TEST(Receipts, SettlingADeliveryFullyPartlyOrBeyondSetsIsoverOnlyWhenEqual)
{
    const struct
    {
        KindId kind;
        KindId source;
        const char* paid;
        bool over;
        const char* bankAfter;
    } cases[] = {
        {KindId::SalesReceipt, KindId::SalesDelivery, "10", true, "10"},
        {KindId::SalesReceipt, KindId::SalesDelivery, "4.5", false, "4.5"},
        {KindId::SalesReceipt, KindId::SalesDelivery, "12", false, "12"}, // more than open: never settled
        {KindId::PurchasePayment, KindId::PurchaseReceipt, "10", true, "-10"},
        {KindId::PurchasePayment, KindId::PurchaseReceipt, "0.0001", false, "-0.0001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paid);
        ReceiptFixture f;
        const QString bill = f.audited(c.source, "10");
        const QString sk = f.saved(c.kind, ReceiptFixture::receipt(c.kind, {{bill, d(c.paid)}}));
        BillService svc(f.dm());
        ASSERT_EQ(svc.audit(billKind(c.kind), sk, false), BillOutcome::Done);
        // The settled amount is written as paid, even when it exceeds the bill (12 against 10).
        EXPECT_EQ(f.geted(bill), d(c.paid));
        EXPECT_EQ(f.over(bill), c.over);
        EXPECT_EQ(f.bank(), d(c.bankAfter));
        f.expectBalancesClean();
        // A second audit is refused and moves nothing.
        EXPECT_EQ(svc.audit(billKind(c.kind), sk, true), BillOutcome::AlreadyAudited);
        EXPECT_EQ(f.geted(bill), d(c.paid));
        // The settled bill cannot be un-audited while the line refers to it.
        EXPECT_EQ(svc.unaudit(billKind(c.source), bill), BillOutcome::Settled);
        ASSERT_EQ(svc.unaudit(billKind(c.kind), sk), BillOutcome::Done);
        EXPECT_EQ(f.geted(bill), Decimal());
        EXPECT_FALSE(f.over(bill));
        EXPECT_EQ(f.bank(), Decimal());
        f.expectBalancesClean();
        // Still referenced by the draft; deleting the receipt frees it.
        EXPECT_EQ(svc.unaudit(billKind(c.source), bill), BillOutcome::Settled);
        ASSERT_EQ(svc.remove(billKind(c.kind), sk), BillOutcome::Done);
        EXPECT_EQ(svc.unaudit(billKind(c.source), bill), BillOutcome::Done);
    }
}

TEST(Receipts, ReturnLinesAreNegativeAndRaiseTheReturnsSettledAmount)
{
    const struct
    {
        KindId kind, bill, ret;
        int bankSign;
    } cases[] = {{KindId::SalesReceipt, KindId::SalesDelivery, KindId::SalesReturn, 1},
                 {KindId::PurchasePayment, KindId::PurchaseReceipt, KindId::PurchaseReturn, -1}};
    for (const auto& c : cases) {
        ReceiptFixture f;
        // Makes a bill of 10 and a return of 3 on the same side; the receipt nets them with the
        // return's line written as -3.
        const QString bill = f.audited(c.bill, "10");
        const QString ret = f.audited(c.ret, "3");
        BillDocument doc = ReceiptFixture::receipt(c.kind, {{bill, d("10")}, {ret, d("-3")}});
        EXPECT_EQ(doc.header.billMoney, d("7"));
        const QString sk = f.saved(c.kind, doc);

        // The window shows the return's amounts negated.
        const fb::ResultSet lines = receiptLines(f.set().connection(), settleSide(c.kind), sk);
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(fb::toDecimal(lines.value(1, QStringLiteral("BILLMONEY"))), d("-3"));
        EXPECT_EQ(fb::toDecimal(lines.value(1, QStringLiteral("NOMONEY"))), d("-3"));
        EXPECT_EQ(fb::toDecimal(lines.value(1, QStringLiteral("GETEDMONEY"))), d("-3"));
        EXPECT_EQ(lines.value(1, QStringLiteral("BILLTYPE")).toString(),
                  settleSide(c.kind).sources[1].typeText);

        BillService svc(f.dm());
        ASSERT_EQ(svc.audit(billKind(c.kind), sk, true), BillOutcome::Done);
        // The audit stores the return's settled amount as a positive 3 and marks both bills
        // settled, since each line equals its bill. B1 moves by 7 in the direction given by
        // bankSign.
        EXPECT_EQ(f.geted(ret), d("3"));
        EXPECT_TRUE(f.over(ret));
        EXPECT_TRUE(f.over(bill));
        EXPECT_EQ(f.bank(), d("7") * Decimal::fromInt(c.bankSign));
        f.expectBalancesClean();
        // While the audited receipt refers to the return, the return cannot be un-audited. After
        // the receipt's un-audit, the return's settled amount and the account go back to zero.
        EXPECT_EQ(svc.unaudit(billKind(c.ret), ret), BillOutcome::Settled);
        ASSERT_EQ(svc.unaudit(billKind(c.kind), sk), BillOutcome::Done);
        EXPECT_EQ(f.geted(ret), Decimal());
        EXPECT_EQ(f.bank(), Decimal());
        f.expectBalancesClean();
    }
}

TEST(Receipts, DrawingOnTheAdvanceBalanceIsCheckedAgainInsideTheAudit)
{
    const struct
    {
        KindId kind, bill;
        const char* column;
    } cases[] = {{KindId::SalesReceipt, KindId::SalesDelivery, "YSMONEY"},
                 {KindId::PurchasePayment, KindId::PurchaseReceipt, "YFMONEY"}};
    for (const auto& c : cases) {
        ReceiptFixture f;
        const QString cus = c.kind == KindId::SalesReceipt ? QStringLiteral("C1") : QStringLiteral("V1");
        const QString setBalance =
            QStringLiteral("UPDATE ZLCUSTOM SET %1=:m WHERE CUSCODE=:c").arg(QString::fromLatin1(c.column));
        const QString readBalance =
            QStringLiteral("SELECT %1 FROM ZLCUSTOM WHERE CUSCODE=:c").arg(QString::fromLatin1(c.column));
        // The party starts with an advance balance of 10 in the side's column, YSMONEY for sales
        // and YFMONEY for purchases. That covers the draw of 7 when the receipt is saved.
        f.exec(setBalance, {{QStringLiteral("m"), QVariant::fromValue(d("10"))}, {QStringLiteral("c"), cus}});
        const QString bill = f.audited(c.bill, "10");
        const SettleSide& side = settleSide(c.kind);
        EXPECT_EQ(advanceBalance(f.set().connection(), side, cus), d("10"));
        const QString sk = f.saved(c.kind, ReceiptFixture::receipt(c.kind, {{bill, d("7")}}, true));

        // Another receipt used the balance since this one was saved: 4 left, 7 wanted.
        f.exec(setBalance, {{QStringLiteral("m"), QVariant::fromValue(d("4"))}, {QStringLiteral("c"), cus}});
        BillService svc(f.dm());
        // The audit must fail with a DbError carrying the side's advanceShort message rather than
        // return an outcome. Afterwards the receipt is still un-audited and neither the bill nor
        // the balance has moved, so the whole audit was undone.
        try {
            svc.audit(billKind(c.kind), sk, false);
            ADD_FAILURE() << "audit drew more than the advance balance";
        } catch (const fb::DbError& e) {
            EXPECT_EQ(e.message(), side.advanceShort);
        }
        EXPECT_FALSE(f.value(QStringLiteral("SELECT ISSH FROM SKFKBILL WHERE BILLCODE=:c"),
                             {{QStringLiteral("c"), sk}})
                         .toBool());
        EXPECT_EQ(f.geted(bill), Decimal());
        EXPECT_EQ(f.num(readBalance, cus), d("4"));

        // With exactly 7 left, the audit goes through and uses up the balance without touching B1.
        // Un-auditing gives the 7 back.
        f.exec(setBalance, {{QStringLiteral("m"), QVariant::fromValue(d("7"))}, {QStringLiteral("c"), cus}});
        ASSERT_EQ(svc.audit(billKind(c.kind), sk, false), BillOutcome::Done);
        EXPECT_EQ(f.num(readBalance, cus), Decimal());
        EXPECT_EQ(f.geted(bill), d("7"));
        EXPECT_EQ(f.bank(), Decimal()); // the account is not touched
        ASSERT_EQ(svc.unaudit(billKind(c.kind), sk), BillOutcome::Done);
        EXPECT_EQ(f.num(readBalance, cus), d("7"));
    }
}

TEST(Receipts, PickerListsOpenBillsReturnsAndOpeningsUntilSettled)
{
    ReceiptFixture f;
    const QString xs1 = f.audited(KindId::SalesDelivery, "10");
    const QString xs2 = f.audited(KindId::SalesDelivery, "20");
    const QString xt = f.audited(KindId::SalesReturn, "3");
    BillService svc(f.dm());
    BillDocument draft = BillFixture::bill(KindId::SalesDelivery, {{"G1", "1", "5"}});
    svc.saveNew(billKind(KindId::SalesDelivery), draft); // a draft is never offered
    f.audited(KindId::PurchaseReceipt, "8");             // nor another side's bill
    // Adds two openings of 15 for C1 in INITMONEY. YS.1 is dated today and falls inside the
    // picker's range of 30 days back to tomorrow; YS.2 is dated 400 days back and does not.
    f.exec(QStringLiteral("INSERT INTO INITMONEY (BILLCODE, BILLTYPE, DDATE, CUSCODE, CUSNAME, BILLMONEY, "
                          "GETEDMONEY) VALUES ('YS.1', 1, CURRENT_DATE, 'C1', '华联超市', 15, 0)"));
    f.exec(QStringLiteral("INSERT INTO INITMONEY (BILLCODE, BILLTYPE, DDATE, CUSCODE, CUSNAME, BILLMONEY, "
                          "GETEDMONEY) VALUES ('YS.2', 1, CURRENT_DATE - 400, 'C1', '华联超市', 15, 0)"));
    const SettleSide& side = settleSide(KindId::SalesReceipt);
    const QDate from = QDate::currentDate().addDays(-30);
    const QDate to = QDate::currentDate().addDays(1);
    // Lists the open bills as code=open amount, sorted so the comparison does not depend on the
    // query's row order. The return shows its open amount as a positive 3.
    auto codes = [&] {
        const fb::ResultSet rs = openBills(f.set().connection(), side, QStringLiteral("C1"), from, to);
        QStringList out;
        for (int r = 0; r < rs.size(); ++r)
            out << rs.value(r, QStringLiteral("BILLCODE")).toString().trimmed() + QLatin1Char('=') +
                       fb::toDecimal(rs.value(r, QStringLiteral("NOMONEY"))).toPlainString();
        out.sort();
        return out;
    };
    const QString yes = QStringLiteral("YS.1");
    EXPECT_EQ(codes(), (QStringList{xs1 + QStringLiteral("=10"), xs2 + QStringLiteral("=20"),
                                    xt + QStringLiteral("=3"), yes + QStringLiteral("=15")}));

    // xs1 and the opening fully, xs2 in part.
    const QString sk = f.saved(
        KindId::SalesReceipt,
        ReceiptFixture::receipt(KindId::SalesReceipt, {{xs1, d("10")}, {xs2, d("5")}, {yes, d("15")}}));
    ASSERT_EQ(svc.audit(billKind(KindId::SalesReceipt), sk, false), BillOutcome::Done);
    EXPECT_EQ(codes(), (QStringList{xs2 + QStringLiteral("=15"), xt + QStringLiteral("=3")}));
    // The print data of the receipt: its header and its three lines in order.
    const auto print = printing::readBillForPrint(f.set().connection(), btSXSK, sk);
    ASSERT_TRUE(print);
    EXPECT_EQ(fb::toDecimal(print->header.value(0, QStringLiteral("BILLMONEY"))), d("30"));
    ASSERT_EQ(print->lines.size(), 3);
    EXPECT_EQ(print->lines.value(2, QStringLiteral("BUSBILLCODE")).toString().trimmed(), yes);
    // Receipts keep no printed mark: printing one must not write to a column they lack.
    EXPECT_FALSE(printing::marksBillPrinted(btSXSK));
    EXPECT_NO_THROW(printing::markBillPrinted(f.set().connection(), btJHFK, sk));
    // Settling an opening is written to INITMONEY's GETEDMONEY, and B1 holds the 30 the receipt
    // brought in.
    EXPECT_EQ(f.num(QStringLiteral("SELECT GETEDMONEY FROM INITMONEY WHERE BILLCODE=:c"), yes), d("15"));
    EXPECT_EQ(f.bank(), d("30"));
    f.expectBalancesClean();
    // Un-auditing restores the picker to its first state, the opening included.
    ASSERT_EQ(svc.unaudit(billKind(KindId::SalesReceipt), sk), BillOutcome::Done);
    EXPECT_EQ(codes(), (QStringList{xs1 + QStringLiteral("=10"), xs2 + QStringLiteral("=20"),
                                    xt + QStringLiteral("=3"), yes + QStringLiteral("=15")}));
    f.expectBalancesClean();
}

TEST(Receipts, FourClientsAuditingReceiptsOnTheSameDeliveriesLoseNone)
{
    ReceiptFixture f;
    // Four clients each audit 50 receipts over ten deliveries of 1000. A bill collects at most 20
    // × 1.25 + 20 × 2 = 65, so no delivery is ever fully settled and every audit should succeed.
    constexpr int kClients = 4;
    constexpr int kEach = 50;
    constexpr int kBills = 10;
    std::vector<QString> bills;
    for (int i = 0; i < kBills; ++i)
        bills.push_back(f.audited(KindId::SalesDelivery, "1000"));
    // Each receipt settles two of the deliveries, so clients meet on every bill and the account.
    std::vector<QString> receipts[kClients];
    for (int c = 0; c < kClients; ++c) {
        for (int n = 0; n < kEach; ++n) {
            // Receipt n of client c settles delivery i = (50c + n) mod 10 with 1.25 and delivery
            // (i + 3) mod 10 with 2; for example, client 1 with n 3 uses deliveries 3 and 6. Each
            // receipt totals 3.25.
            const int i = (c * kEach + n) % kBills;
            receipts[c].push_back(f.saved(
                KindId::SalesReceipt,
                ReceiptFixture::receipt(KindId::SalesReceipt, {{bills[size_t(i)], d("1.25")},
                                                               {bills[size_t((i + 3) % kBills)], d("2")}})));
        }
    }
    // Each thread has its own exception slot. Failures are carried back and rethrown on the test
    // thread after every thread has joined, instead of escaping from a thread.
    std::exception_ptr failure[kClients];
    std::latch start(kClients);
    auto client = [&](int c) {
        try {
            // Each client opens its own connection and audits under its own user name, so the
            // audits run in separate database sessions. The latch holds all four until every
            // client has its connection ready.
            auto connection = f.set().openSecondConnection();
            BillService svc(*connection, QStringLiteral("client%1").arg(c));
            start.arrive_and_wait();
            for (int n = 0; n < kEach; ++n) {
                const BillKind& sk = billKind(KindId::SalesReceipt);
                EXPECT_EQ(svc.audit(sk, receipts[c][size_t(n)], n % 2 == 0), BillOutcome::Done);
                if (n % 5 == 4) { // now and then one is taken back at once
                    EXPECT_EQ(svc.unaudit(sk, receipts[c][size_t(n)]), BillOutcome::Done);
                }
            }
        } catch (...) {
            failure[c] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    for (int c = 0; c < kClients; ++c)
        threads.emplace_back(client, c);
    for (auto& t : threads)
        t.join();
    for (auto& e : failure)
        if (e)
            std::rethrow_exception(e);

    // Every settled amount is the sum of its audited receipt lines; the account holds the sum
    // of the audited receipts.
    for (const QString& bill : bills)
        EXPECT_EQ(
            f.geted(bill),
            f.num(QStringLiteral("SELECT COALESCE(SUM(l.GETEDMONEY),0) FROM SKFKBILL_2 l JOIN SKFKBILL h ON "
                                 "h.BILLCODE=l.BILLCODE WHERE h.ISSH=TRUE AND l.BUSBILLCODE=:c"),
                  bill));
    // Every fifth receipt (n mod 5 = 4) is taken back, leaving 40 of 50 per client. That gives 4 ×
    // 50 × 4 ÷ 5 = 160 audited receipts, so B1 must hold 3.25 × 160 = 520.
    const int audited = kClients * kEach * 4 / 5;
    EXPECT_EQ(f.bank(), d("3.25") * Decimal::fromInt(audited));
    // B1 must also equal the stored totals of the audited receipts, so no receipt's money was lost
    // or counted twice.
    EXPECT_EQ(f.num(QStringLiteral("SELECT SUM(BILLMONEY) FROM SKFKBILL WHERE ISSH=TRUE AND '' = :c")),
              f.bank());
    f.expectBalancesClean();
}

TEST(Receipts, GeneratedReceiptsSettleMostBillsOneFromAnAdvanceAndKeepTheBalancesClean)
{
    ReceiptFixture f;
    // C1 gets deliveries of 10, 20 and 30 and a return of 5. The purchase receipt of 40 is on the
    // payment side, and C2 gets its own delivery of 50.
    for (const char* amount : {"10", "20", "30"})
        f.audited(KindId::SalesDelivery, amount);
    f.audited(KindId::SalesReturn, "5");
    f.audited(KindId::PurchaseReceipt, "40");
    f.exec(QStringLiteral("INSERT INTO ZLCUSTOM (CUSCODE, CUSNAME) VALUES ('C2', '二号客户')"));
    BillDocument other = BillFixture::bill(KindId::SalesDelivery, {{"G1", "1", "50"}});
    other.header.cusCode = QStringLiteral("C2");
    BillService svc(f.dm());
    svc.audit(billKind(KindId::SalesDelivery), svc.saveNew(billKind(KindId::SalesDelivery), other), false);
    // C1 paid 8 in advance (as an audited advance receipt leaves it).
    f.exec(QStringLiteral(
        "INSERT INTO YSYFMONEY (BILLCODE, BILLTYPE, DDATE, CUSCODE, BILLMONEY, BANKCODE, ISSH) "
        "VALUES ('RS.1', 1, CURRENT_DATE, 'C1', 8, 'B1', TRUE)"));
    // The customer's advance and the account are raised to match the advance receipt, so the
    // balance check passes before generation starts.
    f.exec(QStringLiteral("UPDATE ZLCUSTOM SET YSMONEY=8 WHERE CUSCODE='C1'"));
    f.exec(QStringLiteral("UPDATE ZLBANK SET BANKMONEY=8 WHERE BANKCODE='B1'"));
    f.expectBalancesClean();

    const ReceiptsGenerated made = generateReceipts(f.set().connection(), QStringLiteral("admin"), 5);
    // C1 (its first bill in half), C2, and the open half of C1's first bill from its advance.
    EXPECT_EQ(made.receipts, 3);
    EXPECT_EQ(made.payments, 1);
    // Exactly one audited receipt is marked YSYF, and C1's YSMONEY falls from 8 to 3, so that
    // receipt drew 5 from the advance.
    EXPECT_EQ(f.value(QStringLiteral("SELECT COUNT(*) FROM SKFKBILL WHERE ISSH=TRUE AND YSYF=TRUE")).toInt(),
              1);
    EXPECT_EQ(f.num(QStringLiteral("SELECT YSMONEY FROM ZLCUSTOM WHERE CUSCODE='C1' AND '' = :c")), d("3"));
    EXPECT_GE(f.value(QStringLiteral("SELECT COUNT(*) FROM BUSBILL WHERE ISOVER=TRUE")).toInt(), 4);
    f.expectBalancesClean();
}
