/*
 * Checks the layout of a newly created account set, with TestAccountSet making a new one for each
 * test. The tests read the engine's list of user tables, run statements that name the columns
 * other code relies on, inspect the seeded administrator and rights rows, and provoke a unique-key
 * error on the stock table. Rights counts are compared with rightsCatalogue, so the seeded rows
 * must follow that list entry for entry.
 */
#include <gtest/gtest.h>

#include "common/PasswordHash.h"
#include "data/RightsCatalogue.h"
#include "data/Schema.h"
#include "data/fb/DbError.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"
#include "support/TestAccountSet.h"

using namespace hemu;

TEST(Schema, NewAccountSetHasEveryTableAndOnlyTheSeedRows)
{
    test::TestAccountSet set;
    const QStringList expected = {
        QStringLiteral("ZLSPINFO"),      QStringLiteral("ZLCUSTOM"),        QStringLiteral("ZLEMPLOYEE"),
        QStringLiteral("ZLCKINFO"),      QStringLiteral("ZLBANK"),          QStringLiteral("ZLSPCLASS"),
        QStringLiteral("ZLCUSTOMCLASS"), QStringLiteral("ZLEMPLOYEECLASS"), QStringLiteral("ZLTYPE"),
        QStringLiteral("CUSTOMPRICE"),   QStringLiteral("BUSBILL"),         QStringLiteral("BUSBILL_2"),
        QStringLiteral("DBILL"),         QStringLiteral("DBILL_2"),         QStringLiteral("RKBILL"),
        QStringLiteral("RKBILL_2"),      QStringLiteral("LRBILL"),          QStringLiteral("LRBILL_2"),
        QStringLiteral("PDBILL"),        QStringLiteral("PDBILL_2"),        QStringLiteral("DBBILL"),
        QStringLiteral("DBBILL_2"),      QStringLiteral("SKFKBILL"),        QStringLiteral("SKFKBILL_2"),
        QStringLiteral("INITMONEY"),     QStringLiteral("YSYFMONEY"),       QStringLiteral("SZBILL"),
        QStringLiteral("STOCKINFO"),     QStringLiteral("ZLUSERINFO"),      QStringLiteral("ZLFUNMODULE"),
        QStringLiteral("ZLUSERMODULE"),  QStringLiteral("ZLCOMPANY"),       QStringLiteral("SYSFIELDINFO"),
        QStringLiteral("REPORTS"),       QStringLiteral("TABLE_EX2")};
    // RDB$RELATIONS lists every relation; a zero or null system flag keeps only user tables, and
    // TRIM strips the padding of the fixed-width name so it compares equal to the plain strings
    // below.
    const fb::ResultSet rs = fb::select(
        set.connection(),
        QStringLiteral(
            "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG,0)=0"));
    QStringList actual;
    for (int r = 0; r < rs.size(); ++r)
        actual << rs.value(r, 0).toString();
    // Only presence is checked, so a table missing from the expected list does not fail the test.
    for (const QString& table : expected) {
        EXPECT_TRUE(actual.contains(table)) << table.toStdString();
        const qint64 rows =
            fb::scalar(set.connection(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toLongLong();
        // ZLFUNMODULE, ZLUSERINFO, ZLUSERMODULE and REPORTS must have at least one row; every
        // other listed table must be empty.
        const bool seeded = table == QLatin1String("ZLFUNMODULE") || table == QLatin1String("ZLUSERINFO") ||
                            table == QLatin1String("ZLUSERMODULE") || table == QLatin1String("REPORTS");
        EXPECT_EQ(rows > 0, seeded) << table.toStdString();
    }
}

TEST(Schema, ColumnsTheStatementsRelyOn)
{
    test::TestAccountSet set;
    // Each statement names columns the windows and reports use; preparing it proves they exist.
    const QStringList statements = {
        QStringLiteral(
            "SELECT BILLCODE, BILLTYPE, DDATE, BILLMAN, CUSCODE, CUSNAME, CUSADDR, CUSPHONE, CUSMAN, "
            "BILLMONEY, BILLQTY, YHMONEY, YSMONEY, GETEDMONEY, ISOVER, MONEYTYPE, SHTYPE, CARNO, WLMONEY, "
            "FPCODE, DBILLCODE, CKNAME, MYBILLCODE, BILLNOTE, ISSH, SHMAN, ISPRINT, OPERMAN, INPUTDATE, "
            "LASTDATE, FIELD2, FIELD5 FROM BUSBILL"),
        QStringLiteral("SELECT ODATE, BILLDHQTY FROM DBILL"),
        QStringLiteral(
            "SELECT BILLCODE, SH, SPCODE, SPNAME, SPKG, SPDW, SPPINPAI, SPCOLOR, SPSN, SPPRICE, SPQTY, JK, "
            "JKPRICE, SPMONEY, SPINPRICE, SPINMONEY, SPNOTE, FIELD1, FIELD5 FROM BUSBILL_2"),
        QStringLiteral("SELECT SPDHQTY FROM DBILL_2"),
        QStringLiteral("SELECT INOUTTYPE FROM RKBILL"),
        QStringLiteral("SELECT DEPTID, LRMAN FROM LRBILL"),
        QStringLiteral("SELECT SPSYSQTY, SPPDQTY, SPQTY FROM PDBILL_2"),
        QStringLiteral("SELECT OUTCK, INCK, BILLMONEY, BILLQTY FROM DBBILL"),
        QStringLiteral("SELECT YSYF, BANKCODE, BANKNAME FROM SKFKBILL"),
        QStringLiteral("SELECT BUSBILLCODE, BILLTYPE, GETEDMONEY, GETNOTE FROM SKFKBILL_2"),
        QStringLiteral("SELECT SZTYPE, FEETYPE FROM SZBILL"),
        QStringLiteral(
            "SELECT CAST(COALESCE(b.SpPrice,0) * COALESCE(b.SpQty,0) as DECIMAL(18,4)) FROM STOCKINFO b"),
        QStringLiteral("SELECT (COALESCE(initMoney,0)+COALESCE(BankMoney,0)) as \"BankMoney\" FROM ZLBANK"),
        QStringLiteral("SELECT SPLOW, SPHI, IMCODE, SPFIELD1, SPFIELD5 FROM ZLSPINFO"),
        QStringLiteral("SELECT YSMONEY, YFMONEY, CUSFIELD1 FROM ZLCUSTOM"),
        QStringLiteral("SELECT ID, ParentID, ClassName FROM ZlEmployeeClass"),
        QStringLiteral("SELECT CompanyName, CompanyYB FROM ZlCompany"),
        QStringLiteral("SELECT ReportName, IsVisible, ReportObj, OrderNo, Type FROM Reports"),
    };
    // select runs each statement, and an unknown table or column makes it throw; the streamed text
    // names the statement that failed. Mixed-case names such as ZlEmployeeClass also check that
    // unquoted identifiers resolve regardless of case.
    for (const QString& sql : statements) {
        EXPECT_NO_THROW(fb::select(set.connection(), sql)) << sql.toStdString();
    }
}

TEST(Schema, AdministratorHasEveryRightAndAnEmptyPassword)
{
    test::TestAccountSet set;
    const fb::ResultSet admin = fb::select(
        set.connection(),
        QStringLiteral("SELECT USERNAME, USERPASSWORD, USESTATE FROM ZLUSERINFO WHERE USERCODE='admin'"));
    // Exactly one admin row must exist.
    ASSERT_EQ(admin.size(), 1);
    EXPECT_EQ(admin.value(0, 2).toInt(), 1);
    // verifySecret must accept the stored value for an empty password, while the next check rules
    // out that the stored value is itself empty text.
    EXPECT_TRUE(verifySecret(admin.value(0, 1).toString(), QString()));
    EXPECT_NE(admin.value(0, 1).toString(), QString()); // stored as a hash, not in the clear
    const qint64 rights =
        fb::scalar(set.connection(), QStringLiteral("SELECT COUNT(*) FROM ZLFUNMODULE")).toLongLong();
    // One ZLFUNMODULE row per catalogue entry.
    EXPECT_EQ(rights, qint64(rightsCatalogue().size()));
    // The number of admin rows with CANPOP=1 must equal that count, so the administrator holds
    // every right.
    EXPECT_EQ(
        fb::scalar(set.connection(),
                   QStringLiteral("SELECT COUNT(*) FROM ZLUSERMODULE WHERE USERCODE='admin' AND CANPOP=1"))
            .toLongLong(),
        rights);
}

TEST(Schema, StockRowIsUniquePerWarehouseAndGoods)
{
    test::TestAccountSet set;
    fb::Transaction tx(set.connection());
    // The same goods in two different warehouses is allowed; the third insert repeats the first
    // warehouse and goods pair and must raise DbError. Nothing is committed, so the rows go when
    // tx is destroyed.
    fb::exec(tx, QStringLiteral("INSERT INTO STOCKINFO (CKNAME, SPCODE, SPQTY) VALUES ('总仓', 'S1', 1)"));
    fb::exec(tx, QStringLiteral("INSERT INTO STOCKINFO (CKNAME, SPCODE, SPQTY) VALUES ('分仓', 'S1', 1)"));
    EXPECT_THROW(fb::exec(tx, QStringLiteral(
                                  "INSERT INTO STOCKINFO (CKNAME, SPCODE, SPQTY) VALUES ('总仓', 'S1', 2)")),
                 fb::DbError);
}
