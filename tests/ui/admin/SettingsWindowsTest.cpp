/*
 * Drives the administration dialogs: the system settings tabs for decimals, parameters and
 * company, the SQL tool, and the server and cloud-key dialogs. Each test checks both the messages
 * recorded by ScriptedMessenger and what was stored, either in the settings INI or in the live
 * settings object. iniValue opens a new IniFile on every call, so assertions read what is on disk
 * at that moment.
 */
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/AppPaths.h"
#include "common/IniFile.h"
#include "common/Settings.h"
#include "data/fb/ResultSet.h"
#include "support/ScriptedMessenger.h"
#include "support/TestAccountSet.h"
#include "ui/admin/NetConfigDialog.h"
#include "ui/admin/ResultSetModel.h"
#include "ui/admin/SqlToolDialog.h"
#include "ui/admin/SysSetDialog.h"
#include "ui/admin/YunConfigDialog.h"

using namespace hemu;
using namespace hemu::ui;
using Kind = test::ScriptedMessenger::Kind;

namespace {

QString iniValue(const QString& section, const QString& key)
{
    return IniFile(AppPaths::sysSetIni()).value(section, key);
}

class SettingsWindowsTest : public ::testing::Test
{
protected:
    test::TestAccountSet set;
    test::ScriptedMessenger messages;
};

} // namespace

TEST_F(SettingsWindowsTest, DecimalsTabWritesFormats)
{
    SysSetDialog d;
    EXPECT_EQ(d.tabs()->currentIndex(), 0);
    d.tabs()->setCurrentIndex(1);
    auto* price = d.findChild<QComboBox*>(QStringLiteral("cbbPrice"));
    auto* count = d.findChild<QComboBox*>(QStringLiteral("cbbCount"));
    auto* money = d.findChild<QComboBox*>(QStringLiteral("cbbMoney"));
    // The combo index equals the number of decimal places in the stored format.
    EXPECT_EQ(price->currentIndex(), Settings::placesOf(set.dm().settings().PriceSet));
    EXPECT_FALSE(price->isEditable());
    // Index 2 stores "0.00" and index 0 stores "0.", so a format string carries as many zeros
    // after the point as its index.
    price->setCurrentIndex(2);
    count->setCurrentIndex(0);
    money->setCurrentIndex(0);
    ASSERT_TRUE(d.save());
    EXPECT_EQ(messages.last().text, QStringLiteral("小数点设置成功！"));
    EXPECT_EQ(iniValue(QStringLiteral("FloatSet"), QStringLiteral("PriceSet")), QStringLiteral("0.00"));
    EXPECT_EQ(iniValue(QStringLiteral("FloatSet"), QStringLiteral("CountSet")), QStringLiteral("0."));
    EXPECT_EQ(iniValue(QStringLiteral("FloatSet"), QStringLiteral("MoneySet")), QStringLiteral("0."));
    // Saving updates the live settings as well as the INI.
    EXPECT_EQ(set.dm().settings().MoneySet, QStringLiteral("0."));
}

TEST_F(SettingsWindowsTest, ParametersTabWithoutPriceChoiceWritesOne)
{
    // A price code without a radio button leaves all of rbSX1 to rbSX4 unchecked.
    set.dm().settings().SXPrice = 9; // shows no choice
    set.dm().settings().iDefaultUI = 4;
    SysSetDialog d;
    d.tabs()->setCurrentIndex(2);
    auto* sx = d.findChild<QRadioButton*>(QStringLiteral("rbSX1"));
    ASSERT_NE(sx, nullptr);
    for (int i = 1; i <= 4; ++i)
        EXPECT_FALSE(d.findChild<QRadioButton*>(QStringLiteral("rbSX%1").arg(i))->isChecked());
    // The default-screen combo index mirrors iDefaultUI directly.
    EXPECT_EQ(d.findChild<QComboBox*>(QStringLiteral("cbbDefaultUI"))->currentIndex(), 4);
    d.findChild<QRadioButton*>(QStringLiteral("rbJH3"))->setChecked(true);
    d.findChild<QComboBox*>(QStringLiteral("cbbFontSize"))->setCurrentText(QStringLiteral("12"));
    ASSERT_TRUE(d.save());
    EXPECT_EQ(messages.last().text, QStringLiteral("参数已更改成功！"));
    // With no price radio checked, the save stores 1. The rbJH3 choice stores 3.
    EXPECT_EQ(iniValue(QStringLiteral("SysSet"), QStringLiteral("SXPrice")), QStringLiteral("1"));
    EXPECT_EQ(iniValue(QStringLiteral("SysSet"), QStringLiteral("JHPrice")), QStringLiteral("3"));
    EXPECT_EQ(iniValue(QStringLiteral("SysSet"), QStringLiteral("FontSize")), QStringLiteral("12"));
    EXPECT_EQ(set.dm().settings().SXPrice, 1);
    // FontSize is written as text to the INI and parsed to an int in the live settings.
    EXPECT_EQ(set.dm().settings().FontSize, 12);
}

TEST_F(SettingsWindowsTest, CompanyTabNeedsANameAndUpdatesTheProgram)
{
    SysSetDialog d;
    // The dialog opens on the company tab, where an empty company name blocks the save.
    EXPECT_FALSE(d.save());
    EXPECT_EQ(messages.last().text, QStringLiteral("公司名称不能为空，这里将作为所有报表的标题信息打印。"));
    // The name is trimmed before it is stored.
    d.findChild<QLineEdit*>(QStringLiteral("edtCompanyName"))->setText(QStringLiteral(" 禾木商贸 "));
    d.findChild<QLineEdit*>(QStringLiteral("edtCompanyPhone"))->setText(QStringLiteral("0571-1"));
    ASSERT_TRUE(d.save());
    EXPECT_EQ(messages.last().text, QStringLiteral("公司信息保存成功！"));
    EXPECT_EQ(set.dm().company().CompanyName, QStringLiteral("禾木商贸"));
    // A new dialog reads the phone back from storage, which proves the company data was saved.
    SysSetDialog again;
    EXPECT_EQ(again.findChild<QLineEdit*>(QStringLiteral("edtCompanyPhone"))->text(),
              QStringLiteral("0571-1"));
}

