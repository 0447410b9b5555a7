/*
 * Runs the hemu-admin command-line tool as a child process against a temporary account set and
 * checks its exit codes. Success gives 0. Refused or failed work gives 1: a truncated backup, a
 * locked account set or an unknown set name. A call with missing arguments gives 2. The admin()
 * helper passes the program directory with --home before each command's own arguments and collects
 * the combined output for failure messages.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/backup/FileLock.h"
#include "support/TestAccountSet.h"

namespace {

/// hemu-admin of the same build tree as this test program.
QString adminProgram()
{
    // /proc/self/exe resolves to the running test binary, so the tool is looked for in
    // ../tools/admin next to its directory; when it is not there the test skips.
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QFileInfo(self).dir().absoluteFilePath(QStringLiteral("../tools/admin/hemu-admin"));
}

// Outcome of one tool run; code is -1 whenever Qt does not report a normal exit.
struct AdminRun
{
    int code;
    QString out;
};

AdminRun admin(const QString& home, const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(adminProgram(), QStringList{QStringLiteral("--home"), home} + args);
    // Waits at most 120000 ms, that is two minutes, for each command.
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

} // namespace

TEST(AdminBackupCommands, BackupVerifyRestoreWithExitCodes)
{
    if (!QFileInfo(adminProgram()).isExecutable())
        GTEST_SKIP() << "hemu-admin not built";
    hemu::test::TestAccountSet set;
    const QString home = set.programDir();
    set.dm().disconnect(); // the desktop program has left
    QTemporaryDir out;

    const AdminRun backup = admin(home, {QStringLiteral("backup"), QStringLiteral("test"), out.path()});
    ASSERT_EQ(backup.code, 0) << backup.out.toStdString();
    // The backup command names its output test_<something>.fbz inside the given directory, and
    // exactly one such file must appear.
    const QStringList made = QDir(out.path()).entryList({QStringLiteral("test_*.fbz")});
    ASSERT_EQ(made.size(), 1);
    const QString file = QDir(out.path()).filePath(made.first());

    EXPECT_EQ(admin(home, {QStringLiteral("verify"), file}).code, 0);
    QFile::copy(file, out.filePath(QStringLiteral("cut.fbz")));
    // Halving the copy, e.g. a 2 MB backup cut to 1 MB, leaves a truncated file that both verify
    // and restore refuse with code 1.
    QFile::resize(out.filePath(QStringLiteral("cut.fbz")), QFileInfo(file).size() / 2);
    EXPECT_EQ(admin(home, {QStringLiteral("verify"), out.filePath(QStringLiteral("cut.fbz"))}).code, 1);
    EXPECT_EQ(admin(home, {QStringLiteral("restore"), out.filePath(QStringLiteral("cut.fbz")),
                           QStringLiteral("test")})
                  .code,
              1);

    const AdminRun restore = admin(home, {QStringLiteral("restore"), file, QStringLiteral("test")});
    EXPECT_EQ(restore.code, 0) << restore.out.toStdString();
    // home is joined to "Backup" without a separator, so the program directory must end in one;
    // the set replaced by the restore is the single file there.
    EXPECT_EQ(QDir(home + QStringLiteral("Backup")).entryList(QDir::Files).size(), 1)
        << "the replaced set is kept";

    // While another program has the account set open, neither command touches it.
    {
        hemu::backup::FileLock held(set.accountSetPath());
        ASSERT_TRUE(held.locked());
        EXPECT_EQ(admin(home, {QStringLiteral("backup"), QStringLiteral("test"),
                               out.filePath(QStringLiteral("b.fbz"))})
                      .code,
                  1);
        EXPECT_EQ(admin(home, {QStringLiteral("restore"), file, QStringLiteral("test")}).code, 1);
    }
    EXPECT_EQ(admin(home, {QStringLiteral("backup"), QStringLiteral("nosuch"), out.path()}).code, 1);
    // A backup with no set name or directory returns 2, which keeps usage errors apart from failed
    // work.
    EXPECT_EQ(admin(home, {QStringLiteral("backup")}).code, 2);
}
