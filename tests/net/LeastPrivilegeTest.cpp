// The clients of the server editions connect with users of their own, never as SYSDBA: what
// such a user can and cannot do on the real server.

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "NetServers.h"
#include "common/AppPaths.h"
#include "common/Settings.h"
#include "core/app/AccountSetService.h"
#include "core/backup/BackupFiles.h"
#include "core/backup/DirectorySession.h"
#include "core/setup/AccountSets.h"
#include "data/Dm.h"
#include "data/fb/Connection.h"
#include "data/fb/DbError.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"
#include "support/ScriptedMessenger.h"

using hemu::AppPaths;
using hemu::Settings;
using hemu::test::NetServers;
namespace fb = hemu::fb;

namespace {

// Builds attachment parameters for a database on the test Firebird server (firebirdHost()) under
// the given user. The tests use it to try the same file with different credentials.
fb::ConnectParams onServer(const QString& database, const QString& user, const QString& password)
{
    fb::ConnectParams p;
    p.host = NetServers::firebirdHost();
    p.database = database;
    p.user = user;
    p.password = password;
    return p;
}

/// The engine's refusal of an attachment, or empty when it was let in.
QString refusalToOpen(const fb::ConnectParams& where)
{
    // Opening inside the try turns any DbError into its message. A blank message is replaced by
    // "?", so a refusal always gives a non-empty string, and callers only test isEmpty(). A
    // successful connection is destroyed as the block ends.
    try {
        fb::Connection c;
        c.open(where);
    } catch (const fb::DbError& e) {
        return e.message().isEmpty() ? QStringLiteral("?") : e.message();
    }
    return {};
}

QString refusalToRun(fb::Connection& c, const QString& sql)
{
    try {
        fb::Transaction tx(c);
        fb::select(tx, sql);
        tx.commit();
    } catch (const fb::DbError& e) {
        return e.message().isEmpty() ? QStringLiteral("?") : e.message();
    }
    return {};
}

/// The administrator's program folder on the server: network edition, SYSDBA.
class ServerAdminTest : public ::testing::Test
{
protected:
    QTemporaryDir home;
    hemu::test::ScriptedMessenger msg;
    // Names of the account sets and server users a test creates. TearDown drops each user and
    // deletes each set's file, so anything a test makes on the server must be appended here.
    QStringList accountSets;
    QStringList users;

    // The catalogue must exist before createServerAccountSet runs, and the program folder must
    // point at home before SysSet.ini is written into it.
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp, and gtest still calls TearDown afterwards; TearDown's own
        // password check covers that case.
        HEMU_REQUIRE_SERVERS();
        NetServers::ensureCatalogue();
        AppPaths::setProgramDir(home.path());
        AppPaths::ensureFolders();
        Settings::writeCreationDefaults(AppPaths::sysSetIni(), AppPaths::programDir());
        save("SysSet", "DBType", QStringLiteral("929"));
        save("Servercfg", "LoginName", QStringLiteral("SYSDBA"));
        save("Servercfg", "PWD", QString::fromLatin1(NetServers::password().toUtf8().toBase64()));
    }
    void TearDown() override
    {
        // Cleared first, so a later test cannot keep using this fixture's temporary folder after
        // it is deleted.
        AppPaths::setProgramDir(QString());
        // running() fails on an empty password, so SetUp skipped before anything was created and
        // there is nothing to drop.
        if (NetServers::password().isEmpty())
            return;
        fb::Connection admin;
        admin.open(onServer(NetServers::dataDir() + QStringLiteral("Mutildb.FDB"), QStringLiteral("SYSDBA"),
                            NetServers::password()));
        // Users are dropped over a SYSDBA attachment to the catalogue database. The set files are
        // then deleted straight from the shared data folder, not through the server.
        for (const QString& user : users)
            admin.executeImmediate(QStringLiteral("DROP USER %1").arg(user));
        admin.close();
        for (const QString& name : accountSets)
            QFile::remove(NetServers::dataDir() + name + QStringLiteral(".FDB"));
    }
    // ASSERT_TRUE inside a void helper returns only from the helper. A failed save marks the test
    // failed, but the caller carries on.
    static void save(const char* section, const char* key, const QString& value)
    {
        ASSERT_TRUE(Settings::save(AppPaths::sysSetIni(), QString::fromLatin1(section),
                                   QString::fromLatin1(key), value));
    }
    // A non-empty return from createServerAccountSet is the refusal text, and it is printed. The
    // name is recorded for TearDown even when creation failed.
    QString newAccountSet(const char* prefix, const QString& subscriber = {})
    {
        const QString name = NetServers::uniqueName(prefix);
        const QString failure = hemu::setup::createServerAccountSet(name, QString(), nullptr, subscriber);
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
        accountSets << name;
        return name;
    }
    // For example, "lpa" plus a 12-character suffix maps to folder() + "/data/lpa….FDB".
    static QString file(const QString& name) { return NetServers::dataDir() + name + QStringLiteral(".FDB"); }
};

} // namespace

