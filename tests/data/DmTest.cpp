/*
 * Tests the Dm data module and its free helpers against a test account set. It covers automatic
 * goods and bill codes, stock checks and warnings, default lookups, the log, calculated fields and
 * cloud key decoding. run executes one statement in its own committed transaction, so each later
 * Dm call sees the data.
 */
#include <gtest/gtest.h>

#include <QDate>

#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"
#include "support/ScriptedMessenger.h"
#include "support/TestAccountSet.h"

using namespace hemu;

namespace {

void run(fb::Connection& c, const QString& sql)
{
    fb::Transaction tx(c);
    fb::exec(tx, sql);
    tx.commit();
}

Decimal dec(const char* text)
{
    return Decimal::fromString(QString::fromLatin1(text));
}

} // namespace

TEST(DmCodes, AutoCodeFollowsTheHighestCode)
{
    test::TestAccountSet set;
    test::ScriptedMessenger messages;
    Dm& dm = set.dm();
    // An empty table starts at the prefix plus 00001.
    EXPECT_EQ(dm.getAutoCode(QStringLiteral("ZLSPINFO"), QStringLiteral("SPCODE"), QStringLiteral("S")),
              QStringLiteral("S00001"));
    run(set.connection(), QStringLiteral("INSERT INTO ZLSPINFO (SPCODE) VALUES ('S00041')"));
    // The next code is the highest one's number plus one, kept at five digits: 41 gives 42.
    EXPECT_EQ(dm.getAutoCode(QStringLiteral("ZLSPINFO"), QStringLiteral("SPCODE"), QStringLiteral("S")),
              QStringLiteral("S00042"));
    // A blank table name yields an empty code without any message.
    EXPECT_EQ(dm.getAutoCode(QStringLiteral(" "), QStringLiteral("SPCODE"), QStringLiteral("S")), QString());
    EXPECT_TRUE(messages.messages().empty());

    // A hand-typed code that sorts highest and has no number at positions 2..6.
    run(set.connection(), QStringLiteral("INSERT INTO ZLSPINFO (SPCODE) VALUES ('SP001')"));
    // 'SP001' sorts above 'S00041' since 'P' follows '0'. The code is then empty, and a single
    // message with the text and caption below is shown.
    EXPECT_EQ(dm.getAutoCode(QStringLiteral("ZLSPINFO"), QStringLiteral("SPCODE"), QStringLiteral("S")),
              QString());
    ASSERT_EQ(messages.messages().size(), 1);
    EXPECT_EQ(messages.messages().front().text,
              QStringLiteral("获取自动编码规则失效，请去掉自动编码选项并手工输入编码即可。"));
    EXPECT_EQ(messages.messages().front().caption, QStringLiteral("友情提示"));
}

TEST(DmCodes, BillCodeCountsPerPrefixAndDay)
{
    test::TestAccountSet set;
    const QDate day(2024, 3, 5);
    // Each call uses a fresh transaction that is never committed.
    auto code = [&](const char* prefix) {
        fb::Transaction tx(set.connection());
        return Dm::billCodeIn(tx, QStringLiteral("BUSBILL"), QStringLiteral("BILLCODE"),
                              QString::fromLatin1(prefix), day);
    };
    // A code is the prefix, the day as yyyyMMdd, a dash and a five-digit serial.
    EXPECT_EQ(code("XS."), QStringLiteral("XS.20240305-00001"));
    run(set.connection(), QStringLiteral("INSERT INTO BUSBILL (BILLCODE) VALUES ('XS.20240304-00017')"));
    EXPECT_EQ(code("XS."), QStringLiteral("XS.20240305-00001")); // yesterday's serial does not carry over
    run(set.connection(), QStringLiteral("INSERT INTO BUSBILL (BILLCODE) VALUES ('XS.20240305-00009')"));
    // The serial follows the highest one of the same prefix and day: 9 gives 10.
    EXPECT_EQ(code("XS."), QStringLiteral("XS.20240305-00010"));
    // A different prefix counts from 1 on its own.
    EXPECT_EQ(code("XT."), QStringLiteral("XT.20240305-00001"));
    run(set.connection(), QStringLiteral("INSERT INTO BUSBILL (BILLCODE) VALUES ('XS.20240305-ABC')"));
    // A code of that prefix and day whose serial is not a number makes the call throw DbError.
    EXPECT_THROW(code("XS."), fb::DbError);
}

