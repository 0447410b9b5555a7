/*
 * Tests the bank account service on a test account. It covers field checks in their order,
 * rounding of opening balances, balance as opening amount plus recorded movement, refusal to
 * delete accounts named on money bills, code renames that update every bill table or none, and
 * recalculation of movements from audited bills only. Bill rows are inserted with raw SQL through
 * execSql, and failUpdatesOf makes a table's updates fail so rollback can be observed.
 */
#include <gtest/gtest.h>

#include "core/masterdata/BankService.h"
#include "core/masterdata/MasterDataTestUtil.h"
#include "data/fb/DbError.h"
#include "support/TestAccountSet.h"

using namespace hemu;
using namespace hemu::core;
using test::countOf;
using test::execSql;

namespace {

// Builds a valid account whose name is derived from the code; initMoney defaults to zero.
Bank bank(const QString& code, const char* initMoney = "0")
{
    Bank b;
    b.code = code;
    b.name = QStringLiteral("账户") + code;
    b.initMoney = Decimal::fromString(QString::fromLatin1(initMoney));
    return b;
}

Decimal dec(const char* text)
{
    return Decimal::fromString(QString::fromLatin1(text));
}

} // namespace

TEST(BankService, ChecksSaveAndBalance)
{
    test::TestAccountSet set;
    BankService svc(set.dm());
    svc.insert(bank(QStringLiteral("001"), "1000.005"), QStringLiteral("admin"));
    // noState and noName use a free code so their only fault is the field under test.
    Bank noState = bank(QStringLiteral("002"));
    noState.state.reset();
    Bank noName = bank(QStringLiteral("002"));
    noName.name = QStringLiteral(" ");
    struct Case
    {
        Bank b;
        bool isNew;
        const char* field;
        const char* message;
    };
    // Check order: blank code, blank name, missing state, then duplicate code; an existing code
    // passes when isNew is false because that record is being edited.
    const Case cases[] = {
        {bank(QStringLiteral(" ")), true, "edtCode", "帐户编码不能为空。"},
        {noName, true, "edtName", "帐户名称不能为空。"},
        {noState, true, "cbbState", "请选择使用状态。"},
        {bank(QStringLiteral("001")), true, "edtCode", "已存在该结算帐户编码，请重新输入一个。"},
        {bank(QStringLiteral("001")), false, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const auto fault = svc.check(c.b, c.isNew);
        // A null field marks the case that must pass.
        if (!c.field) {
            EXPECT_FALSE(fault.has_value());
            continue;
        }
        ASSERT_TRUE(fault.has_value());
        EXPECT_EQ(fault->field, QString::fromLatin1(c.field));
        EXPECT_EQ(fault->message, QString::fromUtf8(c.message));
    }

    // Opening balance rounded to MoneySet (0.00); the movements are not touched by an edit.
    EXPECT_EQ(svc.find(QStringLiteral("001"))->initMoney, dec("1000.01"));
    // Sets the recorded movement directly in the table.
    execSql(set.connection(), QStringLiteral("UPDATE ZLBANK SET BANKMONEY=250 WHERE BANKCODE='001'"));
    Bank b = *svc.find(QStringLiteral("001"));
    b.initMoney = dec("500");
    b.state = false;
    // With the new opening 500 and the untouched movement 250 the balance is 750, and the list
    // shows the same 750 under BankMoney.
    svc.update(b, QStringLiteral("admin"));
    EXPECT_EQ(svc.find(QStringLiteral("001"))->bankMoney, dec("250"));
    EXPECT_EQ(svc.balance(QStringLiteral("001")), dec("750"));
    const fb::ResultSet rs = svc.list();
    ASSERT_EQ(rs.size(), 1);
    EXPECT_EQ(fb::toDecimal(rs.value(0, QStringLiteral("BankMoney"))), dec("750"));
    EXPECT_EQ(fb::toDecimal(rs.value(0, QStringLiteral("INITMONEY"))), dec("500"));
}

TEST(BankService, AccountsUsedByMoneyBillsAreNeverDeleted)
{
    test::TestAccountSet set;
    BankService svc(set.dm());
    struct Case
    {
        const char* table;
        const char* message;
    };
    const Case cases[] = {
        {"YSYFMONEY", "本帐户已经在预收预付款单据中使用，不能删除。"},
        {"SZBILL", "本帐户已经在日常收支单据中使用，不能删除。"},
        {"SKFKBILL", "本帐户已经在收款付款单据中使用，不能删除。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const QString code = QString::fromLatin1(c.table);
        // Each case uses the table name as the account code, so every account is distinct and put
        // in use by exactly one table.
        svc.insert(bank(code), QStringLiteral("admin"));
        execSql(set.connection(),
                QStringLiteral("INSERT INTO %1 (BILLCODE, BANKCODE) VALUES ('B1', :c)").arg(code),
                {{QStringLiteral("c"), code}});
        // remove returns the warning instead of deleting, and the account is still found.
        EXPECT_EQ(svc.remove(code), QString::fromUtf8(c.message));
        EXPECT_TRUE(svc.find(code).has_value());
    }
    // Used by two kinds: the warning names the first kind the test meets.
    execSql(set.connection(),
            QStringLiteral("INSERT INTO YSYFMONEY (BILLCODE, BANKCODE) VALUES ('B2', 'SKFKBILL')"));
    // Account SKFKBILL is now used by both YSYFMONEY and SKFKBILL, and the message is the
    // YSYFMONEY one, so that table is checked first.
    EXPECT_EQ(svc.inUseMessage(QStringLiteral("SKFKBILL")),
              QStringLiteral("本帐户已经在预收预付款单据中使用，不能删除。"));

    svc.insert(bank(QStringLiteral("FREE")), QStringLiteral("admin"));
    // An unused account yields no message and is gone.
    EXPECT_FALSE(svc.remove(QStringLiteral("FREE")).has_value());
    EXPECT_FALSE(svc.find(QStringLiteral("FREE")).has_value());
}

TEST(BankService, RenameReachesEveryMoneyBillOrNone)
{
    test::TestAccountSet set;
    auto& c = set.connection();
    BankService svc(set.dm());
    svc.insert(bank(QStringLiteral("OLD")), QStringLiteral("admin"));
    svc.insert(bank(QStringLiteral("TAKEN")), QStringLiteral("admin"));
    // Each money bill table gets one row on OLD.
    for (const char* t : {"YSYFMONEY", "SZBILL", "SKFKBILL"})
        execSql(c, QStringLiteral("INSERT INTO %1 (BILLCODE, BANKCODE) VALUES ('B1', 'OLD')")
                       .arg(QString::fromLatin1(t)));
    // TAKEN is another account's code, so the rename is refused before anything changes.
    EXPECT_EQ(svc.renameCode(QStringLiteral("OLD"), QStringLiteral("TAKEN")), RenameResult::Exists);
    // With updates of ZLBANK made to fail, the rename throws fb::DbError; the counts below show
    // all four tables still on OLD, so the bill updates were undone too.
    test::failUpdatesOf(c, QStringLiteral("ZLBANK"));
    EXPECT_THROW(svc.renameCode(QStringLiteral("OLD"), QStringLiteral("NEW")), fb::DbError);
    test::stopFailing(c);
    for (const char* t : {"YSYFMONEY", "SZBILL", "SKFKBILL", "ZLBANK"})
        EXPECT_EQ(countOf(c, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BANKCODE='OLD'")
                                 .arg(QString::fromLatin1(t))),
                  1)
            << t;
    // Once failures stop, one rename moves the account row and all three bill rows to NEW.
    EXPECT_EQ(svc.renameCode(QStringLiteral("OLD"), QStringLiteral("NEW")), RenameResult::Renamed);
    for (const char* t : {"YSYFMONEY", "SZBILL", "SKFKBILL", "ZLBANK"})
        EXPECT_EQ(countOf(c, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BANKCODE='NEW'")
                                 .arg(QString::fromLatin1(t))),
                  1)
            << t;
}

TEST(BankService, RecalculationCountsAuditedMovementsOnly)
{
    test::TestAccountSet set;
    auto& c = set.connection();
    BankService svc(set.dm());
    // Opening amounts: A 100, B 50, C 10.
    svc.insert(bank(QStringLiteral("A"), "100"), QStringLiteral("admin"));
    svc.insert(bank(QStringLiteral("B"), "50"), QStringLiteral("admin"));
    svc.insert(bank(QStringLiteral("C"), "10"), QStringLiteral("admin"));
    // A stale movement that no audited bill explains any more.
    execSql(c, QStringLiteral("UPDATE ZLBANK SET BANKMONEY=999 WHERE BANKCODE='C'"));

    const char* bills[] = {
        // account A: +300 income, −20 expense, +200 receipt, −80 payment, +40 advance in, −15 advance out
        "INSERT INTO SZBILL (BILLCODE, SZTYPE, BANKCODE, BILLMONEY, ISSH) VALUES ('Z1', '日常收入', 'A', "
        "300, TRUE)",
        "INSERT INTO SZBILL (BILLCODE, SZTYPE, BANKCODE, BILLMONEY, ISSH) VALUES ('Z2', '日常支出', 'A', 20, "
        "TRUE)",
        "INSERT INTO SKFKBILL (BILLCODE, BILLTYPE, YSYF, BANKCODE, BILLMONEY, ISSH) VALUES ('K1', 1, FALSE, "
        "'A', "
        "200, TRUE)",
        "INSERT INTO SKFKBILL (BILLCODE, BILLTYPE, YSYF, BANKCODE, BILLMONEY, ISSH) VALUES ('K2', 2, FALSE, "
        "'A', 80, "
        "TRUE)",
        "INSERT INTO YSYFMONEY (BILLCODE, BILLTYPE, BANKCODE, BILLMONEY, ISSH) VALUES ('Y1', 1, 'A', 40, "
        "TRUE)",
        "INSERT INTO YSYFMONEY (BILLCODE, BILLTYPE, BANKCODE, BILLMONEY, ISSH) VALUES ('Y2', 2, 'A', 15, "
        "TRUE)",
        // not counted: unaudited bills and receipts drawn on an advance
        "INSERT INTO SZBILL (BILLCODE, SZTYPE, BANKCODE, BILLMONEY, ISSH) VALUES ('Z3', '日常收入', 'A', "
        "7000, "
        "FALSE)",
        "INSERT INTO SKFKBILL (BILLCODE, BILLTYPE, YSYF, BANKCODE, BILLMONEY, ISSH) VALUES ('K3', 1, TRUE, "
        "'A', "
        "5000, TRUE)",
        "INSERT INTO YSYFMONEY (BILLCODE, BILLTYPE, BANKCODE, BILLMONEY, ISSH) VALUES ('Y3', 1, 'B', 60, "
        "FALSE)",
        // account B: −12.5 expense
        "INSERT INTO SZBILL (BILLCODE, SZTYPE, BANKCODE, BILLMONEY, ISSH) VALUES ('Z4', '日常支出', 'B', "
        "12.5, "
        "TRUE)",
    };
    for (const char* sql : bills)
        execSql(c, QString::fromUtf8(sql));

    // A: 300 - 20 + 200 - 80 + 40 - 15 = 425; Z3 is unaudited and K3 has YSYF set, so neither
    // adds. B has only Z4 at -12.5 since Y3 is unaudited, and C, with no audited bill, has no
    // entry at all.
    const auto moves = svc.movements();
    EXPECT_EQ(moves.at(QStringLiteral("A")), dec("425"));
    EXPECT_EQ(moves.at(QStringLiteral("B")), dec("-12.5"));
    EXPECT_EQ(moves.count(QStringLiteral("C")), 0u);

    // Recalculation replaces BANKMONEY with these sums: A is 100 + 425 = 525, B is 50 - 12.5 =
    // 37.5, and C's stale 999 goes, leaving its opening 10.
    svc.recalculate();
    EXPECT_EQ(svc.balance(QStringLiteral("A")), dec("525"));
    EXPECT_EQ(svc.balance(QStringLiteral("B")), dec("37.5"));
    EXPECT_EQ(svc.balance(QStringLiteral("C")), dec("10"));
}
