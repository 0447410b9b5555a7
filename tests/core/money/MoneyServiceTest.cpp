/*
 * Tests the money service's validation, storage, audit and rights checks, and the balance check
 * that recomputes stored totals. A fixture builds an account set with two partners and one bank
 * account. It fills records for each kind, saves them as admin and reads partner and account
 * balances. It also writes audited settlement rows directly with SQL. The tests follow records
 * from draft through audit and un-audit to deletion, and show that audited or settled records
 * lock. They also show that a failing write leaves nothing changed, that each corrupted balance is
 * reported, and that the service itself enforces operator rights.
 */
#include <QFileInfo>
#include <QProcess>

#include <functional>

#include <gtest/gtest.h>

#include "core/admin/OperatorRights.h"
#include "core/admin/RightsCheck.h"
#include "core/masterdata/MasterDataTestUtil.h"
#include "core/money/BalanceCheck.h"
#include "core/money/MoneyGenerator.h"
#include "core/money/MoneyService.h"
#include "data/fb/DbError.h"
#include "support/TestAccountSet.h"

using namespace hemu;
using namespace hemu::core;
using test::execSql;

namespace {

// Parses a decimal from Latin-1 text, so amounts can be written as literals such as "-12.5".
Decimal dec(const char* text)
{
    return Decimal::fromString(QString::fromLatin1(text));
}

/// An account set with a customer K001, a supplier K002 and an account B01 (opening 1 000).
struct MoneyFixture
{
    // Declared before svc because members initialize in declaration order, and the service is
    // built on this set's connection.
    test::TestAccountSet set;
    MoneyService svc{set.connection()};

    // Both partners start at zero receivable and payable. B01 has an opening of 1000 but a
    // BANKMONEY of 0, so audit effects are read directly against zero.
    MoneyFixture()
    {
        for (const char* code : {"K001", "K002"})
            execSql(set.connection(),
                    QStringLiteral(
                        "INSERT INTO ZLCUSTOM (CUSCODE, CUSNAME, YSMONEY, YFMONEY) VALUES (:c, :n, 0, 0)"),
                    {{QStringLiteral("c"), QString::fromLatin1(code)},
                     {QStringLiteral("n"), QStringLiteral("单位") + QString::fromLatin1(code)}});
        execSql(
            set.connection(),
            QStringLiteral("INSERT INTO ZLBANK (BANKCODE, BANKNAME, BANKSTATE, INITMONEY, BANKMONEY) VALUES "
                           "('B01', :n, TRUE, 1000, 0)"),
            {{QStringLiteral("n"), QStringLiteral("现金")}});
    }

    // Fills only the fields the kind uses: a partner when the kind has one, the bank account when
    // the kind audits, and the income/expense and fee types for the income and expense family. The
    // code comes from the account set's bill-code generator for the kind's table and prefix.
    MoneyRecord record(MoneyKindId id, const char* money, const char* partner = "K001")
    {
        const MoneyKind& k = moneyKind(id);
        MoneyRecord r;
        r.code = set.dm().getBillCode(k.table, QStringLiteral("BillCode"), k.prefix);
        r.date = QDate(2026, 3, 1);
        r.billMan = QStringLiteral("张三");
        if (k.hasPartner()) {
            r.cusCode = QString::fromLatin1(partner);
            r.cusName = QStringLiteral("单位") + r.cusCode;
        }
        if (k.audits()) {
            r.bankCode = QStringLiteral("B01");
            r.bankName = QStringLiteral("现金");
        }
        if (k.family == MoneyFamily::IncomeExpense) {
            r.szType = expenseText();
            r.feeType = QStringLiteral("房租");
        }
        r.money = dec(money);
        return r;
    }

    /// Saves a new record and returns its code.
    QString add(MoneyKindId id, const char* money, const char* partner = "K001",
                const QString& szType = expenseText())
    {
        MoneyRecord r = record(id, money, partner);
        // Only income and expense records carry a type, so the requested szType replaces the
        // default only for them and other kinds ignore it.
        if (!r.szType.isEmpty())
            r.szType = szType;
        const auto fault = svc.insert(moneyKind(id), r, QStringLiteral("admin"));
        // gtest evaluates the streamed message only when the expectation fails, which is exactly
        // when fault holds a value.
        EXPECT_FALSE(fault) << fault->message.toStdString();
        return r.code;
    }

