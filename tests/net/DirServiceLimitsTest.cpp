#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/backup/DirectoryProtocol.h"
#include "core/backup/DirectorySession.h"
#include "data/fb/DbError.h"

namespace proto = hemu::backup::dirproto;

namespace {

/// The service's port: one per test process, so ctest may run these tests side by side.
quint16 ownPort()
{
    static const auto port = static_cast<quint16>(20000 + QCoreApplication::applicationPid() % 10000);
    return port;
}
constexpr int kAuthSeconds = 2;
constexpr int kMaxPerAddress = 3;

/// An hemu-dirsvc of the test's own with tight limits. Its gbak is a script that only sleeps,
/// so a backup stays running as long as a test needs it.
class OwnDirService
{
public:
    OwnDirService()
    {
        QDir root(m_dir.path());
        root.mkpath(QStringLiteral("data"));
        root.mkpath(QStringLiteral("backup"));
        write(QStringLiteral("data/SLOW.FDB"), "not a database");
        write(QStringLiteral("password"), "secret\n");
        const QString gbak = m_dir.filePath(QStringLiteral("gbak"));
        write(QStringLiteral("gbak"), "#!/bin/sh\nsleep 30\n");
        QFile::setPermissions(gbak, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString ini = m_dir.filePath(QStringLiteral("dirsvc.ini"));
        write(QStringLiteral("dirsvc.ini"), QStringLiteral("[dirsvc]\nListen = 127.0.0.1\nPort = %1\n"
                                                           "DataDir = %2/data/\nBackupDir = %2/backup/\n"
                                                           "PasswordFile = %2/password\nGbak = %3\n"
                                                           "LogFile = %2/dirsvc.log\nAuthSeconds = %4\n"
                                                           "MaxPerAddress = %5\nMaxBackups = 1\n")
                                                .arg(ownPort())
                                                .arg(m_dir.path(), gbak)
                                                .arg(kAuthSeconds)
                                                .arg(kMaxPerAddress)
                                                .toUtf8());
        m_process.start(QStringLiteral(HEMU_DIRSVC_BIN), {QStringLiteral("--config"), ini});
        EXPECT_TRUE(m_process.waitForStarted(5000));
        for (int i = 0; i < 50; ++i) {
            QTcpSocket probe;
            probe.connectToHost(QStringLiteral("127.0.0.1"), ownPort());
            if (probe.waitForConnected(200)) {
                probe.disconnectFromHost();
                break;
            }
            QThread::msleep(100);
        }
    }
    ~OwnDirService()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
    }
    QString log() const
    {
        QFile f(m_dir.filePath(QStringLiteral("dirsvc.log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    void write(const QString& name, const QByteArray& data)
    {
        QFile f(m_dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }

    QTemporaryDir m_dir;
    QProcess m_process;
};

struct Client
{
    QTcpSocket socket;
    QByteArray buffer;

    Client()
    {
        socket.connectToHost(QStringLiteral("127.0.0.1"), ownPort());
        EXPECT_TRUE(socket.waitForConnected(3000));
    }
    void send(const QByteArray& bytes)
    {
        socket.write(bytes);
        socket.waitForBytesWritten(3000);
    }
    QByteArray line(int timeoutMs = 5000)
    {
        while (!buffer.contains('\n')) {
            if (!socket.waitForReadyRead(timeoutMs))
                return socket.state() == QAbstractSocket::ConnectedState ? QByteArray("<timeout>")
                                                                         : QByteArray("<closed>");
            buffer += socket.readAll();
        }
        const qsizetype end = buffer.indexOf('\n');
        QByteArray l = buffer.left(end);
        buffer.remove(0, end + 1);
        return l.endsWith('\r') ? l.chopped(1) : l;
    }
    /// Milliseconds until the service hung up, -1 when it did not within the time.
    qint64 closedWithin(int timeoutMs)
    {
        QElapsedTimer t;
        t.start();
        while (socket.state() != QAbstractSocket::UnconnectedState && t.elapsed() < timeoutMs) {
            socket.waitForReadyRead(100);
            socket.readAll();
        }
        return socket.state() == QAbstractSocket::UnconnectedState ? t.elapsed() : -1;
    }
    void authenticate()
    {
        send("AUTH\r\n");
        const QByteArray nonce = line();
        ASSERT_TRUE(nonce.startsWith("NONCE ")) << nonce.toStdString();
        send("PROOF " + proto::proof(QStringLiteral("secret"), nonce.mid(6)) + "\r\n");
        ASSERT_EQ(line(), QByteArray(proto::kOk));
    }
};

} // namespace

TEST(DirServiceLimits, SilentFloodingAndGreedyClientsAreDropped)
{
    OwnDirService service;

    // A silent client is gone once the authentication deadline passed; an authenticated
    // one stays.
    Client silent;
    Client authenticated;
    authenticated.authenticate();
    const qint64 after = silent.closedWithin((kAuthSeconds + 3) * 1000);
    EXPECT_GE(after, 0) << "a silent client stayed connected";
    authenticated.send("dir\r\n");
    EXPECT_TRUE(authenticated.line().endsWith("/data/"));

    // A flood of unauthenticated lines from a client that never reads its answers: dropped
    // long before the authentication deadline, and the service goes on.
    {
        QTcpSocket flood;
        flood.setReadBufferSize(1024); // reads nothing past this: the answers pile up
        flood.connectToHost(QStringLiteral("127.0.0.1"), ownPort());
        ASSERT_TRUE(flood.waitForConnected(3000));
        const QByteArray lines = QByteArray("dir\r\n").repeated(1000000);
        flood.write(lines);
        QElapsedTimer t;
        t.start();
        while (!service.log().contains(QStringLiteral("does not read, dropped")) && t.elapsed() < 5000)
            flood.waitForBytesWritten(100);
        EXPECT_LT(t.elapsed(), kAuthSeconds * 1000);
        EXPECT_TRUE(service.log().contains(QStringLiteral("does not read, dropped")))
            << service.log().toStdString();
    }
    // AUTH after AUTH (a subscriber's costs a catalogue lookup): a few, then the session is
    // closed. A lookup that hangs (here: the catalogue cannot be read) stalls nobody else.
    {
        Client looking;
        looking.send("AUTH somebody\r\n");
        Client asking;
        for (int i = 0; i < 6; ++i)
            asking.send("AUTH\r\n");
        EXPECT_GE(asking.closedWithin(3000), 0);
        EXPECT_TRUE(service.log().contains(QStringLiteral("too many AUTH"))) << service.log().toStdString();
    }
    // One line longer than any command, sent in pieces: cut off.
    {
        Client longLine;
        for (int i = 0; i < 8; ++i)
            longLine.send(QByteArray(proto::kMaxLine / 2, 'x'));
        EXPECT_GE(longLine.closedWithin(3000), 0);
    }

    // At most kMaxPerAddress connections from one address, the authenticated one among them.
    std::vector<std::unique_ptr<Client>> many;
    for (int i = 1; i < kMaxPerAddress; ++i)
        many.push_back(std::make_unique<Client>());
    many[0]->send("dir\r\n");
    EXPECT_TRUE(many[0]->line().endsWith("/data/"));
    Client extra;
    EXPECT_GE(extra.closedWithin(3000), 0);
    many.clear();
    QThread::msleep(300);

    Client after2;
    after2.send("dir\r\n");
    EXPECT_TRUE(after2.line().endsWith("/data/"));
    EXPECT_TRUE(service.log().contains(QStringLiteral("not authenticated in time")));
    EXPECT_TRUE(service.log().contains(QStringLiteral("too many connections from this address")));
}

TEST(DirServiceLimits, BackupsAreCappedAndAClientLeavingMidBackupStallsNothing)
{
    OwnDirService service;
    {
        Client first;
        first.authenticate();
        first.send("DBKSLOW\r\n"); // the stand-in gbak keeps this one running
        QThread::msleep(300);

        Client second;
        second.authenticate();
        second.send("bakSLOW\r\n");
        EXPECT_TRUE(second.line().startsWith("ERR ")); // one backup at a time here
        // The program's own client takes such a refusal as an error, never as a success text.
        try {
            hemu::backup::DirectorySession::backupOnServer(QStringLiteral("127.0.0.1"), ownPort(),
                                                           QStringLiteral("secret"), QStringLiteral("SLOW"));
            ADD_FAILURE() << "a refusal read as success";
        } catch (const hemu::fb::DbError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("服务器正忙"))) << e.message().toStdString();
        }
        // Names with control characters reach the log escaped, on one line.
        second.send("bak..\x1b[31mevil\x07\r\n");
        EXPECT_TRUE(second.line().startsWith("ERR "));
        // first leaves while its backup is being made
    }
    QElapsedTimer t;
    t.start();
    Client next;
    next.send("dir\r\n");
    EXPECT_TRUE(next.line(3000).endsWith("/data/"));
    EXPECT_LT(t.elapsed(), 3000);

    // Its slot is free again: the next backup starts (and is refused by nobody).
    Client again;
    again.authenticate();
    again.send("DBKSLOW\r\n");
    EXPECT_EQ(again.line(1000), QByteArray("<timeout>")); // busy making it, no refusal
    const QString log = service.log();
    EXPECT_FALSE(log.contains(QChar(0x1b)));
    EXPECT_TRUE(log.contains(QStringLiteral("\\u001b"))) << log.toStdString();
}
