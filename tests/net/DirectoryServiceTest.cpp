#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include "NetServers.h"
#include "common/Fbz.h"
#include "core/app/DirectoryClient.h"
#include "core/backup/BackupFiles.h"
#include "core/backup/DirectoryProtocol.h"
#include "core/backup/DirectorySession.h"
#include "data/fb/DbError.h"

using hemu::backup::DirectorySession;
using hemu::test::NetServers;
namespace proto = hemu::backup::dirproto;

namespace {

constexpr quint16 kPort = 9290;
const QString kHost = QStringLiteral("127.0.0.1");

/// A raw connection for lines the program itself would never send.
struct RawClient
{
    QTcpSocket socket;
    // Bytes received beyond the last line returned, kept for the next call.
    QByteArray buffer;

    RawClient()
    {
        socket.connectToHost(kHost, kPort);
        EXPECT_TRUE(socket.waitForConnected(3000));
    }
    void send(const QByteArray& bytes)
    {
        socket.write(bytes);
        socket.waitForBytesWritten(3000);
    }
    /// One line, or "<closed>" when the service hung up first.
    QByteArray line(int timeoutMs = 5000)
    {
        // Reads until a newline is buffered; if nothing arrives within timeoutMs, "<timeout>"
        // means the socket is still connected and "<closed>" means the peer hung up.
        while (!buffer.contains('\n')) {
            if (!socket.waitForReadyRead(timeoutMs))
                return socket.state() == QAbstractSocket::ConnectedState ? QByteArray("<timeout>")
                                                                         : QByteArray("<closed>");
            buffer += socket.readAll();
        }
        const qsizetype end = buffer.indexOf('\n');
        QByteArray l = buffer.left(end);
        // Only this line and its newline leave the buffer, so a second line that arrived in the
        // same read waits for the next call; CRLF and bare LF endings give the same result.
        buffer.remove(0, end + 1);
        return l.endsWith('\r') ? l.chopped(1) : l;
    }
    bool closedByPeer(int timeoutMs = 5000)
    {
        if (socket.state() == QAbstractSocket::UnconnectedState)
            return true;
        // Reads and discards whatever arrives until nothing comes within timeoutMs, then reports
        // whether the peer has disconnected.
        while (socket.waitForReadyRead(timeoutMs))
            socket.readAll();
        return socket.state() == QAbstractSocket::UnconnectedState;
    }
};

class DirectoryServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HEMU_REQUIRE_SERVERS();
        // A unique name keeps the account sets of separate tests apart.
        m_name = NetServers::uniqueName("dirsvc");
        NetServers::addAccountSet(m_name);
    }
    void TearDown() override
    {
        // m_name stays empty when SetUp ended before naming a set, and then there is no file to
        // remove.
        if (!m_name.isEmpty())
            QFile::remove(NetServers::dataDir() + m_name + QStringLiteral(".FDB"));
    }

    QString m_name;
};

} // namespace

TEST_F(DirectoryServiceTest, DirAnswersTheDataFolderWithoutAuthentication)
{
    EXPECT_EQ(hemu::core::DirectoryClient::dataFolder(kHost), NetServers::dataDir());
}

TEST_F(DirectoryServiceTest, BackupCommandsNeedTheDatabasePassword)
{
    // Not authenticated at all: refused with a line the client shows, session goes on.
    {
        DirectorySession s(kHost, kPort);
        s.open();
        // bak and DBK without AUTH each get ERR, yet the same session still answers dir, so such a
        // refusal does not end the connection.
        s.sendLine(QStringLiteral("bak") + m_name);
        EXPECT_TRUE(s.readLine(5000).startsWith(QStringLiteral("ERR ")));
        s.sendLine(QStringLiteral("DBK") + m_name);
        EXPECT_TRUE(s.readLine(5000).startsWith(QStringLiteral("ERR ")));
        s.sendLine(QStringLiteral("dir"));
        EXPECT_EQ(s.readLine(5000), NetServers::dataDir());
    }
    // A wrong password: refused and disconnected.
    EXPECT_THROW(DirectorySession::backupOnServer(kHost, kPort, QStringLiteral("wrong"), m_name),
                 hemu::fb::DbError);
    {
        RawClient c;
        c.send("AUTH\r\n");
        // The NONCE line carries the nonce after its six-character prefix, which mid(6) extracts
        // for proof.
        const QByteArray nonce = c.line();
        ASSERT_TRUE(nonce.startsWith("NONCE "));
        c.send("PROOF " + proto::proof(QStringLiteral("wrong"), nonce.mid(6)) + "\r\n");
        EXPECT_TRUE(c.line().startsWith("ERR "));
        // Unlike the refusals above, a wrong proof also makes the service disconnect.
        EXPECT_TRUE(c.closedByPeer());
    }
    // A proof for another nonce (a replayed one) does not count.
    {
        RawClient c;
        c.send("AUTH\r\n");
        ASSERT_TRUE(c.line().startsWith("NONCE "));
        // Right password, but proved over 64 'a' bytes instead of the nonce just issued, so it
        // must not match.
        c.send("PROOF " + proto::proof(NetServers::password(), QByteArray(64, 'a')) + "\r\n");
        EXPECT_TRUE(c.line().startsWith("ERR "));
    }
    // A proof without asking for a nonce.
    {
        RawClient c;
        c.send("PROOF " + proto::proof(NetServers::password(), QByteArray()) + "\r\n");
        EXPECT_TRUE(c.line().startsWith("ERR "));
    }
}