TEST(DmStock, CheckStockComparesWithTheWarehouseRow)
{
    test::TestAccountSet set;
    Dm& dm = set.dm();
    run(set.connection(),
        QStringLiteral("INSERT INTO STOCKINFO (CKNAME, SPCODE, SPQTY) VALUES ('总仓', 'A', 5)"));
    run(set.connection(),
        QStringLiteral("INSERT INTO STOCKINFO (CKNAME, SPCODE, SPQTY) VALUES ('总仓', 'B', 4.9999)"));
    struct Case
    {
        const char* code;
        const char* qty;
        bool below;
    } cases[] = {
        {"A", "5", false}, {"B", "5", true}, {"C", "5", true}, {"C", "0", false}, {"A", "5.0001", true}};
    // below is true when the warehouse holds less than the quantity asked. 4.9999 is short of 5
    // and 5 is not. Goods without a row are short of anything above 0, and 5.0001 exceeds A's 5.
    for (const Case& c : cases) {
        EXPECT_EQ(dm.checkStock(QString::fromLatin1(c.code), QStringLiteral("总仓"), dec(c.qty)), c.below)
            << c.code << " " << c.qty;
    }
}

TEST(DmStock, WarningListsGoodsOutsideTheirLimits)
{
    test::TestAccountSet set;
    run(set.connection(),
        QStringLiteral("INSERT INTO ZLSPINFO (SPCODE, SPLOW, SPHI, SPSTATE) VALUES ('A', 10, 0, TRUE)"));
    run(set.connection(),
        QStringLiteral("INSERT INTO ZLSPINFO (SPCODE, SPLOW, SPHI, SPSTATE) VALUES ('Z', 0, 0, TRUE)"));
    run(set.connection(),
        QStringLiteral("INSERT INTO STOCKINFO (CKNAME, SPCODE, SPQTY) VALUES ('一号仓', 'A', 20)"));
    run(set.connection(),
        QStringLiteral("INSERT INTO STOCKINFO (CKNAME, SPCODE, SPQTY) VALUES ('一号仓', 'Z', -5)"));
    // A's 20 is above its low of 10, and Z has both limits at 0, so even −5 raises no warning.
    EXPECT_FALSE(set.dm().ifShowStockWarning());
    run(set.connection(),
        QStringLiteral("INSERT INTO STOCKINFO (CKNAME, SPCODE, SPQTY) VALUES ('二号仓', 'A', 9)"));
    // Rows are judged per warehouse: A's 9 in the second warehouse is under 10, though A's 29 over
    // both would not be.
    EXPECT_TRUE(set.dm().ifShowStockWarning());
    ASSERT_EQ(set.dm().stockWarningRows().size(), 1);
    EXPECT_EQ(set.dm().stockWarningRows().value(0, QStringLiteral("CKNAME")).toString(),
              QStringLiteral("二号仓"));
    run(set.connection(), QStringLiteral("UPDATE ZLSPINFO SET SPSTATE=FALSE WHERE SPCODE='A'"));
    EXPECT_FALSE(set.dm().ifShowStockWarning()); // disabled goods are never reported
}

TEST(DmLookups, DefaultsExistenceAndClassNames)
{
    test::TestAccountSet set;
    Dm& dm = set.dm();
    run(set.connection(),
        QStringLiteral("INSERT INTO ZLEMPLOYEE (EMPCODE, EMPNAME) VALUES ('E00001', '张三')"));
    run(set.connection(), QStringLiteral("INSERT INTO ZLCKINFO (CKNAME) VALUES ('总仓')"));
    run(set.connection(),
        QStringLiteral("INSERT INTO ZLEMPLOYEECLASS (ID, PARENTID, CLASSNAME) VALUES (3, 0, ' 办公用品 ')"));
    dm.settings().DefaultEmp = QStringLiteral(" 张三 ");
    dm.settings().DefaultCK = QStringLiteral("总仓");
    // The default employee is trimmed and must exist in ZLEMPLOYEE; a missing one gives an empty
    // text.
    EXPECT_EQ(dm.getDefaultEmp(), QStringLiteral("张三"));
    EXPECT_EQ(dm.getDefaultCK(), QStringLiteral("总仓"));
    dm.settings().DefaultEmp = QStringLiteral("已删除的人");
    EXPECT_EQ(dm.getDefaultEmp(), QString());
    dm.settings().ManType = true;
    dm.userName = QStringLiteral("操作员甲");
    // With ManType set, the operator's name is returned even though no employee row has it.
    EXPECT_EQ(dm.getDefaultEmp(), QStringLiteral("操作员甲"));

    // haveValue trims the value, and a value holding quotes is only compared and matches nothing.
    // An invalid table name throws DbError.
    EXPECT_TRUE(dm.haveValue(QStringLiteral("ZLCKINFO"), QStringLiteral("CKNAME"), QStringLiteral(" 总仓 ")));
    EXPECT_FALSE(
        dm.haveValue(QStringLiteral("ZLCKINFO"), QStringLiteral("CKNAME"), QStringLiteral("x' OR '1'='1")));
    EXPECT_THROW(dm.haveValue(QStringLiteral("ZLCKINFO; DROP TABLE X"), QStringLiteral("CKNAME"), QString()),
                 fb::DbError);
    // The class text is the id, ')' and the trimmed name. An unknown id gives an empty text.
    EXPECT_EQ(dm.getZlClassCodeAndName(QStringLiteral("ZlEmployeeClass"), 3), QStringLiteral("3)办公用品"));
    EXPECT_EQ(dm.getZlClassCodeAndName(QStringLiteral("ZlEmployeeClass"), 4), QString());
    // getDepotName gives the same trimmed name for id 3.
    EXPECT_EQ(dm.getDepotName(3), QStringLiteral("办公用品"));
}