TEST_F(ServerAdminTest, TheNetworkClientUserWorksInTheAccountSetsButCannotChangeThemOrReachTheServersUsers)
{
    const QString before = newAccountSet("lpa");
    // Upper-cased so that comparisons against client.user match the form the name takes on the
    // server.
    const QString user = NetServers::uniqueName("HEMU_C").toUpper();
    // The result holds the user, its password (checked to be 24 characters) and the account sets
    // it was granted; the set made just before must be one of them.
    const hemu::setup::ClientUser client = hemu::setup::setUpClientUser(user);
    users << client.user;
    EXPECT_TRUE(client.accountSets.contains(before));
    EXPECT_EQ(client.password.size(), 24);
    // An account set made later is given to the same user (kept as ClientUser in SysSet.ini).
    const QString after = newAccountSet("lpb");

    // Each set is checked the same way, whether it was granted before or after the user existed.
    // Rows can be written and read back in one transaction, while DDL and dropping the database
    // throw.
    for (const QString& name : {before, after}) {
        SCOPED_TRACE(name.toStdString());
        fb::Connection c;
        c.open(onServer(file(name), client.user, client.password));
        fb::Transaction tx(c);
        fb::exec(tx, QStringLiteral("INSERT INTO ZLTYPE (TYPENAME, TYPE) VALUES ('箱', 1)"));
        EXPECT_EQ(fb::scalar(tx, QStringLiteral("SELECT COUNT(*) FROM ZLTYPE WHERE TYPENAME='箱'")).toInt(),
                  1);
        // Committed before the DDL attempts, which run separately through executeImmediate, so a
        // refused statement cannot take the inserted row with it.
        tx.commit();
        // Rows only: the structure and the database stay SYSDBA's.
        EXPECT_THROW(c.executeImmediate(QStringLiteral("DROP TABLE ZLTYPE")), fb::DbError);
        EXPECT_THROW(c.executeImmediate(QStringLiteral("CREATE TABLE X1 (A INTEGER)")), fb::DbError);
        EXPECT_THROW(c.dropDatabase(), fb::DbError);
    }

    // The program itself opens an account set with these credentials (rights upgrade included).
    save("Servercfg", "LoginName", client.user);
    save("Servercfg", "PWD", QString::fromLatin1(client.password.toUtf8().toBase64()));
    hemu::core::AccountSetService catalogue(929);
    catalogue.connect();
    EXPECT_TRUE(catalogue.lists(after));
    hemu::Dm dm;
    dm.connect({after, catalogue.serverDir(), QString()});
    EXPECT_TRUE(dm.isConnected());
    EXPECT_EQ(dm.connection().params().user, client.user);

    // The server's users: neither the security database nor another user's password.
    EXPECT_FALSE(
        refusalToOpen(onServer(QStringLiteral("security.db"), client.user, client.password)).isEmpty());
    // Neither the security database's alias nor its file path in the servers folder admits the
    // client user.
    EXPECT_FALSE(refusalToOpen(onServer(NetServers::folder() + QStringLiteral("/security3.fdb"), client.user,
                                        client.password))
                     .isEmpty());
    // The client's password does not open the set as SYSDBA.
    EXPECT_FALSE(refusalToOpen(onServer(file(after), QStringLiteral("SYSDBA"), client.password)).isEmpty());
    EXPECT_EQ(fb::scalar(dm.connection(), QStringLiteral("SELECT COUNT(*) FROM SEC$USERS")).toInt(), 1)
        << "a user sees its own entry only";
}

