#include <tuple>
#include <utility>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "NetServers.h"
#include "common/AppPaths.h"
#include "common/Settings.h"
#include "core/app/AccountSetService.h"
#include "core/backup/BackupFiles.h"
#include "core/backup/BackupService.h"
#include "core/setup/AccountSets.h"
#include "data/Dm.h"
#include "data/fb/DbError.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"
#include "support/ScriptedMessenger.h"

using hemu::AppPaths;
using hemu::Settings;
using hemu::test::NetServers;
using hemu::test::ScriptedMessenger;
using Kind = hemu::test::ScriptedMessenger::Kind;
namespace fb = hemu::fb;

namespace {

// Turns a UTF-8 literal into a QString, so messages with Chinese text compare correctly.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

/// A program folder whose SysSet.ini points at the local servers.
class ServerEditionTest : public ::testing::Test
{
protected:
    QTemporaryDir home;
    ScriptedMessenger msg;
    QString name;

    // The set goes onto the server through NetServers before the program folder is switched;
    // addAccountSet does not use AppPaths.
    void SetUp() override
    {
        HEMU_REQUIRE_SERVERS();
        name = NetServers::uniqueName("net");
        NetServers::addAccountSet(name);
        AppPaths::setProgramDir(home.path());
        AppPaths::ensureFolders();
        Settings::writeCreationDefaults(AppPaths::sysSetIni(), AppPaths::programDir());
        set("SysSet", "DBType", QStringLiteral("929"));
        set("Servercfg", "ServerIP", QStringLiteral("127.0.0.1"));
        set("Servercfg", "ServerPort", QStringLiteral("9291"));
        set("Servercfg", "LoginName", QStringLiteral("SYSDBA"));
        set("Servercfg", "PWD", QString::fromLatin1(NetServers::password().toUtf8().toBase64()));
    }
    void TearDown() override
    {
        AppPaths::setProgramDir(QString());
        // name stays empty when SetUp was skipped before uniqueName, and then there is no file to
        // remove.
        if (!name.isEmpty())
            QFile::remove(NetServers::dataDir() + name + QStringLiteral(".FDB"));
    }
    static void set(const char* section, const char* key, const QString& value)
    {
        ASSERT_TRUE(Settings::save(AppPaths::sysSetIni(), QString::fromLatin1(section),
                                   QString::fromLatin1(key), value));
    }
};

} // namespace

TEST_F(ServerEditionTest, NetworkEditionListsOpensWritesAndBacksUpOnTheServer)
{
    hemu::core::AccountSetService catalogue(929);
    catalogue.connect();
    EXPECT_FALSE(catalogue.canEdit()) << "the three editing buttons are hidden";
    EXPECT_EQ(catalogue.serverDir(), NetServers::dataDir());
    bool listed = false;
    for (const auto& row : catalogue.list())
        listed = listed || row.name == name;
    EXPECT_TRUE(listed);

    hemu::Dm dm;
    dm.connect({name, catalogue.serverDir(), QString()});
    // The catalogue attachment is only needed to find the folder. Dm keeps its own attachment
    // after the catalogue disconnects.
    catalogue.disconnect();
    ASSERT_TRUE(dm.isConnected());
    EXPECT_EQ(dm.connection().params().host, QStringLiteral("127.0.0.1/9291"));
    dm.userCode = QStringLiteral("admin");
    dm.userName = QStringLiteral("admin");
    {
        fb::Transaction tx(dm.connection());
        fb::exec(tx, QStringLiteral("INSERT INTO ZLTYPE (TYPENAME, TYPE) VALUES ('箱', 1)"));
        tx.commit();
    }

    hemu::backup::BackupService backups(dm);
    backups.backupOnServer();
    ASSERT_EQ(msg.last().kind, Kind::Tip) << msg.last().text.toStdString();
    const QString reply = msg.last().text;
    EXPECT_TRUE(reply.startsWith(QStringLiteral("账套[") + name + QStringLiteral("]")))
        << reply.toStdString();
    // The reply names the set in brackets, then gives the backup's path after the full-width
    // colon, so the text after the first full-width colon is the file path.
    const QString file = reply.mid(reply.indexOf(u("：")) + 1);
    const hemu::backup::VerifyOutcome v = hemu::backup::verifyBackup(file);
    EXPECT_TRUE(v.ok) << v.detail.toStdString();
    QFile::remove(file);

    // Leaving with "备份退出" in the network edition asks the server the same way.
    msg.clear();
    // The leaving backup reports the same kind of reply, and its file is removed the same way.
    backups.backupOnLeaving();
    EXPECT_TRUE(msg.last().text.startsWith(u("账套["))) << msg.last().text.toStdString();
    QFile::remove(msg.last().text.mid(msg.last().text.indexOf(u("：")) + 1));

    msg.clear();
    // With any user code other than admin, both the server backup and the restore check are
    // refused, each with its own message.
    dm.userCode = QStringLiteral("zhang");
    backups.backupOnServer();
    EXPECT_TRUE(msg.saw(Kind::Tip, u("请使用admin管理员帐号备份。")));
    EXPECT_FALSE(backups.checkRestoreAllowed());
    EXPECT_TRUE(msg.saw(Kind::Warning, u("提示：网络版请在服务器端的帐套管理程序中恢复帐套信息。")));
}