    // The column name is spliced into the SQL text, while the partner code is bound as a
    // parameter.
    Decimal partner(const char* code, const char* column)
    {
        return fb::toDecimal(fb::scalar(
            set.connection(),
            QStringLiteral("SELECT %1 FROM ZLCUSTOM WHERE CUSCODE=:c").arg(QString::fromLatin1(column)),
            {{QStringLiteral("c"), QString::fromLatin1(code)}}));
    }

    Decimal bank()
    {
        return fb::toDecimal(fb::scalar(set.connection(),
                                        QStringLiteral("SELECT BANKMONEY FROM ZLBANK WHERE BANKCODE='B01'")));
    }

    /// An audited receipt (type 1) or payment (type 2) settling `amount` on `busCode`.
    void settle(const QString& busCode, int type, const char* amount, bool fromAdvance = false)
    {
        // The settlement code is built from the settled record's code, e.g. XS.1 gives SK.XS.1.
        const QString code = QStringLiteral("SK.%1").arg(busCode);
        // Header row, already audited (ISSH TRUE), for K001 and B01; YSYF takes the fromAdvance
        // flag.
        execSql(set.connection(),
                QStringLiteral(
                    "INSERT INTO SKFKBILL (BILLCODE, BILLTYPE, CUSCODE, BANKCODE, BILLMONEY, YSYF, ISSH) "
                    "VALUES (:c, :t, 'K001', 'B01', :m, :y, TRUE)"),
                {{QStringLiteral("c"), code},
                 {QStringLiteral("t"), type},
                 {QStringLiteral("m"), QVariant::fromValue(dec(amount))},
                 {QStringLiteral("y"), fromAdvance}});
        // Detail row linking the settlement to busCode with the settled amount in GETEDMONEY; the
        // tests below show this link makes isReferenced report the record and lock it.
        execSql(
            set.connection(),
            QStringLiteral("INSERT INTO SKFKBILL_2 (BILLCODE, SH, BUSBILLCODE, BILLTYPE, GETEDMONEY) VALUES "
                           "(:c, 1, :b, '期初应收款', :m)"),
            {{QStringLiteral("c"), code},
             {QStringLiteral("b"), busCode},
             {QStringLiteral("m"), QVariant::fromValue(dec(amount))}});
    }
};

} // namespace

