/*
 * Tests DataClearing::run against a test account set seeded with one row in each of several
 * master-data and bill tables. Each test checks three things: the messages caught by a scripted
 * messenger, the per-table status list that run returns, and what is left in the database
 * afterwards. SetUp commits the seed rows before every test. The helpers count, money and row read
 * a table's size, a decimal balance, and a table's index in DataClearing::tables(). Each test
 * gives the messenger its answer before calling run, because run asks a confirmation question and
 * the tests expect nothing to be cleared when the answer is no.
 */
#include <gtest/gtest.h>

#include "core/backup/DataClearing.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"
#include "support/ScriptedMessenger.h"
#include "support/TestAccountSet.h"

using namespace hemu::backup;
using hemu::test::ScriptedMessenger;
using Kind = hemu::test::ScriptedMessenger::Kind;
namespace fb = hemu::fb;

namespace {

// Wraps QString::fromUtf8 so that expected messages written as UTF-8 literals compare directly
// with the QStrings the code produces.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

class ClearingTest : public ::testing::Test
{
protected:
    // Members are initialised in declaration order, so set must stay declared above clearing,
    // which takes set.dm() in its initialiser.
    hemu::test::TestAccountSet set;
    // This is never handed to clearing, yet the tests read run's messages from it and script its
    // answers through it.
    ScriptedMessenger msg;
    DataClearing clearing{set.dm()};

    void SetUp() override
    {
        fb::Transaction tx(set.connection());
        // One row per table, so a cleared table counts 0 and a kept one counts 1. The customer
        // starts with receivable 100 and payable 50, and the account with opening 1000 and current
        // 300, so any reset is visible.
        const char* statements[] = {
            "INSERT INTO ZLTYPE (TYPENAME, TYPE) VALUES ('件', 1)",
            "INSERT INTO ZLCUSTOM (CUSCODE, CUSNAME, YSMONEY, YFMONEY) VALUES ('K00001', '甲公司', 100, 50)",
            "INSERT INTO ZLBANK (BANKCODE, BANKNAME, INITMONEY, BANKMONEY) VALUES ('B01', '现金', 1000, 300)",
            "INSERT INTO BUSBILL (BILLCODE) VALUES ('XS.20240305-00001')",
            "INSERT INTO SZBILL (BILLCODE) VALUES ('SZ.20240305-00001')",
            "INSERT INTO SKFKBILL (BILLCODE) VALUES ('SK.20240305-00001')",
            "INSERT INTO YSYFMONEY (BILLCODE) VALUES ('YS.20240305-00001')",
        };
        for (const char* sql : statements)
            fb::exec(tx, QString::fromUtf8(sql));
        tx.commit();
    }

    // The table name is concatenated into the SQL, so only the literal names used by these tests
    // reach it.
    int count(const char* table)
    {
        return fb::scalar(set.connection(),
                          QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(table))
            .toInt();
    }
    // Returns the first value of the query as plain decimal text, which the tests compare with
    // strings such as "0" and "1000".
    QString money(const char* sql)
    {
        return fb::toDecimal(fb::scalar(set.connection(), QString::fromLatin1(sql))).toPlainString();
    }
    // The index matches the position in the check vector passed to run and in the status list it
    // returns; a table not in the list yields -1.
    int row(const char* table)
    {
        const auto& t = DataClearing::tables();
        for (size_t i = 0; i < t.size(); ++i)
            if (t[i].table == QString::fromLatin1(table))
                return int(i);
        return -1;
    }
};

} // namespace

TEST_F(ClearingTest, NothingCheckedOrNoClearsNothing)
{
    // Nothing checked: the warning comes first and the irreversible question is not asked.
    EXPECT_TRUE(
        clearing.run(DataClearing::checksFor(ClearChoice::SelectNone), ClearChoice::SelectNone).empty());
    // With nothing ticked, exactly one message is expected, a warning, and run returns an empty
    // list.
    ASSERT_EQ(msg.messages().size(), 1u);
    EXPECT_EQ(msg.messages()[0].kind, Kind::Warning);
    EXPECT_EQ(msg.messages()[0].text, u("至少要选中一个项目。"));
    EXPECT_EQ(msg.messages()[0].caption, u("系统警告"));

    // The earlier warning is dropped and the confirmation is scripted to be declined, so the
    // message checked next is the question itself.
    msg.clear();
    msg.answer(false);
    EXPECT_TRUE(
        clearing.run(DataClearing::checksFor(ClearChoice::Everything), ClearChoice::Everything).empty());
    ASSERT_EQ(msg.messages().size(), 1u);
    EXPECT_EQ(msg.messages()[0].text, u("是否真的要执行此操作，数据将不能再恢复，继续吗？"));
    EXPECT_EQ(msg.messages()[0].caption, u("系统询问"));
    // Declining leaves the seed rows in place.
    EXPECT_EQ(count("BUSBILL"), 1);
    EXPECT_EQ(count("ZLTYPE"), 1);
}

