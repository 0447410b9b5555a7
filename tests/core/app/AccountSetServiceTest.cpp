/*
 * Exercises AccountSetService, which manages account-set database files in the data folder and
 * their rows in the catalogue table MUTILDBTABLE. Before each test, the fixture builds a program
 * folder through TestAccountSet, creates an empty catalogue at MUTILDB.FDB, and connects a service
 * for edition 326. A ScriptedMessenger records the progress texts the service shows. The tests
 * cover name checks on create, copying the template with a hashed default password, and the checks
 * run before open, delete and password change. They also cover password-gated removal with a
 * compressed backup, and catalogue rows that hold clear-text or null passwords.
 */
#include <QDate>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "common/AppPaths.h"
#include "common/Fbz.h"
#include "common/PasswordHash.h"
#include "common/Settings.h"
#include "core/app/AccountSetService.h"
#include "data/Schema.h"
#include "data/fb/Connection.h"
#include "data/fb/DbError.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"
#include "support/ScriptedMessenger.h"
#include "support/TestAccountSet.h"

using hemu::core::AccountSetRow;
using hemu::core::AccountSetService;
using hemu::core::Reply;
using Level = hemu::core::Reply::Level;

namespace {

// Only the database path is set; every other connection field keeps the ConnectParams defaults.
hemu::fb::ConnectParams local(const QString& path)
{
    hemu::fb::ConnectParams p;
    p.database = path;
    return p;
}

/// A program folder with the template, an empty catalogue and the connected service.
class AccountSets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The catalogue must exist before connect(). Creating it afresh gives every test an empty
        // account-set list.
        hemu::schema::createCatalogue(hemu::AppPaths::dataDir() + QStringLiteral("MUTILDB.FDB"));
        service.connect();
    }

    // Looks the name up in a fresh list() on each call, so the result reflects the catalogue after
    // the latest create or remove. Returns nullopt when no row has that name.
    std::optional<AccountSetRow> row(const QString& name)
    {
        for (const AccountSetRow& r : service.list()) {
            if (r.name == name)
                return r;
        }
        return std::nullopt;
    }

    // Reads DBPWD through a separate connection, so the test sees what was committed to the
    // catalogue rather than anything the service holds.
    QString storedPassword(const QString& name)
    {
        hemu::fb::Connection c;
        c.open(local(hemu::AppPaths::catalogueDb()));
        return hemu::fb::scalar(c, QStringLiteral("SELECT DBPWD FROM MUTILDBTABLE WHERE DBNAME=:n"),
                                {{QStringLiteral("n"), name}})
            .toString();
    }

    // Members are built in declaration order, so the folder exists before the messenger and
    // service are constructed, and it outlives them.
    hemu::test::TestAccountSet folder; // also holds data/test.FDB, which has no catalogue row
    hemu::test::ScriptedMessenger messages;
    // The edition number is what connect() checks; an unknown one such as 555 in the last test is
    // refused.
    AccountSetService service{326};
};

} // namespace

TEST_F(AccountSets, CreateRefusesBadNamesWithTheirMessages)
{
    struct Case
    {
        QString name;
        Level level;
        QString text;
    };
    // Each case fixes the reply level and text. The cases show that names are trimmed and compared
    // without letter case against the built-in name, with or without the .fdb ending.
    const std::vector<Case> cases = {
        {QStringLiteral("   "), Level::Warning, QStringLiteral("请输入账套名称，请使用数字或字母。")},
        {QStringLiteral("dozuvi.fdb"), Level::Warning,
         QStringLiteral("该名称为系统内置账套，不能使用这个名称，请重新输入。")},
        {QStringLiteral(" DoZuVi.FDB "), Level::Warning,
         QStringLiteral("该名称为系统内置账套，不能使用这个名称，请重新输入。")},
        // The template's own file exists, so its bare name is taken.
        {QStringLiteral("dozuvi"), Level::Warning, QStringLiteral("该账套文件已存在，请重新输入。")},
        // A file without a catalogue row still blocks the name, in any letter case.
        {QStringLiteral("TEST"), Level::Warning, QStringLiteral("该账套文件已存在，请重新输入。")},
        // Names that are no file name inside the data folder fail like a failed copy.
        {QStringLiteral("../outside"), Level::Error, QStringLiteral("建立账套失败。")},
        {QStringLiteral("a/b"), Level::Error, QStringLiteral("建立账套失败。")},
    };
    // All cases run on one service, and none may leave a catalogue row, which the empty list
    // afterwards confirms.
    for (const Case& c : cases) {
        const Reply r = service.create(c.name, QStringLiteral("说明"));
        EXPECT_EQ(r.level, c.level) << c.name.toStdString();
        EXPECT_EQ(r.text, c.text) << c.name.toStdString();
        if (c.level == Level::Warning) {
            // Only warnings point the reply at the name field; the error cases are not checked for
            // a field.
            EXPECT_EQ(r.field, AccountSetService::NameField);
        }
    }
    EXPECT_TRUE(service.list().empty());
    // The escaping name must not have produced a file one level above the data folder.
    EXPECT_FALSE(QFile::exists(folder.programDir() + QStringLiteral("outside.FDB")));
}