// Each case starts from a valid record and then breaks one field or passes one amount text,
// expecting the check to name the field and message. Because K001 already has an opening
// receivable, every InitGet case would also fail the once-per-partner check. Getting its own field
// instead shows the field checks run first.
TEST(MoneyService, ChecksRefuseInOrderWithTheirMessages)
{
    MoneyFixture f;
    f.add(MoneyKindId::InitGet, "100");
    struct Case
    {
        MoneyKindId id;
        const char* amount;
        std::function<void(MoneyRecord&)> change;
        const char* field;
        const char* message;
    };
    const auto none = [](MoneyRecord&) {};
    const Case cases[] = {
        {MoneyKindId::InitGet, "5", [](MoneyRecord& r) { r.code.clear(); }, "edtCode", "单据编号不能为空。"},
        {MoneyKindId::InitGet, "5", [](MoneyRecord& r) { r.cusCode.clear(); }, "edtCus",
         "往来单位不能为空。"},
        {MoneyKindId::InitGet, "5", [](MoneyRecord& r) { r.billMan.clear(); }, "edtMan", "经办人不能为空。"},
        {MoneyKindId::InitGet, "", none, "edtMoney", "期初金额不能为空。"},
        {MoneyKindId::InitGet, "0", none, "edtMoney", "请正确输入期初金额。"},
        {MoneyKindId::InitGet, "-0.00", none, "edtMoney", "请正确输入期初金额。"},
        {MoneyKindId::InitGet, "5", none, "edtCus", "本往来单位已经录入期初，不需要再录。"},
        {MoneyKindId::YsMoney, "5", [](MoneyRecord& r) { r.bankCode.clear(); }, "cbbBank",
         "结算帐户不能为空。"},
        {MoneyKindId::YsMoney, "5", [](MoneyRecord& r) { r.billMan.clear(); }, "edtMan", "经办人不能为空。"},
        {MoneyKindId::YsMoney, " ", none, "edtMoney", "本次金额不能为空。"},
        {MoneyKindId::YfMoney, "0", none, "edtMoney", "请正确输入本次金额。"},
        {MoneyKindId::YfMoney, "5", [](MoneyRecord& r) { r.cusCode.clear(); }, "edtCus", "请选择往来单位。"},
        {MoneyKindId::SzMoney, "5", [](MoneyRecord& r) { r.bankCode.clear(); }, "cbbBank",
         "结算帐户不能为空。"},
        {MoneyKindId::SzMoney, "5", [](MoneyRecord& r) { r.szType.clear(); }, "cbbSZType",
         "请选择收支类型。"},
        {MoneyKindId::SzMoney, "5", [](MoneyRecord& r) { r.feeType.clear(); }, "edtFeeType",
         "请选择或输入费用类型。"},
        {MoneyKindId::SzMoney, "5", [](MoneyRecord& r) { r.billMan.clear(); }, "edtMan", "经办人不能为空。"},
        {MoneyKindId::SzMoney, "", none, "edtMoney", "收支金额不能为空。"},
        {MoneyKindId::SzMoney, "0", none, "edtMoney", "请正确输入收支金额。"},
    };
    for (const Case& c : cases) {
        // The record always carries 5. The amount under test goes in separately as text: empty or
        // blank text gives the empty-amount message, and zero, including -0.00, gives the
        // invalid-amount message.
        MoneyRecord r = f.record(c.id, "5");
        c.change(r);
        const auto fault = f.svc.check(moneyKind(c.id), r, QString::fromLatin1(c.amount), true);
        ASSERT_TRUE(fault) << c.message;
        EXPECT_EQ(fault->field, QString::fromLatin1(c.field)) << c.message;
        EXPECT_EQ(fault->message, QString::fromUtf8(c.message));
    }
    // A payable for the same partner, and negative amounts, are accepted.
    EXPECT_FALSE(f.svc.check(moneyKind(MoneyKindId::InitPay), f.record(MoneyKindId::InitPay, "5"),
                             QStringLiteral("5"), true));
    // Negative amounts pass, since only zero is refused; here for income and expense.
    EXPECT_FALSE(f.svc.check(moneyKind(MoneyKindId::SzMoney), f.record(MoneyKindId::SzMoney, "5"),
                             QStringLiteral("-12.5"), true));
    // A code already stored.
    const QString stored = f.add(MoneyKindId::YsMoney, "7");
    MoneyRecord again = f.record(MoneyKindId::YsMoney, "7");
    again.code = stored;
    EXPECT_EQ(f.svc.check(moneyKind(MoneyKindId::YsMoney), again, QStringLiteral("7"), true)->message,
              QStringLiteral("本单据已经保存，请新增另一张单据。"));
    // With false as the last argument, the stored-code check is not made and the same record
    // passes.
    EXPECT_FALSE(f.svc.check(moneyKind(MoneyKindId::YsMoney), again, QStringLiteral("7"), false));
}