TEST_F(ClearingTest, BusinessChoiceKeepsMasterDataAndResetsBalances)
{
    msg.answer(true);
    std::vector<std::pair<int, QString>> shown;
    // The callback receives a row index and its status text as each table is handled; the final
    // check confirms STOCKINFO is the last one reported.
    const auto status = clearing.run(DataClearing::checksFor(ClearChoice::Business), ClearChoice::Business,
                                     [&](int r, const QString& s) { shown.emplace_back(r, s); });
    ASSERT_EQ(status.size(), DataClearing::tables().size());
    EXPECT_EQ(status[size_t(row("BUSBILL"))], u("已清除"));
    EXPECT_EQ(status[size_t(row("STOCKINFO"))], u("已清除"));
    // ZLTYPE is not ticked under Business, so its status stays empty.
    EXPECT_EQ(status[size_t(row("ZLTYPE"))], QString());
    EXPECT_EQ(shown.back(), std::make_pair(row("STOCKINFO"), u("已清除")));

    for (const char* t : {"BUSBILL", "SZBILL", "SKFKBILL", "YSYFMONEY"})
        EXPECT_EQ(count(t), 0) << t;
    EXPECT_EQ(count("ZLTYPE"), 1);
    EXPECT_EQ(count("ZLCUSTOM"), 1);
    // The customer's receivable and payable and the account's current balance are reset to 0,
    // while INITMONEY keeps its 1000.
    EXPECT_EQ(money("SELECT YSMONEY + YFMONEY FROM ZLCUSTOM"), QStringLiteral("0"));
    EXPECT_EQ(money("SELECT BANKMONEY FROM ZLBANK"), QStringLiteral("0"));
    EXPECT_EQ(money("SELECT INITMONEY FROM ZLBANK"), QStringLiteral("1000")) << "the opening balance stays";
    // The clearing is expected to leave exactly one log row in TABLE_EX2 carrying this
    // description.
    EXPECT_EQ(fb::scalar(set.connection(), QStringLiteral("SELECT COUNT(*) FROM TABLE_EX2 WHERE FIELD04=:t"),
                         {{QStringLiteral("t"), u("执行了数据初始化清除操作")}})
                  .toInt(),
              1);
}

TEST_F(ClearingTest, AccountBalanceStaysWhileMoneyBillsRemain)
{
    // With the daily income and expense kept, BANKMONEY still carries their amounts.
    std::vector<bool> checks = DataClearing::checksFor(ClearChoice::Business);
    // Unticking SZBILL keeps the income and expense bill, and the expected BANKMONEY stays at its
    // seeded 300.
    checks[size_t(row("SZBILL"))] = false;
    msg.answer(true);
    clearing.run(checks, ClearChoice::Business);
    EXPECT_EQ(count("SZBILL"), 1);
    EXPECT_EQ(money("SELECT BANKMONEY FROM ZLBANK"), QStringLiteral("300"));
    EXPECT_EQ(money("SELECT YSMONEY + YFMONEY FROM ZLCUSTOM"), QStringLiteral("0"));

    // The same tables ticked under another choice reset nothing.
    std::vector<bool> advances(DataClearing::tables().size(), false);
    advances[size_t(row("YSYFMONEY"))] = true;
    fb::Transaction tx(set.connection());
    // YSMONEY is set to 7 first, so a reset back to 0 would show.
    fb::exec(tx, QStringLiteral("UPDATE ZLCUSTOM SET YSMONEY=7"));
    tx.commit();
    msg.answer(true);
    clearing.run(advances, ClearChoice::SelectNone);
    EXPECT_EQ(money("SELECT YSMONEY FROM ZLCUSTOM"), QStringLiteral("7"));
}

TEST_F(ClearingTest, AFailureAnywhereRollsTheWholeClearingBack)
{
    // The trigger raises an exception on every delete from BUSBILL, so each clearing fails partway
    // through.
    set.connection().executeImmediate(QStringLiteral("CREATE EXCEPTION E_KEEP 'kept'"));
    set.connection().executeImmediate(
        QStringLiteral("CREATE TRIGGER T_KEEP FOR BUSBILL BEFORE DELETE AS BEGIN EXCEPTION E_KEEP; END"));
    // The operator count is recorded before any clearing so it can be compared at the end.
    const int operators = count("ZLUSERINFO");
    // The trigger makes both choices fail, so the second round starts from the same seed rows as
    // the first.
    for (const ClearChoice choice : {ClearChoice::Everything, ClearChoice::Business}) {
        msg.answer(true);
        const auto status = clearing.run(DataClearing::checksFor(choice), choice);
        const auto checks = DataClearing::checksFor(choice);
        // Every ticked table reports failure and every unticked one stays empty, even tables that
        // might have been cleared before the failure.
        for (size_t i = 0; i < status.size(); ++i)
            EXPECT_EQ(status[i], checks[i] ? u("已失败") : QString())
                << DataClearing::tables()[i].table.toStdString();
        // Nothing was cleared, balances included: the account set is as it was.
        EXPECT_EQ(count("ZLTYPE"), 1);
        EXPECT_EQ(count("ZLCUSTOM"), 1);
        EXPECT_EQ(count("BUSBILL"), 1);
        EXPECT_EQ(count("YSYFMONEY"), 1);
        EXPECT_EQ(money("SELECT YSMONEY FROM ZLCUSTOM"), QStringLiteral("100"));
        EXPECT_EQ(money("SELECT BANKMONEY FROM ZLBANK"), QStringLiteral("300"));
        // The last message starts with the failure text followed by the error detail.
        EXPECT_TRUE(msg.last().text.startsWith(u("数据清除失败，所有数据保持原样：")))
            << msg.last().text.toStdString();
    }
    EXPECT_EQ(count("ZLUSERINFO"), operators) << "operators are never cleared";
}
