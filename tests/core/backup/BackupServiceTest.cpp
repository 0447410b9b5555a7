/*
 * Exercises backup, verify and restore of an account set through BackupService and the free
 * functions of the backup namespace. ScriptedMessenger records every message the service shows and
 * supplies the scripted yes/no answers to its questions. Each test gets a fresh TestAccountSet, a
 * temporary output directory and a service bound to that set's data module. The tests read the
 * .fbz format directly: a 4-byte little-endian length followed by a zlib stream. They check that
 * each refusal leaves the live account set connected and unchanged, and that a restore keeps the
 * replaced set as a backup. A FileLock held on the account set plays the part of another program
 * that has it open.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zlib.h>

#include "common/AppPaths.h"
#include "common/Fbz.h"
#include "core/backup/BackupFiles.h"
#include "core/backup/BackupService.h"
#include "core/backup/DatabaseCheck.h"
#include "core/backup/FileLock.h"
#include "data/fb/Connection.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"
#include "support/ScriptedMessenger.h"
#include "support/TestAccountSet.h"

using hemu::backup::BackupService;
using hemu::test::ScriptedMessenger;
using Kind = hemu::test::ScriptedMessenger::Kind;
namespace fb = hemu::fb;
namespace bk = hemu::backup;

namespace {

// Converts the UTF-8 literals used for the Chinese message texts.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as an empty array, so a missing file simply compares as
    // empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& data)
{
    QFile f(path);
    // A failing ASSERT returns only from this helper, and the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

/// Decodes an .fbz with plain zlib, independent of the program's own reader.
QByteArray zlibDecode(const QByteArray& fbz)
{
    // Anything shorter than 4 bytes has no room for the length header.
    if (fbz.size() < 4)
        return {};
    const auto* b = reinterpret_cast<const unsigned char*>(fbz.constData());
    // The header holds the decoded size as little-endian bytes: 00 10 00 00 gives 4096.
    const uLongf length = uLongf(b[0]) | uLongf(b[1]) << 8 | uLongf(b[2]) << 16 | uLongf(b[3]) << 24;
    QByteArray out(qsizetype(length), Qt::Uninitialized);
    uLongf outLen = length;
    // Zlib failing or a decoded size different from the header both give an empty result, so a
    // wrong header never passes as the original.
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &outLen, b + 4, uLong(fbz.size() - 4)) != Z_OK ||
        outLen != length)
        return {};
    return out;
}

// Marker rows carry TYPE 99 so that markers() picks up only the rows the tests added, and the
// tests can tell which state of the set is live.
void addMarker(fb::Connection& c, const QString& name)
{
    fb::Transaction tx(c);
    fb::exec(tx, QStringLiteral("INSERT INTO ZLTYPE (TYPENAME, TYPE) VALUES (:n, 99)"),
             {{QStringLiteral("n"), name}});
    tx.commit();
}

QStringList markers(fb::Connection& c)
{
    QStringList out;
    const fb::ResultSet rows =
        fb::select(c, QStringLiteral("SELECT TYPENAME FROM ZLTYPE WHERE TYPE=99 ORDER BY TYPENAME"));
    for (int i = 0; i < rows.size(); ++i)
        out << rows.value(i, 0).toString();
    return out;
}

fb::ConnectParams local(const QString& path)
{
    fb::ConnectParams p;
    p.database = path;
    return p;
}

// Counts the rows of TABLE_EX2 whose FIELD04 equals the given text; the tests use it for the
// restore log entries.
int logRows(fb::Connection& c, const QString& text)
{
    return fb::scalar(c, QStringLiteral("SELECT COUNT(*) FROM TABLE_EX2 WHERE FIELD04=:t"),
                      {{QStringLiteral("t"), text}})
        .toInt();
}

class BackupTest : public ::testing::Test
{
protected:
    hemu::test::TestAccountSet set;
    ScriptedMessenger msg;
    QTemporaryDir out;
    // Members are built in declaration order, so set already exists when service takes its data
    // module.
    BackupService service{set.dm()};

    QString outPath(const char* name) const { return out.filePath(u(name)); }
};

} // namespace

TEST_F(BackupTest, FbzIsLengthThenLevel9ZlibOfTheClosedDatabaseByteForByte)
{
    // The set is disconnected first so that the file read here is the closed database the backup
    // must reproduce byte for byte.
    set.dm().disconnect();
    const QByteArray original = readAll(set.accountSetPath());
    ASSERT_GT(original.size(), 0);
    const bk::BackupTarget target{outPath("a.FDB"), outPath("a.fbz")};
    ASSERT_EQ(bk::makeBackup(set.accountSetPath(), target), bk::MakeResult::Ok);

    const QByteArray fbz = readAll(target.backupFile);
    ASSERT_GT(fbz.size(), 6);
    const auto* b = reinterpret_cast<const unsigned char*>(fbz.constData());
    // The header must hold the original file size.
    EXPECT_EQ(qint64(b[0] | b[1] << 8 | b[2] << 16 | quint32(b[3]) << 24), original.size());
    EXPECT_EQ(b[4], 0x78); // zlib header for the best compression level
    EXPECT_EQ(b[5], 0xDA);
    EXPECT_TRUE(zlibDecode(fbz) == original);
    EXPECT_FALSE(QFile::exists(target.tempCopy)) << "the temporary copy is removed";
}

TEST_F(BackupTest, MenuBackupWritesARestorableFileAndReopens)
{
    addMarker(set.connection(), QStringLiteral("before"));
    ASSERT_TRUE(service.checkBackupSource());
    ASSERT_TRUE(service.backupTo(outPath("Jan")));
    // The success text comes from the messenger, and the live set is connected again afterwards.
    EXPECT_EQ(msg.last().text, u("已成功备份当前账套。"));
    EXPECT_EQ(msg.last().caption, u("友情提示"));
    EXPECT_TRUE(QFile::exists(outPath("Jan.fbz")));
    EXPECT_FALSE(QFile::exists(outPath("Jan.FDB")));
    ASSERT_TRUE(set.dm().isConnected());

    const bk::VerifyOutcome v = bk::verifyBackup(outPath("Jan.fbz"));
    EXPECT_TRUE(v.ok) << v.detail.toStdString();
    EXPECT_TRUE(v.compressed);

    // A second backup to the same name replaces the .fbz.
    addMarker(set.connection(), QStringLiteral("later"));
    // "Jan.fdb" maps to the same Jan.fbz, so this second backup replaces the first one; the
    // unpacked copy holds both markers.
    ASSERT_TRUE(service.backupTo(outPath("Jan.fdb")));
    QTemporaryDir check;
    ASSERT_TRUE(hemu::decompressFile(outPath("Jan.fbz"), check.filePath(QStringLiteral("x.FDB"))));
    fb::Connection c;
    c.open(local(check.filePath(QStringLiteral("x.FDB"))));
    EXPECT_EQ(markers(c), (QStringList{QStringLiteral("before"), QStringLiteral("later")}));
}

TEST_F(BackupTest, MenuBackupFailures)
{
    // A file with the temporary copy's name is never overwritten.
    writeAll(outPath("Feb.FDB"), "keep me");
    // An existing Feb.FDB blocks the temporary copy, so the backup fails, no .fbz is written and
    // the set stays connected.
    EXPECT_FALSE(service.backupTo(outPath("Feb")));
    EXPECT_TRUE(msg.saw(Kind::Error, u("数据备份失败，可能指定目录下已存在相同文件名的数据文件。")));
    EXPECT_EQ(readAll(outPath("Feb.FDB")), QByteArray("keep me"));
    EXPECT_FALSE(QFile::exists(outPath("Feb.fbz")));
    EXPECT_TRUE(set.dm().isConnected());

    // An account set that another program holds open is not copied.
    set.dm().disconnect();
    {
        bk::FileLock otherProgram(set.accountSetPath());
        ASSERT_TRUE(otherProgram.locked());
        msg.clear();
        EXPECT_FALSE(service.backupTo(outPath("Mar")));
        // A locked set produces the same error text as a name clash.
        EXPECT_TRUE(msg.saw(Kind::Error, u("数据备份失败，可能指定目录下已存在相同文件名的数据文件。")));
        EXPECT_FALSE(QFile::exists(outPath("Mar.FDB")));
    }
    // The set is reopened with its stored parameters, because the locked block left it
    // disconnected.
    set.dm().connection().open(set.dm().connection().params());

    // The source file is gone.
    set.dm().disconnect();
    QFile::remove(set.accountSetPath());
    msg.clear();
    // The missing source is reported by checkBackupSource, before any backup is tried.
    EXPECT_FALSE(service.checkBackupSource());
    EXPECT_TRUE(msg.saw(Kind::Error, u("源数据文件已经不存在，备份数据失败")));
}

TEST_F(BackupTest, RestoreReplacesTheAccountSetAndKeepsTheOldOne)
{
    addMarker(set.connection(), QStringLiteral("in backup"));
    ASSERT_TRUE(service.backupTo(outPath("r.fbz")));
    addMarker(set.connection(), QStringLiteral("after backup"));
    msg.clear();

    // Asked once before anything is replaced, naming the account set and the file's date; 否 keeps it.
    msg.answer(false);
    EXPECT_FALSE(service.restoreFrom(outPath("r.fbz")));
    ASSERT_EQ(msg.messages().size(), 1u);
    const QString question = msg.messages()[0].text;
    EXPECT_EQ(msg.messages()[0].kind, Kind::Question);
    EXPECT_TRUE(question.contains(QFileInfo(service.accountSetFile()).completeBaseName()))
        << question.toStdString();
    EXPECT_TRUE(question.contains(
        QFileInfo(outPath("r.fbz")).lastModified().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))));
    EXPECT_TRUE(service.lastKeptFile().isEmpty());
    ASSERT_TRUE(set.dm().isConnected());
    EXPECT_EQ(markers(set.connection()).size(), 2);

    msg.clear();
    msg.answer(true);
    // Spaces around the path are trimmed before the file is used.
    ASSERT_TRUE(service.restoreFrom(QStringLiteral("  ") + outPath("r.fbz") + QStringLiteral(" ")));
    EXPECT_TRUE(msg.saw(Kind::Tip, u("数据恢复成功，请重新启动本软件。")));
    ASSERT_TRUE(set.dm().isConnected());
    EXPECT_EQ(markers(set.connection()), QStringList{QStringLiteral("in backup")});
    // The entry of the declined restore went with the replaced account set.
    EXPECT_EQ(logRows(set.connection(), u("执行账套恢复操作")), 1);

    // What was replaced is kept as a backup and restores to the state before.
    ASSERT_FALSE(service.lastKeptFile().isEmpty());
    EXPECT_TRUE(service.lastKeptFile().startsWith(hemu::AppPaths::backupDir()));
    msg.answer(true);
    // Restoring the kept file brings back the state before, with both markers.
    ASSERT_TRUE(service.restoreFrom(service.lastKeptFile()));
    QStringList expected{QStringLiteral("after backup"), QStringLiteral("in backup")};
    EXPECT_EQ(markers(set.connection()), expected);

    // No unpacked leftovers next to the account sets.
    for (const QString& f : QDir(hemu::AppPaths::dataDir()).entryList(QDir::Files | QDir::Hidden))
        EXPECT_FALSE(f.startsWith(QLatin1Char('.'))) << f.toStdString();
}

TEST_F(BackupTest, RestoreOfABadFileLeavesTheAccountSetUntouched)
{
    addMarker(set.connection(), QStringLiteral("precious"));
    ASSERT_TRUE(service.backupTo(outPath("good.fbz")));
    const QByteArray good = readAll(outPath("good.fbz"));

    QByteArray wrongLength = good;
    // Adding 1 to the low byte makes the header claim one byte more than the stream holds, e.g.
    // 0x00 becomes 0x01.
    wrongLength[0] = char(wrongLength[0] + 1); // first four bytes no longer match the content
    QByteArray truncated = good.left(good.size() / 2);
    QByteArray notADatabase = "just some text, not a Firebird file";
    // The text is compressed in place into a well-formed .fbz. It therefore unpacks fine but fails
    // the database check, which gives the "not a backup" error rather than the damaged one.
    ASSERT_TRUE(hemu::CompressStream(notADatabase));
    QByteArray plainGarbage(70000, 'x');

    const char* damaged = "恢复失败。";
    const char* noBackup = "所选文件不是本软件的备份文件。";
    struct Case
    {
        const char* file;
        QByteArray content;
        const char* error;
    };
    const Case cases[] = {{"len.fbz", wrongLength, damaged},       {"cut.fbz", truncated, damaged},
                          {"text.fbz", notADatabase, noBackup},    {"plain.fbz", plainGarbage, noBackup},
                          {"garbage.fdb", plainGarbage, noBackup}, {"empty.fbz", QByteArray(), noBackup}};
    for (const Case& c : cases) {
        writeAll(outPath(c.file), c.content);
        msg.clear();
        EXPECT_FALSE(service.restoreFrom(outPath(c.file))) << c.file;
        // Refused before the question: nothing to confirm.
        ASSERT_EQ(msg.messages().size(), 1u) << c.file << ": " << msg.texts().join(u"|").toStdString();
        EXPECT_EQ(msg.last().kind, Kind::Error) << c.file;
        EXPECT_EQ(msg.last().text, u(c.error)) << c.file;
        ASSERT_TRUE(set.dm().isConnected());
        EXPECT_EQ(markers(set.connection()), QStringList{QStringLiteral("precious")}) << c.file;
        EXPECT_TRUE(service.lastKeptFile().isEmpty());
    }
    // None of the refused restores kept a file.
    EXPECT_EQ(QDir(hemu::AppPaths::backupDir()).entryList(QDir::Files).size(), 0);
}

TEST_F(BackupTest, RestoreRefusesAForeignDatabase)
{
    // A valid Firebird database that is not an account set of this program.
    {
        fb::Connection c;
        c.create(local(outPath("other.fdb")));
        c.executeImmediate(QStringLiteral("CREATE TABLE T (A INTEGER)"));
    }
    // The file is a valid Firebird database but fails checkAccountSetFile, so the restore is
    // refused before any question.
    EXPECT_FALSE(bk::checkAccountSetFile(outPath("other.fdb")).ok);
    EXPECT_FALSE(service.restoreFrom(outPath("other.fdb")));
    EXPECT_TRUE(msg.saw(Kind::Error, u("所选文件不是本软件的备份文件。")));
    EXPECT_TRUE(set.dm().isConnected());
}

TEST_F(BackupTest, RestoreMissingCancelledAndBusy)
{
    EXPECT_FALSE(service.restoreFrom(outPath("nothing.fbz")));
    EXPECT_TRUE(msg.saw(Kind::Error, u("源文件不存在。")));

    msg.clear();
    // An empty path is refused without any message.
    EXPECT_FALSE(service.restoreFrom(QString())); // dialog cancelled
    EXPECT_TRUE(msg.messages().empty());
    EXPECT_TRUE(set.dm().isConnected());
    // Neither call replaced anything, so both log entries stay in the account set.
    EXPECT_EQ(logRows(set.connection(), u("执行账套恢复操作")), 2);

    // Another program holds the account set: nothing is replaced.
    ASSERT_TRUE(service.backupTo(outPath("busy.fbz")));
    addMarker(set.connection(), QStringLiteral("still here"));
    set.dm().disconnect();
    {
        bk::FileLock otherProgram(set.accountSetPath());
        ASSERT_TRUE(otherProgram.locked());
        msg.clear();
        msg.answer(true);
        // Even when the answer is yes, the locked file is not replaced.
        EXPECT_FALSE(service.restoreFrom(outPath("busy.fbz")));
        EXPECT_TRUE(msg.saw(Kind::Error, u("数据恢复失败，可能数据文件已经被占用，请稍后再试。")));
    }
    set.dm().connection().open(set.dm().connection().params());
    EXPECT_EQ(markers(set.connection()), QStringList{QStringLiteral("still here")});
}

TEST_F(BackupTest, ServerEditionsDoNotRestoreHere)
{
    // With this DBType, checkRestoreAllowed refuses and warns under the caption "系统警告".
    set.dm().settings().DBType = 929;
    EXPECT_FALSE(service.checkRestoreAllowed());
    EXPECT_TRUE(msg.saw(Kind::Warning, u("提示：网络版请在服务器端的帐套管理程序中恢复帐套信息。")));
    EXPECT_EQ(msg.last().caption, u("系统警告"));
}

TEST_F(BackupTest, BackupOnLeaving)
{
    const QDateTime at(QDate(2024, 3, 5), QTime(18, 30, 0));
    // A backup directory that does not exist gives a tip, and no backup is made.
    set.dm().settings().AutoDir = outPath("missing");
    service.backupOnLeaving(at);
    EXPECT_TRUE(msg.saw(Kind::Tip, u("指定的备份目录不存在，请在系统管理-系统设置窗口重新设置备份目录。")));

    msg.clear();
    set.dm().settings().AutoDir = out.path();
    service.backupOnLeaving(at);
    const QString file = outPath("2024-03-05 18_30_00.fbz");
    // The tip shows the path with native separators.
    EXPECT_TRUE(msg.saw(Kind::Tip, u("数据已成功备份至：") + QDir::toNativeSeparators(file)))
        << msg.texts().join(u"|").toStdString();
    EXPECT_TRUE(bk::verifyBackup(file).ok);
    EXPECT_TRUE(set.dm().isConnected());

    // A file in the way of the temporary copy is not overwritten.
    writeAll(outPath("2024-03-05 18_30_00.FDB"), "someone else's file");
    msg.clear();
    service.backupOnLeaving(at);
    // The blocked temporary copy turns into a warning rather than an error.
    EXPECT_TRUE(msg.saw(Kind::Warning, u("本次备份不成功，请在系统管理页面手工备份数据。")));

    // The network and cloud editions back up only as "admin".
    for (int edition : {929, 912}) {
        set.dm().settings().DBType = edition;
        // "Admin" with a capital A still gets the admin tip, so the user-code check tells case
        // apart.
        set.dm().userCode = QStringLiteral("Admin");
        msg.clear();
        service.backupOnLeaving(at);
        EXPECT_TRUE(msg.saw(Kind::Tip, u("请使用admin管理员帐号备份。"))) << edition;
    }
}

TEST_F(BackupTest, VerifyTellsGoodFromBad)
{
    ASSERT_TRUE(service.backupTo(outPath("v.fbz")));
    const bk::VerifyOutcome good = bk::verifyBackup(outPath("v.fbz"));
    EXPECT_TRUE(good.ok);
    // A good backup reports a version of at least 1 and a database size above zero.
    EXPECT_GE(good.version, 1);
    EXPECT_GT(good.databaseSize, 0);

    QByteArray bad = readAll(outPath("v.fbz"));
    // XOR with 0x55 flips four bits in the middle byte, which verify must detect.
    bad[bad.size() / 2] = char(bad[bad.size() / 2] ^ 0x55);
    writeAll(outPath("bad.fbz"), bad);
    EXPECT_FALSE(bk::verifyBackup(outPath("bad.fbz")).ok);
    // A file that does not exist does not verify.
    EXPECT_FALSE(bk::verifyBackup(outPath("none.fbz")).ok);
}