TEST(MoneyService, OpeningBalanceOncePerPartnerAndTypeLockedWhenSettled)
{
    MoneyFixture f;
    const MoneyKind& get = moneyKind(MoneyKindId::InitGet);
    const QString code = f.add(MoneyKindId::InitGet, "1000");
    // Accepted because the opening rule holds per partner and per kind, and a negative amount is
    // allowed.
    f.add(MoneyKindId::InitPay, "-30"); // same partner, other type, negative

    // The insert refuses a second one even when the check was passed earlier.
    MoneyRecord second = f.record(MoneyKindId::InitGet, "20");
    // insert repeats the once-per-partner check itself, so it refuses without a prior check call.
    const auto fault = f.svc.insert(get, second, QStringLiteral("admin"));
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->message, QStringLiteral("本往来单位已经录入期初，不需要再录。"));
    // Moving another opening receivable onto K001 is refused too.
    const QString other = f.add(MoneyKindId::InitGet, "50", "K002");
    MoneyRecord moved = *f.svc.find(get, other);
    moved.cusCode = QStringLiteral("K001");
    std::optional<FieldFault> moveFault;
    // Moving an opening receivable onto a partner that already has one returns Locked, with the
    // fault reported through the out parameter.
    EXPECT_EQ(f.svc.update(get, moved, QStringLiteral("admin"), &moveFault), MoneyOutcome::Locked);
    ASSERT_TRUE(moveFault);

    MoneyRecord r = *f.svc.find(get, code);
    EXPECT_EQ(r.money, dec("1000"));
    // A fresh opening has nothing settled, so getedMoney is zero.
    EXPECT_EQ(r.getedMoney, Decimal());
    r.money = dec("1200");
    // While unsettled, the amount can still be changed.
    EXPECT_EQ(f.svc.update(get, r, QStringLiteral("admin")), MoneyOutcome::Done);
    EXPECT_EQ(f.svc.find(get, code)->money, dec("1200"));

    // Once a receipt settles 400 of it, the record is referenced: update and remove return Locked
    // and the record stays stored.
    f.settle(code, 1, "400");
    EXPECT_TRUE(f.svc.isReferenced(code));
    EXPECT_EQ(f.svc.update(get, r, QStringLiteral("admin")), MoneyOutcome::Locked);
    EXPECT_EQ(f.svc.remove(get, code), MoneyOutcome::Locked);
    EXPECT_TRUE(f.svc.find(get, code));
    // The K002 opening has no settlement and can be removed; a second remove finds nothing.
    EXPECT_EQ(f.svc.remove(get, other), MoneyOutcome::Done);
    EXPECT_EQ(f.svc.remove(get, other), MoneyOutcome::NotFound);
}

TEST(MoneyService, AuditMovesBalancesAndUnauditIsTheExactReverse)
{
    struct Case
    {
        MoneyKindId id;
        QString szType;
        const char* partnerColumn;
        Decimal partnerDelta;
        Decimal bankDelta;
    };
    // Advances move the partner column and the bank: a receivable adds 500 to both, while a
    // payable adds 500 to YFMONEY and takes 500 from the bank. Income and expense records move
    // only the bank, +500 for income and -500 for expense, leaving the partner at zero.
    const Case cases[] = {
        {MoneyKindId::YsMoney, {}, "YSMONEY", dec("500"), dec("500")},
        {MoneyKindId::YfMoney, {}, "YFMONEY", dec("500"), dec("-500")},
        {MoneyKindId::SzMoney, incomeText(), "YSMONEY", Decimal(), dec("500")},
        {MoneyKindId::SzMoney, expenseText(), "YFMONEY", Decimal(), dec("-500")},
    };
    for (const Case& c : cases) {
        // A new fixture per case, so each case starts from zero balances.
        MoneyFixture f;
        const MoneyKind& k = moneyKind(c.id);
        const QString code = f.add(c.id, "500", "K002", c.szType);
        EXPECT_EQ(f.bank(), Decimal()) << "a draft moves nothing";

        EXPECT_EQ(f.svc.audit(k, code, QStringLiteral("审核员")), MoneyOutcome::Done);
        EXPECT_EQ(f.partner("K002", c.partnerColumn), c.partnerDelta);
        EXPECT_EQ(f.bank(), c.bankDelta);
        const auto audited = f.svc.find(k, code);
        EXPECT_TRUE(audited->isSh);
        EXPECT_EQ(audited->shMan, QStringLiteral("审核员"));
        EXPECT_EQ(f.svc.audit(k, code, QStringLiteral("admin")), MoneyOutcome::AlreadyAudited);
        EXPECT_EQ(f.bank(), c.bankDelta) << "a second audit moves nothing";
        // An audited record is locked against update and remove.
        EXPECT_EQ(f.svc.update(k, *audited, QStringLiteral("admin")), MoneyOutcome::Locked);
        EXPECT_EQ(f.svc.remove(k, code), MoneyOutcome::Locked);
        // After the audit, the recomputed totals agree with every stored one.
        EXPECT_TRUE(checkBalances(f.set.connection()).empty());

        EXPECT_EQ(f.svc.unaudit(k, code, QStringLiteral("admin")), MoneyOutcome::Done);
        EXPECT_EQ(f.partner("K002", c.partnerColumn), Decimal());
        EXPECT_EQ(f.bank(), Decimal());
        EXPECT_EQ(f.svc.unaudit(k, code, QStringLiteral("admin")), MoneyOutcome::NotAudited);
        // After un-audit the draft can be removed, and the removed code then gives NotFound on
        // audit.
        EXPECT_EQ(f.svc.remove(k, code), MoneyOutcome::Done);
        EXPECT_EQ(f.svc.audit(k, code, QStringLiteral("admin")), MoneyOutcome::NotFound);
    }
}