TEST_F(SettingsWindowsTest, SqlToolRunsUpdatesAndQueries)
{
    SqlToolDialog d;
    d.execute();
    EXPECT_EQ(messages.last().text, QStringLiteral("SQL命令不能为空。"));

    // Blank lines and leading spaces inside the text still run as one statement.
    d.memo()->setPlainText(QStringLiteral("INSERT INTO ZLCOMPANY (COMPANYNAME)\n\n   VALUES ('甲')\n"));
    d.execute();
    EXPECT_EQ(messages.last().text, QStringLiteral("更新成功。"));
    d.memo()->setPlainText(QStringLiteral("UPDATE ZLCOMPANY\n\nSET COMPANYNAME = '乙'\n\n"));
    d.execute();
    EXPECT_EQ(messages.last().text, QStringLiteral("更新成功。"));
    d.memo()->setPlainText(QStringLiteral("UPDATE NOSUCH SET A=1"));
    d.execute();
    // A failing update is a Warning whose text starts with the fixed prefix followed by the error.
    EXPECT_EQ(messages.last().kind, Kind::Warning);
    EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("更新失败：")));

    // In query mode the result goes to the model instead of giving a success message.
    d.setQueryMode(true);
    d.memo()->setPlainText(QStringLiteral("SELECT COMPANYNAME, 1.5 AS N FROM ZLCOMPANY"));
    d.execute();
    ASSERT_EQ(d.model()->rowCount(), 1);
    // The value is trimmed because the column can come back padded.
    EXPECT_EQ(d.model()->data(d.model()->index(0, 0)).toString().trimmed(), QStringLiteral("乙"));
    d.memo()->setPlainText(QStringLiteral("SELEC 1"));
    d.execute();
    EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("查询失败：")));

    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("a.sql")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("SELECT * FROM ZLCOMPANY -- 公司\n").toUtf8());
    file.close();
    // The file is read as UTF-8 and placed in the memo unchanged, including the trailing newline.
    ASSERT_TRUE(d.loadFile(file.fileName()));
    EXPECT_EQ(d.memo()->toPlainText(), QStringLiteral("SELECT * FROM ZLCOMPANY -- 公司\n"));
}

TEST_F(SettingsWindowsTest, ServerSettingsAreWrittenForTheOwnerOnly)
{
    NetConfigDialog net(&set.dm().settings());
    // toggleMore switches between the two fixed heights to show the extra fields.
    EXPECT_EQ(net.height(), NetConfigDialog::kShortHeight);
    net.toggleMore();
    EXPECT_EQ(net.height(), NetConfigDialog::kTallHeight);
    net.findChild<QLineEdit*>(QStringLiteral("edtServer"))->setText(QStringLiteral("  "));
    EXPECT_FALSE(net.save());
    EXPECT_EQ(messages.last().text, QStringLiteral("服务器名或IP地址不能为空。"));
    // Server names are trimmed before they are stored.
    net.findChild<QLineEdit*>(QStringLiteral("edtServer"))->setText(QStringLiteral(" 192.168.1.9 "));
    net.findChild<QLineEdit*>(QStringLiteral("edtUser"))->clear();
    EXPECT_FALSE(net.save());
    EXPECT_EQ(messages.last().text, QStringLiteral("数据库用户名不能为空。默认为：SYSDBA"));
    net.findChild<QLineEdit*>(QStringLiteral("edtUser"))->setText(QStringLiteral("SYSDBA"));
    net.findChild<QLineEdit*>(QStringLiteral("edtPwd"))->setText(QStringLiteral("s3cret"));
    ASSERT_TRUE(net.save());
    EXPECT_EQ(messages.last().text, QStringLiteral("服务器配置信息保存成功，请重新启动本软件。"));
    EXPECT_EQ(iniValue(QStringLiteral("Servercfg"), QStringLiteral("ServerIP")),
              QStringLiteral("192.168.1.9"));
    // The INI holds the password Base64-encoded, while the live settings keep it as typed.
    EXPECT_EQ(iniValue(QStringLiteral("Servercfg"), QStringLiteral("PWD")),
              QString::fromLatin1(QByteArray("s3cret").toBase64()));
    EXPECT_EQ(set.dm().settings().PWD, QStringLiteral("s3cret"));
    const auto perms = QFile::permissions(AppPaths::sysSetIni());
    // After saving, the INI has no group or other read or write permission, because it holds the
    // server password.
    EXPECT_EQ(perms & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), 0);

    YunConfigDialog yun(&set.dm().settings());
    yun.memo()->setPlainText(QStringLiteral("\n"));
    EXPECT_FALSE(yun.save());
    EXPECT_EQ(messages.last().text, QStringLiteral("请输入密匙。"));
    // Spaces, CR and LF are stripped, so " QUJD\r\nREVG\nR0g= \n" is stored as the single line
    // "QUJDREVGR0g=".
    yun.memo()->setPlainText(QStringLiteral(" QUJD\r\nREVG\nR0g= \n"));
    ASSERT_TRUE(yun.save());
    EXPECT_EQ(iniValue(QStringLiteral("Servercfg"), QStringLiteral("UKEY")), QStringLiteral("QUJDREVGR0g="));
}