TEST_F(AccountSets, CreateCopiesTheTemplateAndRecordsAHashedDefaultPassword)
{
    // Both name and note are trimmed at their ends, while the line break inside the note is kept.
    const Reply r = service.create(QStringLiteral("  shop1 "), QStringLiteral("  第一家门店\n二楼  "));
    EXPECT_EQ(r.level, Level::Tip);
    EXPECT_EQ(r.text, QStringLiteral("建立账套成功。"));

    const auto created = row(QStringLiteral("shop1"));
    ASSERT_TRUE(created);
    EXPECT_EQ(created->note, QStringLiteral("第一家门店\n二楼"));
    EXPECT_EQ(created->date, QDate::currentDate());
    EXPECT_TRUE(QFile::exists(hemu::AppPaths::dataDir() + QStringLiteral("shop1.FDB")));

    const QString stored = storedPassword(QStringLiteral("shop1"));
    // The stored value must differ from the default yet still verify against it, so what is stored
    // is a hash of the default.
    EXPECT_NE(stored, hemu::Settings::defaultPassword()) << "password kept in the clear";
    EXPECT_TRUE(hemu::verifySecret(stored, hemu::Settings::defaultPassword()));

    // The copy opens as an account set with its administrator.
    hemu::fb::Connection c;
    c.open(local(hemu::AppPaths::dataDir() + QStringLiteral("shop1.FDB")));
    EXPECT_EQ(
        hemu::fb::scalar(c, QStringLiteral("SELECT COUNT(*) FROM ZLUSERINFO WHERE USERCODE='admin'")).toInt(),
        1);

    // A second create of the same name fails on the existing file, even with an empty note.
    EXPECT_EQ(service.create(QStringLiteral("shop1"), {}).text,
              QStringLiteral("该账套文件已存在，请重新输入。"));
}

TEST_F(AccountSets, CreateLeavesNoFileWhenTheRowCannotBeWritten)
{
    // With the catalogue connection closed, writing the row fails. The copied file must then be
    // gone, and the reply text is the failure prefix followed by the error detail.
    service.disconnect();
    const Reply r = service.create(QStringLiteral("shop2"), {});
    EXPECT_EQ(r.level, Level::Error);
    EXPECT_TRUE(r.text.startsWith(QStringLiteral("建立账套失败。")));
    EXPECT_GT(r.text.size(), QStringLiteral("建立账套失败。").size()) << "the error text follows the prefix";
    EXPECT_FALSE(QFile::exists(hemu::AppPaths::dataDir() + QStringLiteral("shop2.FDB")));
}