TEST(MoneyService, FailedAuditLeavesRecordAndBalancesUntouched)
{
    MoneyFixture f;
    const MoneyKind& k = moneyKind(MoneyKindId::YfMoney);
    const QString code = f.add(MoneyKindId::YfMoney, "500", "K002");
    // Makes the audit's bank update throw; the reads below show none of the audit persisted: the
    // record is still a draft and the partner and bank are at zero.
    test::failUpdatesOf(f.set.connection(), QStringLiteral("ZLBANK"));
    EXPECT_THROW(f.svc.audit(k, code, QStringLiteral("admin")), fb::DbError);
    test::stopFailing(f.set.connection());
    EXPECT_FALSE(f.svc.find(k, code)->isSh);
    EXPECT_EQ(f.partner("K002", "YFMONEY"), Decimal());
    EXPECT_EQ(f.bank(), Decimal());
}

TEST(BalanceCheck, FindsEveryCorruptedBalance)
{
    MoneyFixture f;
    const QString opening = f.add(MoneyKindId::InitGet, "1000");
    const QString advance = f.add(MoneyKindId::YsMoney, "300");
    f.svc.audit(moneyKind(MoneyKindId::YsMoney), advance, QStringLiteral("admin"));
    // A receipt settling 400 of the opening balance into the account, as its audit leaves it.
    f.settle(opening, 1, "400");
    execSql(f.set.connection(), QStringLiteral("UPDATE INITMONEY SET GETEDMONEY=400 WHERE BILLCODE=:c"),
            {{QStringLiteral("c"), opening}});
    execSql(f.set.connection(), QStringLiteral("UPDATE ZLBANK SET BANKMONEY=BANKMONEY+400"));
    // A delivery of 100 settled in full from the advance balance.
    execSql(
        f.set.connection(),
        QStringLiteral("INSERT INTO BUSBILL (BILLCODE, BILLTYPE, CUSCODE, BILLMONEY, YSMONEY, GETEDMONEY, "
                       "ISOVER, ISSH) VALUES ('XS.1', 'XS', 'K001', 100, 100, 100, TRUE, TRUE)"));
    // Settled from the advance, so K001's receivable drops by 100, from 300 to 200, with no
    // movement on the account.
    f.settle(QStringLiteral("XS.1"), 1, "100", true);
    execSql(f.set.connection(),
            QStringLiteral("UPDATE ZLCUSTOM SET YSMONEY=YSMONEY-100 WHERE CUSCODE='K001'"));
    EXPECT_EQ(f.partner("K001", "YSMONEY"), dec("200"));
    // The state is consistent first, so every difference found below comes from the corruptions
    // that follow.
    ASSERT_TRUE(checkBalances(f.set.connection()).empty());

    // Four corruptions, one per column: the bank gains 1, the opening loses its settled 400, the
    // partner's advance is zeroed, and the fully settled delivery is marked open.
    execSql(f.set.connection(), QStringLiteral("UPDATE ZLBANK SET BANKMONEY=BANKMONEY+1"));
    execSql(f.set.connection(), QStringLiteral("UPDATE INITMONEY SET GETEDMONEY=0"));
    execSql(f.set.connection(), QStringLiteral("UPDATE ZLCUSTOM SET YSMONEY=0 WHERE CUSCODE='K001'"));
    execSql(f.set.connection(), QStringLiteral("UPDATE BUSBILL SET ISOVER=FALSE"));
    const auto diffs = checkBalances(f.set.connection());
    // Keyed by table.column, so each difference can be looked up whatever order checkBalances
    // returns them in.
    std::map<QString, BalanceDiff> byColumn;
    for (const auto& d : diffs)
        byColumn[d.table + QLatin1Char('.') + d.column] = d;
    ASSERT_EQ(diffs.size(), 4u);
    // Expected bank: the 300 audited advance plus 400 received is 700; the +1 makes 701 stored.
    EXPECT_EQ(byColumn[QStringLiteral("ZLBANK.BANKMONEY")].expected, QStringLiteral("700"));
    EXPECT_EQ(byColumn[QStringLiteral("ZLBANK.BANKMONEY")].stored, QStringLiteral("701"));
    EXPECT_EQ(byColumn[QStringLiteral("INITMONEY.GETEDMONEY")].expected, QStringLiteral("400"));
    EXPECT_EQ(byColumn[QStringLiteral("ZLCUSTOM.YSMONEY")].expected, QStringLiteral("200"));
    EXPECT_EQ(byColumn[QStringLiteral("BUSBILL.ISOVER")].code, QStringLiteral("XS.1"));
}