TEST_F(ServerAdminTest, ACloudSubscriberReachesOnlyItsOwnAccountSetsInTheDatabaseAndTheDirectoryService)
{
    // Two subscribers on the loopback host, given unique names with different leading characters.
    // Both users are registered for TearDown.
    const hemu::setup::Subscriber a = hemu::setup::addSubscriber(
        QStringLiteral("甲") + NetServers::uniqueName("s"), QStringLiteral("127.0.0.1"));
    users << a.user;
    const hemu::setup::Subscriber b = hemu::setup::addSubscriber(
        QStringLiteral("乙") + NetServers::uniqueName("s"), QStringLiteral("127.0.0.1"));
    users << b.user;
    // Each set is created for one subscriber's name, so its access belongs to that subscriber
    // alone.
    const QString mine = newAccountSet("lpm", a.name);
    const QString theirs = newAccountSet("lpt", b.name);
    // decodeCloudKey unpacks a's key into a user, a host and a password. The key must name a's
    // database user and the loopback host.
    const hemu::CloudKey key = hemu::decodeCloudKey(a.key);
    ASSERT_TRUE(key.valid);
    ASSERT_EQ(key.user, a.user);
    EXPECT_EQ(key.host, QStringLiteral("127.0.0.1"));

    // The client with a's key lists and opens its own account set only.
    save("SysSet", "DBType", QStringLiteral("912"));
    save("Servercfg", "UKEY", a.key);
    hemu::core::AccountSetService catalogue(912);
    catalogue.connect();
    std::vector<QString> listed;
    for (const auto& row : catalogue.list())
        listed.push_back(row.name.trimmed());
    // Exact equality: b's set and every other set in the shared catalogue must be missing from a's
    // listing.
    EXPECT_EQ(listed, std::vector<QString>{mine});
    {
        // Scoped, so this attachment is closed before the direct checks that follow.
        hemu::Dm dm;
        dm.connect({mine, catalogue.serverDir(), a.key});
        EXPECT_TRUE(dm.isConnected());
    }
    // isql's view of the same credentials: the other account set, the catalogue's tables
    // (every key) and the security database are all closed.
    EXPECT_FALSE(refusalToOpen(onServer(file(theirs), key.user, key.password)).isEmpty());
    EXPECT_FALSE(refusalToOpen(onServer(QStringLiteral("security.db"), key.user, key.password)).isEmpty());
    fb::Connection cat;
    // Attaching to the catalogue database itself succeeds. Only reading these two tables is
    // refused.
    cat.open(onServer(NetServers::dataDir() + QStringLiteral("Mutildb.FDB"), key.user, key.password));
    for (const char* sql : {"SELECT UKEY FROM ZLCUSTOM", "SELECT DBNAME FROM MUTILDBTABLE"})
        EXPECT_FALSE(refusalToRun(cat, QString::fromLatin1(sql)).isEmpty()) << sql;

    // The directory service: a's own account set downloads, b's is refused as if it did not
    // exist, and a's password does not pass for b.
    using hemu::backup::DirectorySession;
    const QString target = home.filePath(QStringLiteral("mine.fbz"));
    // The arguments are host, directory-service port, password, set name, target file, an empty
    // value and the user; the resulting file must pass verifyBackup.
    DirectorySession::download(QStringLiteral("127.0.0.1"), 9290, key.password, mine, target, {}, key.user);
    EXPECT_TRUE(hemu::backup::verifyBackup(target).ok);
    try {
        DirectorySession::download(QStringLiteral("127.0.0.1"), 9290, key.password, theirs,
                                   home.filePath(QStringLiteral("theirs.fbz")), {}, key.user);
        ADD_FAILURE() << "another subscriber's account set was served";
    } catch (const fb::DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("服务器上没有账套"))) << e.message().toStdString();
    }
    // The refused download must not leave even a partial file at the target.
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("theirs.fbz"))));
    // a's password must fail the same way for b's real user and for a user that does not exist, so
    // the refusal does not show which users exist.
    for (const QString& user : {b.user, QStringLiteral("NOSUCHUSER")}) {
        try {
            DirectorySession::download(QStringLiteral("127.0.0.1"), 9290, key.password, theirs,
                                       home.filePath(QStringLiteral("theirs.fbz")), {}, user);
            ADD_FAILURE() << "a's password passed for " << user.toStdString();
        } catch (const fb::DbError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("验证失败"))) << e.message().toStdString();
        }
    }
}