TEST_F(DirectoryServiceTest, MalformedLinesAreAnsweredAndTheServiceGoesOn)
{
    {
        RawClient c;
        const QByteArray garbage[] = {QByteArray("hello\r\n"), QByteArray("\x00\xff\xfe\r\n", 5),
                                      QByteArray("\n"), QByteArray("DIR\r\n"), QByteArray("END\r\n")};
        for (const QByteArray& g : garbage) {
            c.send(g);
            // END is sent but no answer is read: any reply to it would be what the dir check below
            // compares with the data folder.
            if (g != "END\r\n") {
                EXPECT_TRUE(c.line().startsWith("ERR ")) << g.toHex().toStdString();
            }
        }
        c.send("dir\r\n");
        EXPECT_EQ(QString::fromUtf8(c.line()), NetServers::dataDir());
    }
    {
        // A line without end longer than any command: cut off.
        RawClient c;
        // No newline is ever sent; once more than kMaxLine bytes pile up, the service answers ERR
        // and closes.
        c.send(QByteArray(proto::kMaxLine + 100, 'x'));
        EXPECT_TRUE(c.line().startsWith("ERR "));
        EXPECT_TRUE(c.closedByPeer());
    }
    {
        // Names that would leave the data folder, or no such account set.
        DirectorySession s(kHost, kPort);
        s.open();
        s.authenticate(NetServers::password());
        // A parent-directory path, an absolute path, an unknown set and an empty name each get
        // ERR, and the session stays usable for the next.
        for (const QString& name : {QStringLiteral("../Mutildb"), QStringLiteral("/etc/passwd"),
                                    QStringLiteral("nosuchset"), QString()}) {
            s.sendLine(QStringLiteral("bak") + name);
            EXPECT_TRUE(s.readLine(5000).startsWith(QStringLiteral("ERR "))) << name.toStdString();
        }
    }
    EXPECT_EQ(hemu::core::DirectoryClient::dataFolder(kHost), NetServers::dataDir());
}

TEST_F(DirectoryServiceTest, BakMakesAConsistentServerSideBackup)
{
    const QString reply = DirectorySession::backupOnServer(kHost, kPort, NetServers::password(), m_name);
    ASSERT_TRUE(reply.startsWith(QStringLiteral("账套[") + m_name + QStringLiteral("]")))
        << reply.toStdString();
    // The backup path follows the full-width colon; without one, indexOf gives -1, mid(0) yields
    // the whole reply, and the exists check rejects it.
    const QString file = reply.mid(reply.indexOf(QStringLiteral("：")) + 1);
    ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
    const hemu::backup::VerifyOutcome v = hemu::backup::verifyBackup(file);
    EXPECT_TRUE(v.ok) << v.detail.toStdString();
    QFile::remove(file);
}

