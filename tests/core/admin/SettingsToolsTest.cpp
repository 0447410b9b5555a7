/*
 * Checks the administration helpers against a scratch account set. It covers decimal-place counts
 * turned into number formats, and decimals and system parameters written both to the settings file
 * and to the in-memory Settings. It also covers the company record saved as a single row, and the
 * SQL tool that only the built-in administrator may run. Each test that touches data builds its
 * own TestAccountSet, so rows and files from one test do not reach another.
 */
#include <gtest/gtest.h>

#include "common/AppPaths.h"
#include "common/IniFile.h"
#include "core/admin/CompanyService.h"
#include "core/admin/Refusal.h"
#include "core/admin/SqlTool.h"
#include "core/admin/SystemParams.h"
#include "data/fb/DbError.h"
#include "data/fb/ResultSet.h"
#include "support/TestAccountSet.h"

using namespace hemu;
using namespace hemu::core;

TEST(SystemSettings, DecimalPlacesBecomeFormats)
{
    // Zero places gives a bare trailing point, and any count above four is held at four, so 9
    // yields the same format as 4.
    EXPECT_EQ(syssettings::formatOfPlaces(0), QStringLiteral("0."));
    EXPECT_EQ(syssettings::formatOfPlaces(2), QStringLiteral("0.00"));
    EXPECT_EQ(syssettings::formatOfPlaces(4), QStringLiteral("0.0000"));
    EXPECT_EQ(syssettings::formatOfPlaces(9), QStringLiteral("0.0000"));
}

TEST(SystemSettings, DecimalsAndParametersReachFileAndMemory)
{
    test::TestAccountSet set;
    Settings& s = set.dm().settings();
    const QString ini = AppPaths::sysSetIni();
    // The three counts are decimal places. The first becomes PriceSet "0.00", and a zero becomes
    // "0.", which memory holds as MoneySet while the file stores it under FloatSet/CountSet.
    ASSERT_TRUE(syssettings::saveDecimals(s, ini, 2, 0, 0));
    EXPECT_EQ(s.PriceSet, QStringLiteral("0.00"));
    EXPECT_EQ(s.MoneySet, QStringLiteral("0."));
    EXPECT_EQ(s.moneyPlaces(), 0);
    IniFile file(ini);
    EXPECT_EQ(file.value(QStringLiteral("FloatSet"), QStringLiteral("PriceSet")), QStringLiteral("0.00"));
    EXPECT_EQ(file.value(QStringLiteral("FloatSet"), QStringLiteral("CountSet")), QStringLiteral("0."));

    SystemParams p = SystemParams::from(s);
    // Zero stands for no selection. The file and Settings both end up with 1, so saveParams
    // replaces the zero rather than writing it.
    p.SXPrice = 0; // no choice made
    p.JHPrice = 3;
    // A font size that is not a number is written as 8, as the file check below expects.
    p.FontSize = QStringLiteral("abc");
    p.iDefaultUI = 4;
    p.iStockTip = true;
    ASSERT_TRUE(syssettings::saveParams(s, ini, p));
    // Reloading makes the checks read what saveParams put on disk, not the values read before it.
    file.load(ini);
    EXPECT_EQ(file.value(QStringLiteral("SysSet"), QStringLiteral("SXPrice")), QStringLiteral("1"));
    EXPECT_EQ(file.value(QStringLiteral("SysSet"), QStringLiteral("JHPrice")), QStringLiteral("3"));
    EXPECT_EQ(file.value(QStringLiteral("SysSet"), QStringLiteral("FontSize")), QStringLiteral("8"));
    EXPECT_EQ(file.value(QStringLiteral("SysSet"), QStringLiteral("iStockTip")), QStringLiteral("1"));
    EXPECT_EQ(s.SXPrice, 1);
    EXPECT_EQ(s.iDefaultUI, 4);
    EXPECT_TRUE(s.iStockTip);

    // In the other direction, an SXPrice that from() does not accept maps back to 0, the
    // no-selection value.
    s.SXPrice = 7;
    EXPECT_EQ(SystemParams::from(s).SXPrice, 0);
}

TEST(CompanyService, SaveInsertsTheFirstRowThenUpdatesIt)
{
    test::TestAccountSet set;
    auto& c = set.connection();
    CompanyInfo info;
    info.CompanyName = QStringLiteral("  禾木贸易  ");
    info.CompanyPhone = QStringLiteral("0571-1234");
    // The name carries spaces at both ends. The second save must update the existing row rather
    // than insert another, which the COUNT below checks.
    company::save(c, info);
    info.CompanyName = QStringLiteral("禾木商贸");
    company::save(c, info);
    EXPECT_EQ(fb::scalar(c, QStringLiteral("SELECT COUNT(*) FROM ZLCOMPANY")).toInt(), 1);
    const CompanyInfo back = company::load(c);
    EXPECT_EQ(back.CompanyName, QStringLiteral("禾木商贸"));
    EXPECT_EQ(back.CompanyPhone, QStringLiteral("0571-1234"));
}

TEST(SqlTool, UpdateModeJoinsTheNonBlankLinesIntoOneStatement)
{
    // Blank lines are dropped, including ones holding only spaces and a CRLF pair. Kept lines keep
    // their leading spaces and trailing comment, and the final line end is removed.
    EXPECT_EQ(
        sqltool::updateStatement(QStringLiteral("UPDATE ZLCOMPANY\r\n\r\n  SET COMPANYNAME='x' -- note\n \n"
                                                "WHERE 1=1\n")),
        QStringLiteral("UPDATE ZLCOMPANY\n  SET COMPANYNAME='x' -- note\nWHERE 1=1"));

    test::TestAccountSet set;
    auto& c = set.connection();
    const QString admin = QStringLiteral("admin");
    EXPECT_EQ(
        sqltool::update(c, admin, QStringLiteral("INSERT INTO ZLCOMPANY (COMPANYNAME)\n\nVALUES\n('甲')\n")),
        1);
    EXPECT_EQ(sqltool::update(c, admin, QStringLiteral("UPDATE ZLCOMPANY\n\n   SET COMPANYNAME='乙'\n")), 1);
    const fb::ResultSet rs =
        sqltool::query(c, admin, QStringLiteral("  SELECT COMPANYNAME FROM ZLCOMPANY  "));
    ASSERT_EQ(rs.size(), 1);
    EXPECT_EQ(rs.value(0, 0).toString().trimmed(), QStringLiteral("乙"));
    // Engine errors surface as fb::DbError, both for update and for query.
    EXPECT_THROW(sqltool::update(c, admin, QStringLiteral("UPDATE NOSUCHTABLE SET A=1")), fb::DbError);
    EXPECT_THROW(sqltool::query(c, admin, QStringLiteral("SELEC 1")), fb::DbError);

    // Anyone but the built-in administrator is refused by the tool itself, and nothing runs.
    for (const QString& code : {QStringLiteral("E00001"), QString(), QStringLiteral("admin2")}) {
        // Refusal is thrown before the statement reaches the database, so the count check after
        // the loop still sees the single row.
        EXPECT_THROW(sqltool::update(c, code, QStringLiteral("DELETE FROM ZLCOMPANY")), Refusal)
            << code.toStdString();
        EXPECT_THROW(sqltool::query(c, code, QStringLiteral("SELECT * FROM ZLUSERINFO")), Refusal);
    }
    // One row left proves that none of the refused DELETE statements ran.
    EXPECT_EQ(fb::scalar(c, QStringLiteral("SELECT COUNT(*) FROM ZLCOMPANY")).toInt(), 1);
}