TEST_F(ServerEditionTest, WithTheDirectoryServiceUnreachableTheCatalogueFailsAtThatStep)
{
    // 127.0.0.2 is this machine too, but neither server listens there.
    set("Servercfg", "ServerIP", QStringLiteral("127.0.0.2"));
    hemu::core::AccountSetService catalogue(929);
    try {
        catalogue.connect();
        FAIL() << "connected without a directory service";
    } catch (const fb::DbError& e) {
        EXPECT_FALSE(e.message().isEmpty());
        // Any error passes except the one for a failed database connection. That shows the failure
        // came at the directory-service step, before Firebird was reached.
        EXPECT_FALSE(e.message().startsWith(u("连接到远程服务器失败。"))) << "fails before the database";
    }

    // The backup from the menu reports the network's own text.
    hemu::Dm dm;
    // This Dm was never connected. The settings are changed in memory, since backupOnServer reads
    // them from Dm and not from the file.
    dm.settings().DBType = 929;
    dm.settings().ServerIP = QStringLiteral("127.0.0.2");
    dm.userCode = QStringLiteral("admin");
    hemu::backup::BackupService(dm).backupOnServer();
    EXPECT_EQ(msg.last().kind, Kind::Error);
    EXPECT_FALSE(msg.last().text.isEmpty());
}

TEST_F(ServerEditionTest, CloudEditionDownloadsARestorableBackupOnLeaving)
{
    // The key is base64 of space-separated fields ending in the host and the SYSDBA password, so
    // the download authenticates with SYSDBA's credentials.
    const QString key = QString::fromLatin1(
        (QByteArray("user01  plan  2030-01-01 127.0.0.1 ") + NetServers::password().toUtf8()).toBase64());
    set("SysSet", "DBType", QStringLiteral("912"));
    set("Servercfg", "UKEY", key);
    QTemporaryDir autoDir;
    set("SysSet", "AutoDir", autoDir.path());

    hemu::Dm dm;
    dm.connect({name, NetServers::dataDir(), key});
    ASSERT_TRUE(dm.isConnected());
    dm.userCode = QStringLiteral("admin");

    qint64 got = 0, total = -1;
    hemu::backup::BackupService backups(dm);
    // The fixed time shows up in the file name as its digits from year to second. The callback
    // keeps the last progress values it was given.
    backups.backupOnLeaving(QDateTime(QDate(2024, 3, 5), QTime(18, 0, 1)), [&](qint64 g, qint64 t) {
        got = g;
        total = t;
    });
    const QString file =
        QDir(autoDir.path())
            .filePath(QStringLiteral("DBK_") + name + QStringLiteral("_Dbak20240305180001.fbz"));
    EXPECT_TRUE(msg.saw(Kind::Tip, u("数据已成功下载至：") + QDir::toNativeSeparators(file)))
        << msg.texts().join(u"|").toStdString();
    // On the last progress call, the received count equals the total.
    EXPECT_EQ(got, total);
    EXPECT_TRUE(msg.progressTexts().contains(u("正在备份...请不要执行任何操作")));
    // Depth zero means every progress display that was opened was closed again.
    EXPECT_EQ(msg.progressDepth(), 0);
    const hemu::backup::VerifyOutcome v = hemu::backup::verifyBackup(file);
    EXPECT_TRUE(v.ok) << v.detail.toStdString();

    // A backup folder that is gone is named before anything is downloaded.
    set("SysSet", "AutoDir", autoDir.filePath(QStringLiteral("gone")));
    dm.settings().AutoDir = autoDir.filePath(QStringLiteral("gone"));
    msg.clear();
    backups.backupOnLeaving();
    EXPECT_TRUE(msg.saw(Kind::Tip, u("备份目录不存在，请在系统管理-系统设置窗口重新设置备份目录。")));
}