TEST_F(AccountSets, OpenAndDeleteChecksBeforeAsking)
{
    // The check functions are static. They take whether any account set exists plus the selected
    // name, and return a Reply without asking for anything; Level::None means the action may go
    // on.
    EXPECT_EQ(AccountSetService::checkOpen(false, {}).text,
              QStringLiteral("当前没有账套信息，不能进入系统。"));
    EXPECT_EQ(AccountSetService::checkOpen(false, {}).level, Level::Error);
    EXPECT_EQ(AccountSetService::checkOpen(true, QStringLiteral("  ")).text,
              QStringLiteral("请选择一个账套。"));
    EXPECT_EQ(AccountSetService::checkOpen(true, QStringLiteral("test")).level, Level::None);

    EXPECT_EQ(AccountSetService::checkDelete(false, {}).text, QStringLiteral("当前没有账套信息。"));
    EXPECT_EQ(AccountSetService::checkDelete(true, QStringLiteral(" ")).text,
              QStringLiteral("请在列表中选择一个账套后点删除账套。"));
    const Reply missing = AccountSetService::checkDelete(true, QStringLiteral("gone"));
    EXPECT_EQ(missing.level, Level::Error);
    EXPECT_EQ(missing.text, QStringLiteral("当前选中的账套文件不存在，删除失败。"));
    // A relative path that leads back to an existing file is refused like a missing one, so only a
    // plain file name in the data folder passes.
    EXPECT_EQ(AccountSetService::checkDelete(true, QStringLiteral("../data/test")).level, Level::Error);
    EXPECT_EQ(AccountSetService::checkDelete(true, QStringLiteral("test")).level, Level::None);

    EXPECT_EQ(AccountSetService::checkChangePassword(false, {}).text, QStringLiteral("当前没有账套信息。"));
    EXPECT_EQ(AccountSetService::checkChangePassword(true, {}).text, QStringLiteral("请选择一个账套。"));
    EXPECT_EQ(AccountSetService::checkChangePassword(true, QStringLiteral("gone")).text,
              QStringLiteral("当前选中的账套文件不存在。"));
}

TEST_F(AccountSets, DeleteNeedsTheAccountSetPassword)
{
    ASSERT_EQ(service.create(QStringLiteral("shop"), {}).level, Level::Tip);
    const AccountSetRow shop = *row(QStringLiteral("shop"));
    const QString file = hemu::AppPaths::dataDir() + QStringLiteral("shop.FDB");

    // Empty input, a wrong number, and the default with one extra character must all leave both
    // the file and the row in place.
    for (const QString& wrong :
         {QString(), QStringLiteral("999"), hemu::Settings::defaultPassword() + QLatin1Char('x')}) {
        const Reply r = service.remove(shop, wrong);
        EXPECT_EQ(r.level, Level::Warning);
        EXPECT_EQ(r.text, QStringLiteral("您提供的账套密码不正确，不能删除。"));
        EXPECT_TRUE(QFile::exists(file));
        EXPECT_TRUE(row(QStringLiteral("shop")));
    }

    // The password is trimmed before it is checked, so surrounding spaces still match the default.
    const Reply ok =
        service.remove(shop, QStringLiteral(" ") + hemu::Settings::defaultPassword() + QStringLiteral(" "));
    EXPECT_EQ(ok.level, Level::None) << ok.text.toStdString();
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(row(QStringLiteral("shop")));

    // The deleted file is kept as a compressed copy under Backup/, which restores to it.
    const QStringList copies =
        QDir(hemu::AppPaths::backupDir()).entryList({QStringLiteral("shop_删除前_*.fbz")}, QDir::Files);
    ASSERT_EQ(copies.size(), 1) << copies.join(QLatin1Char(' ')).toStdString();
    const QString restored = hemu::AppPaths::dataDir() + QStringLiteral("check.FDB");
    // Decompressing into a new file and finding it non-empty shows the backup holds the database
    // content.
    EXPECT_TRUE(hemu::decompressFile(hemu::AppPaths::backupDir() + copies.front(), restored));
    EXPECT_GT(QFile(restored).size(), 0);
}

TEST_F(AccountSets, ChangePasswordRules)
{
    ASSERT_EQ(service.create(QStringLiteral("shop"), {}).level, Level::Tip);
    const AccountSetRow shop = *row(QStringLiteral("shop"));
    const QString dflt = hemu::Settings::defaultPassword();

    // Differing new entries are refused. The first new entry is trimmed before comparing, as " abc
    // " matching "abc" below shows.
    Reply r = service.changePassword(shop, dflt, QStringLiteral("abc"), QStringLiteral("abd"));
    EXPECT_EQ(r.text, QStringLiteral("两次输入的新密码不一样，请重新输入。"));
    r = service.changePassword(shop, QStringLiteral("nope"), QStringLiteral("abc"), QStringLiteral("abc"));
    EXPECT_EQ(r.text, QStringLiteral("输入的账套旧密码不正确，请重试。"));
    r = service.changePassword(shop, dflt, QStringLiteral(" abc "), QStringLiteral("abc"));
    EXPECT_EQ(r.level, Level::Tip);
    EXPECT_EQ(r.text, QStringLiteral("该账套的新密码修改成功，请记住新密码。"));

    const QString stored = storedPassword(QStringLiteral("shop"));
    // The new password is stored hashed, not in clear text.
    EXPECT_TRUE(hemu::isSecretHash(stored));
    EXPECT_TRUE(hemu::verifySecret(stored, QStringLiteral("abc")));

    // Once changed, the old default no longer deletes, while the new password does.
    EXPECT_EQ(service.remove(shop, dflt).level, Level::Warning) << "the old password still deletes";
    EXPECT_EQ(service.remove(shop, QStringLiteral("abc")).level, Level::None);
}