TEST(DmLog, WriteLogAppendsOperatorTimeAndText)
{
    test::TestAccountSet set;
    set.dm().userName = QStringLiteral("admin");
    set.dm().writeLog(QStringLiteral(" 执行账套恢复操作 "));
    const fb::ResultSet rs =
        fb::select(set.connection(), QStringLiteral("SELECT FIELD02, FIELD03, FIELD04 FROM TABLE_EX2"));
    // Exactly one row is written, holding the operator name and the trimmed text.
    ASSERT_EQ(rs.size(), 1);
    EXPECT_EQ(rs.value(0, 0).toString(), QStringLiteral("admin"));
    EXPECT_EQ(rs.value(0, 1).toString().size(), 19); // yyyy-mm-dd hh:mm:ss
    EXPECT_EQ(rs.value(0, 2).toString(), QStringLiteral("执行账套恢复操作"));
}

TEST(DmCalculated, NoGetAndDeliveryState)
{
    // noGet is absent when the first amount is absent and equals the first when the second is
    // absent. Otherwise it is their difference: 100.5 − 40 = 60.5.
    EXPECT_FALSE(noGet(std::nullopt, dec("1")).has_value());
    EXPECT_EQ(*noGet(dec("100.5"), std::nullopt), dec("100.5"));
    EXPECT_EQ(*noGet(dec("100.5"), dec("40")), dec("60.5"));
    struct Case
    {
        const char* qty;
        const char* dh;
        const char* state;
    } cases[] = {{"10", "12", "已完成"},
                 {"10", "10", "已完成"},
                 {"10", "-1", "部份到货"},
                 {"10", "3", "部份到货"},
                 {"10", "0", "未到货"}};
    // An arrived amount at or above the ordered quantity is complete. Any other nonzero amount, −1
    // included, is partial, and zero is not arrived. No quantity gives an empty text.
    for (const Case& c : cases)
        EXPECT_EQ(dhState(dec(c.qty), dec(c.dh)), QString::fromUtf8(c.state)) << c.qty << "/" << c.dh;
    EXPECT_EQ(dhState(std::nullopt, dec("1")), QString());
}

TEST(DmCloudKey, FourthFieldIsHostFifthIsPassword)
{
    // The key is Base64 of space-separated fields. Runs of spaces count as one separator, so the
    // fourth field is the host.
    const QString key = QString::fromLatin1(QByteArray("a b  c   db.example.com  s3cret").toBase64());
    const CloudKey k = decodeCloudKey(key);
    EXPECT_TRUE(k.valid);
    EXPECT_EQ(k.host, QStringLiteral("db.example.com"));
    EXPECT_EQ(k.password, QStringLiteral("s3cret"));
    EXPECT_EQ(k.user, QStringLiteral("SYSDBA")) << "keys made before subscriber users";
    EXPECT_FALSE(k.ownUser());
    // 'bad' does not decode to a valid key.
    EXPECT_FALSE(decodeCloudKey(QStringLiteral("bad")).valid);

    // A subscriber's own database user is the sixth field.
    const CloudKey own =
        decodeCloudKey(QString::fromLatin1(QByteArray("HEMU CLOUD 7 db.example.com pw HEMU_S7").toBase64()));
    // A sixth field names the database user, and ownUser then reports true.
    EXPECT_TRUE(own.valid);
    EXPECT_EQ(own.user, QStringLiteral("HEMU_S7"));
    EXPECT_TRUE(own.ownUser());
}