TEST_F(ServerEditionTest, AdministratorCreatesAnAccountSetOnTheServerThroughFirebird)
{
    const QString fresh = NetServers::uniqueName("adm");
    QString serverDir;
    // An empty return means success, and the server's data folder is written through the pointer.
    ASSERT_EQ(hemu::setup::createServerAccountSet(fresh, u("服务器账套"), &serverDir), QString());
    EXPECT_EQ(serverDir, NetServers::dataDir());
    EXPECT_TRUE(QFile::exists(NetServers::dataDir() + fresh + QStringLiteral(".FDB")));

    bool listed = false;
    for (const auto& set : hemu::setup::listServerAccountSets())
        listed = listed || (set.name == fresh && set.note == u("服务器账套"));
    EXPECT_TRUE(listed);

    // The new set is complete: the administrator and the default print templates are there.
    {
        hemu::Dm dm;
        dm.connect({fresh, NetServers::dataDir(), {}});
        ASSERT_TRUE(dm.isConnected());
        EXPECT_EQ(fb::scalar(dm.connection(),
                             QStringLiteral("SELECT COUNT(*) FROM ZLUSERINFO WHERE USERCODE='admin'"))
                      .toInt(),
                  1);
        EXPECT_GT(fb::scalar(dm.connection(), QStringLiteral("SELECT COUNT(*) FROM REPORTS")).toInt(), 0);
    }

    // Each refused name, with its exact message: the name just created, the same name upper-cased
    // (existing names match regardless of case), an empty name, a reserved name, and a relative
    // path leaving the data folder.
    const struct
    {
        QString name;
        QString message;
    } refusals[] = {
        {fresh, u("该账套文件已存在，请重新输入。")},
        {fresh.toUpper(), u("该账套文件已存在，请重新输入。")},
        {QString(), u("请输入账套名称，请使用数字或字母。")},
        {u("dozuvi.fdb"), u("该名称为系统内置账套，不能使用这个名称，请重新输入。")},
        {u("../escape"), u("建立账套失败。")},
    };
    for (const auto& r : refusals)
        EXPECT_EQ(hemu::setup::createServerAccountSet(r.name, QString()), r.message) << r.name.toStdString();
    // The path-escaping name must not have created a file beside the data folder.
    EXPECT_FALSE(QFile::exists(NetServers::dataDir() + u("../escape.FDB")));
    QFile::remove(NetServers::dataDir() + fresh + QStringLiteral(".FDB"));
}

TEST_F(ServerEditionTest, AdministratorsCommandLineWorksOnTheServersAccountSets)
{
    // hemu-admin of the same build tree as this test program.
    const QString admin = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath())
                              .dir()
                              .absoluteFilePath(QStringLiteral("../tools/admin/hemu-admin"));
    if (!QFileInfo::exists(admin))
        GTEST_SKIP() << "hemu-admin not built";
    const auto run = [&](const QStringList& args) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(admin, QStringList{QStringLiteral("--home"), home.path()} + args);
        // Waits up to two minutes. A crash or a timeout gives -1 in place of an exit code, and the
        // output is merged with stderr.
        p.waitForFinished(120000);
        return std::pair{p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                         QString::fromUtf8(p.readAll())};
    };
    auto [rc, out] = run({QStringLiteral("list")});
    EXPECT_EQ(rc, 0) << out.toStdString();
    EXPECT_TRUE(out.contains(name)) << out.toStdString();

    std::tie(rc, out) = run({QStringLiteral("check-stock"), name});
    EXPECT_EQ(rc, 0) << out.toStdString();
    EXPECT_TRUE(out.contains(u("库存与已审核单据一致。"))) << out.toStdString();

    std::tie(rc, out) = run({QStringLiteral("check-stock"), QStringLiteral("nosuchset")});
    // An unknown set gives exit code 1 and a message naming it.
    EXPECT_EQ(rc, 1);
    EXPECT_TRUE(out.contains(u("服务器上没有该账套：nosuchset"))) << out.toStdString();
}