TEST(BalanceCheck, GeneratedRecordsAreCleanAndTheCommandExitsNonZeroOnADifference)
{
    MoneyFixture f;
    // With the argument 1 the generator reports two records of each family, leaves a non-zero bank
    // balance, and every total agrees.
    const MoneyGenerated made = generateMoneyRecords(f.set.connection(), 1, QStringLiteral("admin"));
    EXPECT_EQ(made.openings, 2);
    EXPECT_EQ(made.advances, 2);
    EXPECT_EQ(made.incomeExpense, 2);
    EXPECT_NE(f.bank(), Decimal());
    EXPECT_TRUE(checkBalances(f.set.connection()).empty());

    // The admin tool is found relative to this test binary through /proc/self/exe; the test is
    // skipped when the tool is not there.
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QString admin = QFileInfo(self).dir().absoluteFilePath(QStringLiteral("../tools/admin/hemu-admin"));
    if (!QFileInfo(admin).isExecutable())
        GTEST_SKIP() << "hemu-admin not built";
    const auto run = [&] {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(admin, {QStringLiteral("--home"), f.set.programDir(), QStringLiteral("check-balances"),
                        QStringLiteral("test")});
        // Waits up to 120 seconds for the tool.
        p.waitForFinished(120000);
        return std::pair{p.exitCode(), QString::fromUtf8(p.readAll())};
    };
    // Takes 5 from the bank, so the tool has one difference to report.
    execSql(f.set.connection(), QStringLiteral("UPDATE ZLBANK SET BANKMONEY=BANKMONEY-5"));
    // Closes the fixture's connection before the external tool opens the account set.
    f.set.dm().disconnect();
    const auto [code, out] = run();
    // Exit code 1 signals a difference, and the merged output names the column.
    EXPECT_EQ(code, 1) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("BANKMONEY"))) << out.toStdString();
}

// The service itself refuses an operator whose rights withhold the record's list; the
// window's disabled buttons are not the only guard.
TEST(MoneyService, AnOperatorWithoutTheListsRightIsRefusedByTheService)
{
    MoneyFixture f;
    const MoneyKind& ys = moneyKind(MoneyKindId::YsMoney);
    const QString code = f.add(MoneyKindId::YsMoney, "300"); // as admin
    {
        // Menu 6 is granted, but its child 611, the receivable advance list, is withheld; the
        // service throws RightWithheld for audit, remove and insert.
        OperatorRights::current().setRows(
            QStringLiteral("E00001"),
            {{6, 0, QStringLiteral("mm6"), true, 0}, {611, 6, QStringLiteral("mmYsMoney"), false, 1}});
        EXPECT_THROW(f.svc.audit(ys, code, QStringLiteral("clerk")), RightWithheld);
        EXPECT_THROW(f.svc.remove(ys, code), RightWithheld);
        MoneyRecord r = f.record(MoneyKindId::YsMoney, "10");
        EXPECT_THROW(f.svc.insert(ys, r, QStringLiteral("clerk")), RightWithheld);
        OperatorRights::current().reset();
    }
    // The refused calls moved no balance; admin's audit then adds the 300.
    EXPECT_EQ(f.partner("K001", "YSMONEY"), Decimal()); // nothing moved
    EXPECT_EQ(f.svc.audit(ys, code, QStringLiteral("admin")), MoneyOutcome::Done);
    EXPECT_EQ(f.partner("K001", "YSMONEY"), dec("300"));
}