TEST_F(DirectoryServiceTest, DbkStreamsBlocksAtAnyOffsetUntilEnd)
{
    // The whole download through the program's client.
    QTemporaryDir tmp;
    const QString whole = tmp.filePath(QStringLiteral("whole.fbz"));
    qint64 lastTotal = 0;
    int calls = 0;
    // got never exceeds total; the file's final size must equal the last total, and at least two
    // calls mean progress arrived more than once.
    DirectorySession::download(kHost, kPort, NetServers::password(), m_name, whole,
                               [&](qint64 got, qint64 total) {
                                   EXPECT_LE(got, total);
                                   lastTotal = total;
                                   ++calls;
                               });
    ASSERT_TRUE(QFile::exists(whole));
    EXPECT_EQ(QFileInfo(whole).size(), lastTotal);
    EXPECT_GE(calls, 2);
    EXPECT_TRUE(hemu::backup::verifyBackup(whole).ok);

    // By hand: blocks asked out of order and again (a client resuming) fit together.
    DirectorySession s(kHost, kPort);
    s.open();
    s.authenticate(NetServers::password());
    s.sendLine(QStringLiteral("DBK") + m_name);
    // After DBK, the first line gives the size of the compressed backup in bytes.
    const qint64 size = s.readLine().toLongLong();
    ASSERT_GT(size, proto::kBlockSize) << "the test needs more than one block";
    // Zero-filled to full size, so each block is written into place by its offset whatever order
    // it arrives in.
    QByteArray assembled(size, '\0');
    auto fetch = [&](qint64 offset) {
        s.sendLine(QString::number(offset));
        const QByteArray block = s.readBytes(std::min(proto::kBlockSize, size - offset));
        assembled.replace(offset, block.size(), block);
        return block;
    };
    // Start of the last block: with a block size of 1000, a size of 2500 gives (2499 / 1000) ×
    // 1000 = 2000 and a size of 2000 gives 1000, never the size itself.
    const qint64 last = ((size - 1) / proto::kBlockSize) * proto::kBlockSize;
    fetch(last); // the tail first
    const QByteArray first = fetch(0);
    EXPECT_EQ(fetch(0), first) << "asking again gives the same bytes";
    for (qint64 at = proto::kBlockSize; at < last; at += proto::kBlockSize)
        fetch(at);
    // Reads up to a block from byte 7 on, rewriting bytes already fetched; they must be identical
    // for the assembled stream to stay valid.
    fetch(7);                          // an offset inside a block
    s.sendLine(QString::number(size)); // past the end: refused, the transfer goes on
    EXPECT_TRUE(s.readLine(5000).startsWith(QStringLiteral("ERR ")));
    // After END, dir must get the data folder again, so the session is back to ordinary commands.
    s.sendLine(QStringLiteral("END"));
    s.sendLine(QStringLiteral("dir"));
    EXPECT_EQ(s.readLine(5000), NetServers::dataDir());

    // DecompressStream works in place on its argument and returns false when it cannot decompress
    // it.
    QByteArray check = assembled;
    ASSERT_TRUE(hemu::DecompressStream(check));
    // The same database content as the first download (both are fresh backups of one file).
    QByteArray wholeData;
    {
        QFile f(whole);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        wholeData = f.readAll();
    }
    ASSERT_TRUE(hemu::DecompressStream(wholeData));
    EXPECT_EQ(check.size(), wholeData.size());
}

TEST_F(DirectoryServiceTest, AClientVanishingMidStreamLeavesNothingBehind)
{
    {
        DirectorySession s(kHost, kPort);
        s.open();
        s.authenticate(NetServers::password());
        s.sendLine(QStringLiteral("DBK") + m_name);
        const qint64 size = s.readLine().toLongLong();
        ASSERT_GT(size, 0);
        s.sendLine(QStringLiteral("0"));
        // One block fetched, then the session is destroyed without END.
        s.readBytes(std::min(proto::kBlockSize, size));
        // Gone without END.
    }
    {
        // Gone while the server was still making the backup.
        DirectorySession s(kHost, kPort);
        s.open();
        s.authenticate(NetServers::password());
        s.sendLine(QStringLiteral("DBK") + m_name);
    }
    EXPECT_EQ(hemu::core::DirectoryClient::dataFolder(kHost), NetServers::dataDir());
    // Collects files under the backup folder, hidden ones and those in subdirectories included,
    // whose names start with the account set name.
    auto leftovers = [&] {
        QStringList found;
        QDirIterator it(NetServers::backupDir(), {m_name + QStringLiteral("*")}, QDir::Files | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        return found;
    };
    // Cleanup may lag behind the disconnects, so this polls up to 100 times at 100 ms, about ten
    // seconds, before the final check.
    for (int i = 0; i < 100 && !leftovers().isEmpty(); ++i)
        QThread::msleep(100);
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(QLatin1Char(' ')).toStdString();
}