TEST_F(AccountSets, RowsWrittenByOlderCataloguesStillWork)
{
    // A clear-text password and an empty one, as a catalogue carried over from elsewhere holds them.
    {
        hemu::fb::Connection c;
        c.open(local(hemu::AppPaths::catalogueDb()));
        hemu::fb::Transaction tx(c);
        // Rows are written directly, bypassing the service. The 'test' row now matches the
        // folder's test.FDB, which had no row before.
        hemu::fb::exec(tx, QStringLiteral("INSERT INTO MUTILDBTABLE (DBNAME, DBPWD) VALUES ('old', '888')"));
        hemu::fb::exec(tx, QStringLiteral("INSERT INTO MUTILDBTABLE (DBNAME, DBPWD) VALUES ('test', NULL)"));
        tx.commit();
    }
    // A catalogue row only works with its file beside it, so the template is copied in by hand.
    ASSERT_TRUE(hemu::schema::copyTemplate(hemu::AppPaths::templateDb(),
                                           hemu::AppPaths::dataDir() + QStringLiteral("old.FDB")));
    const AccountSetRow old = *row(QStringLiteral("old"));
    // The clear-text '888' is accepted as the old password, and the new one is then stored as a
    // hash.
    EXPECT_EQ(
        service.changePassword(old, QStringLiteral("888"), QStringLiteral("1"), QStringLiteral("1")).level,
        Level::Tip);
    EXPECT_TRUE(hemu::isSecretHash(storedPassword(QStringLiteral("old"))));

    // No stored password: a cancelled input box (empty answer) deletes, anything else does not.
    folder.dm().disconnect();
    // The folder's data module was disconnected just above, so test.FDB is not held open while
    // remove() deletes it.
    const AccountSetRow test = *row(QStringLiteral("test"));
    // With a NULL stored password, a non-empty answer is refused and only an empty QString
    // deletes.
    EXPECT_EQ(service.remove(test, QStringLiteral("1")).level, Level::Warning);
    EXPECT_EQ(service.remove(test, QString()).level, Level::None);
}

TEST_F(AccountSets, ConnectFailuresCarryTheirPrefix)
{
    // Edition 555 is not recognised. connect() throws a DbError carrying exactly this text,
    // without the catalogue prefix.
    AccountSetService unknown(555);
    try {
        unknown.connect();
        FAIL() << "unknown edition connected";
    } catch (const hemu::fb::DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("没有该软件连接类型"));
    }

    // The engine keeps an open file by its name, so let go of it before removing it.
    service.disconnect();
    // With the catalogue file removed, the second service's connect must fail with the prefix and
    // the engine's text after it.
    QFile::remove(hemu::AppPaths::dataDir() + QStringLiteral("MUTILDB.FDB"));
    AccountSetService local(326);
    try {
        local.connect();
        FAIL() << "connected without a catalogue";
    } catch (const hemu::fb::DbError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("连接到账套管理文件失败。"))) << e.what();
        // The prefix alone is 12 characters, so a length above 14 means some detail follows it.
        EXPECT_GT(e.message().size(), 14);
    }
    EXPECT_FALSE(local.isConnected());
    // The progress opened by connect is closed even on failure, leaving the depth at zero, while
    // its text was still recorded.
    EXPECT_EQ(messages.progressDepth(), 0);
    EXPECT_TRUE(messages.progressTexts().contains(QStringLiteral("正在连接到账套...")));
}