// The buttons of a money list are rights of their own: a clerk who may enter and change
// income and expense records is refused their audit, un-audit and deletion by the service.
TEST(MoneyService, AClerkWithoutTheAuditAndDeleteButtonsEntersRecordsButCannotAuditOrDeleteThem)
{
    MoneyFixture f;
    const MoneyKind& sz = moneyKind(MoneyKindId::SzMoney);
    const MoneyKind& ys = moneyKind(MoneyKindId::YsMoney);
    const QString audited = f.add(MoneyKindId::YsMoney, "40"); // as admin
    ASSERT_EQ(f.svc.audit(ys, audited, QStringLiteral("admin")), MoneyOutcome::Done);
    // Builds a button row under a list key. Button keys are the list key times 100 plus a number,
    // e.g. 60304 is btnSh under 603.
    const auto control = [](int key, int up, const char* name, bool on) {
        return OperatorRights::Row{key, up, QString::fromLatin1(name), on, 0};
    };
    // On advances the clerk may add and modify but not delete, audit or un-audit. On income and
    // expense only add is granted.
    OperatorRights::current().setRows(QStringLiteral("E00001"),
                                      {{6, 0, QStringLiteral("mm6"), true, 0},
                                       {603, 6, QStringLiteral("mmYsMoney"), true, 1},
                                       {607, 6, QStringLiteral("mmSZMoney"), true, 1},
                                       control(60301, 603, "btnAdd", true),
                                       control(60302, 603, "btnMod", true),
                                       control(60303, 603, "btnDel", false),
                                       control(60304, 603, "btnSh", false),
                                       control(60305, 603, "btnNoSh", false),
                                       control(60701, 607, "btnAdd", true),
                                       control(60702, 607, "btnMod", false),
                                       control(60703, 607, "btnDel", false),
                                       control(60704, 607, "btnSh", false),
                                       control(60705, 607, "btnNoSh", false)});
    MoneyRecord draft = f.record(MoneyKindId::YsMoney, "25");
    // Insert succeeds because btnAdd under 603 is on.
    EXPECT_FALSE(f.svc.insert(ys, draft, QStringLiteral("clerk")).has_value()) << "新建 is granted";
    // Every action must throw RightWithheld; the income and expense update is refused because
    // btnMod under 607 is off.
    const std::pair<const char*, std::function<void()>> refused[] = {
        {"审核", [&] { f.svc.audit(ys, draft.code, QStringLiteral("clerk")); }},
        {"去审", [&] { f.svc.unaudit(ys, audited, QStringLiteral("clerk")); }},
        {"删除", [&] { f.svc.remove(ys, draft.code); }},
        {"修改 (收支)",
         [&] {
             MoneyRecord r = f.record(MoneyKindId::SzMoney, "5");
             f.svc.update(sz, r, QStringLiteral("clerk"));
         }},
    };
    for (const auto& [what, action] : refused)
        EXPECT_THROW(action(), RightWithheld) << what;
    OperatorRights::current().reset();
    // After rights are reset, the draft is still stored and unaudited and the admin-audited record
    // stays audited, so the refused calls changed nothing.
    EXPECT_TRUE(f.svc.find(ys, draft.code).has_value()) << "the refused deletion left the draft";
    EXPECT_FALSE(f.svc.find(ys, draft.code)->isSh);
    EXPECT_TRUE(f.svc.find(ys, audited)->isSh);
}
