#include "DirSession.h"

#include <algorithm>
#include <memory>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTcpSocket>
#include <QThread>
#include <QUuid>

#include "DirCommand.h"
#include "DirConfig.h"
#include "DirLog.h"
#include "common/AppPaths.h"
#include "core/backup/DirectoryProtocol.h"

namespace proto = hemu::backup::dirproto;

namespace {

constexpr int kMaxBadLines = 20;
// A subscriber's AUTH reads the catalogue: a session gets a few, not a flood of lookups.
constexpr int kMaxAuths = 5;
constexpr int kRefusalDelayMs = 1000;
// Unread input (a few lines) and queued output (a few blocks) a client may leave behind.
constexpr qsizetype kMaxBuffered = 4 * proto::kMaxLine;
constexpr qint64 kMaxQueued = 4 * proto::kBlockSize;
constexpr int kCloseGraceMs = 5000;

} // namespace

DirSession::DirSession(QTcpSocket* socket, const DirConfig& config, DirLog& logger, QObject* parent)
    : QObject(parent), m_socket(socket), m_config(config), m_log(logger)
{
    m_socket->setParent(this);
    // Qt reads no more than this ahead of the session; the rest waits in the kernel.
    m_socket->setReadBufferSize(kMaxBuffered);
    m_peer = m_socket->peerAddress().toString() + QLatin1Char(':') + QString::number(m_socket->peerPort());
    connect(m_socket, &QTcpSocket::readyRead, this, &DirSession::readLines);
    connect(m_socket, &QTcpSocket::disconnected, this, [this] {
        finish(m_state == State::Streaming || m_state == State::Busy
                   ? QStringLiteral("disconnected mid-transfer")
                   : QStringLiteral("disconnected"));
    });
    // The next offset of a download is read once the last block has left.
    connect(m_socket, &QTcpSocket::bytesWritten, this, [this] {
        if (m_state == State::Streaming && m_socket->bytesToWrite() == 0 && m_buffer.contains('\n'))
            readLines();
    });
    m_authDeadline.setSingleShot(true);
    m_authDeadline.setInterval(m_config.authSeconds * 1000);
    connect(&m_authDeadline, &QTimer::timeout, this, [this] {
        if (m_authenticated || m_state == State::Closing)
            return;
        log(QStringLiteral("not authenticated in time, closing"));
        closeSoon();
    });
    m_authDeadline.start();
    m_idle.setSingleShot(true);
    m_idle.setInterval(m_config.idleSeconds * 1000);
    connect(&m_idle, &QTimer::timeout, this, [this] {
        if (m_state == State::Busy) { // the server is still working for this client
            m_idle.start();
            return;
        }
        log(QStringLiteral("idle, closing"));
        closeSoon();
    });
    m_idle.start();
    log(QStringLiteral("connected"));
}

DirSession::~DirSession()
{
    delete m_job; // stops a running backup and removes its files
    m_transfer.close();
    if (!m_workDir.isEmpty())
        QDir(m_workDir).removeRecursively();
}

void DirSession::log(const QString& text)
{
    m_log.write(m_peer, text);
}

void DirSession::reply(const QString& line)
{
    if (m_socket->state() == QAbstractSocket::ConnectedState)
        m_socket->write(line.toUtf8() + "\r\n");
}

void DirSession::refuse(const QString& text)
{
    reply(QLatin1String(proto::kErr) + text);
}

void DirSession::malformed(const QString& why)
{
    log(QStringLiteral("bad line: ") + why);
    refuse(why);
    if (++m_badLines >= kMaxBadLines) {
        log(QStringLiteral("too many bad lines, closing"));
        closeSoon();
    }
}

void DirSession::closeSoon()
{
    m_state = State::Closing;
    m_socket->disconnectFromHost();
    // Closing waits for the queued output; a client that does not read it is cut off.
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        QTimer::singleShot(kCloseGraceMs, this,
                           [this] { drop(QStringLiteral("did not take its last answers, dropped")); });
}

void DirSession::drop(const QString& why)
{
    m_state = State::Closing;
    m_buffer.clear();
    finish(why); // before abort(), whose disconnected() would log a plain "disconnected"
    m_socket->abort();
}

void DirSession::finish(const QString& why)
{
    if (m_finished)
        return;
    m_finished = true;
    log(why);
    m_state = State::Closing;
    m_idle.stop();
    m_authDeadline.stop();
    emit closed();
    deleteLater();
}

void DirSession::readLines()
{
    if (m_state == State::Closing)
        return;
    m_buffer += m_socket->readAll();
    handleLines();
    // Lines sent while a backup is made or a block is on its way wait here, a few at most.
    if (m_state != State::Closing && m_buffer.size() > kMaxBuffered)
        drop(QStringLiteral("too much unread input, dropped"));
}

void DirSession::handleLines()
{
    while (m_state == State::Lines || m_state == State::Streaming) {
        if (m_socket->bytesToWrite() > kMaxQueued) {
            drop(QStringLiteral("client does not read, dropped"));
            return;
        }
        if (m_state == State::Streaming && m_socket->bytesToWrite() > 0)
            return; // one block in flight: bytesWritten brings us back
        const qsizetype end = m_buffer.indexOf('\n');
        if (end < 0) {
            if (m_buffer.size() > proto::kMaxLine) {
                m_buffer.clear();
                malformed(QStringLiteral("行过长"));
                closeSoon();
            }
            return;
        }
        QByteArray line = m_buffer.left(end);
        m_buffer.remove(0, end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        m_idle.start();
        handle(line);
    }
}

void DirSession::handle(const QByteArray& line)
{
    if (m_state == State::Streaming) {
        if (line == proto::kEnd) {
            endTransfer();
            return;
        }
        sendBlock(line);
        return;
    }
    const DirCommand command = parseDirCommand(line);
    using K = DirCommand::Kind;
    switch (command.kind) {
    case K::Dir:
        log(QStringLiteral("dir"));
        reply(m_config.dataDir);
        return;
    case K::End: // a client that ends without having downloaded anything
        return;
    case K::Auth:
        onAuth(QString::fromUtf8(command.argument));
        return;
    case K::Proof:
        onProof(command.argument);
        return;
    case K::Backup:
    case K::Download: {
        const QString name = QString::fromUtf8(command.argument).trimmed();
        log(lineForLog(line));
        if (!m_authenticated) {
            log(QStringLiteral("refused: not authenticated"));
            refuse(QStringLiteral("拒绝：请先通过数据库密码验证。"));
            return;
        }
        startBackup(name, command.kind == K::Download);
        return;
    }
    case K::Unknown:
        break;
    }
    malformed(QStringLiteral("未知命令：") + lineForLog(line));
}

void DirSession::onAuth(const QString& user)
{
    m_authenticated = false;
    if (++m_auths > kMaxAuths) {
        log(QStringLiteral("too many AUTH, closing"));
        refuse(QStringLiteral("验证请求过多。"));
        closeSoon();
        return;
    }
    if (user.isEmpty() || user.compare(m_config.clientUser, Qt::CaseInsensitive) == 0) {
        giveNonce(findDirClient(m_config, user));
        return;
    }
    // A subscriber is looked up in the catalogue on a thread of its own: a slow or unreachable
    // database server must not stall the service for every other client. Lines the client
    // sends meanwhile wait (Busy), as during a backup.
    struct Lookup
    {
        std::optional<DirClient> client;
        QString error;
    };
    auto result = std::make_shared<Lookup>();
    QThread* thread = QThread::create([result, config = m_config, user] {
        try {
            result->client = findDirClient(config, user);
        } catch (const std::exception& e) {
            result->error = QString::fromUtf8(e.what());
        }
    });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    connect(thread, &QThread::finished, this, [this, result, user] {
        if (m_state == State::Closing)
            return;
        m_state = State::Lines;
        if (!result->error.isEmpty())
            log(QStringLiteral("cannot read the catalogue: ") + escapedForLog(result->error));
        else if (!result->client)
            log(QStringLiteral("AUTH for unknown user '%1'").arg(escapedForLog(user)));
        giveNonce(result->client);
        readLines();
    });
    m_state = State::Busy;
    thread->start();
}

void DirSession::giveNonce(const std::optional<DirClient>& client)
{
    // An unknown user gets a nonce like anyone else; no proof can match it.
    m_client = client ? *client : DirClient{QString::fromLatin1(proto::newNonce()), false, {}};
    m_nonce = proto::newNonce();
    reply(QLatin1String(proto::kNonce) + QString::fromLatin1(m_nonce));
}

void DirSession::onProof(const QByteArray& proof)
{
    const bool ok = !m_nonce.isEmpty() && proto::sameProof(proof, proto::proof(m_client.password, m_nonce));
    m_nonce.clear(); // one proof per nonce
    if (ok) {
        m_authenticated = true;
        m_authDeadline.stop();
        log(QStringLiteral("authenticated"));
        reply(QLatin1String(proto::kOk));
        return;
    }
    // A wrong password costs the guesser a second and the connection.
    log(QStringLiteral("authentication failed"));
    m_state = State::Closing;
    QTimer::singleShot(kRefusalDelayMs, this, [this] {
        refuse(QStringLiteral("数据库密码验证失败。"));
        m_socket->disconnectFromHost();
    });
}

void DirSession::startBackup(const QString& name, bool download)
{
    const QString file = name + QStringLiteral(".FDB");
    const QString source = hemu::AppPaths::findIgnoringCase(m_config.dataDir, file);
    // A subscriber's request for another subscriber's account set is answered like one for
    // an account set that does not exist: the name of somebody else's data is not confirmed.
    if (!hemu::AppPaths::isSafeFileName(name) || !QFileInfo(source).isFile() || !mayServe(m_client, name)) {
        log(QStringLiteral("refused: no account set '%1'").arg(escapedForLog(name)));
        refuse(QStringLiteral("服务器上没有账套：") + name.left(120));
        return;
    }
    if (BackupJob::running() >= m_config.maxBackups) {
        log(QStringLiteral("refused: %1 backups running").arg(BackupJob::running()));
        refuse(QStringLiteral("服务器正忙：同时进行的备份已达上限，请稍后再试。"));
        return;
    }
    m_accountSet = QFileInfo(source).completeBaseName();
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    m_workDir = m_config.backupDir + QStringLiteral(".work-") + QUuid::createUuid().toString(QUuid::Id128);
    const QString target =
        download ? m_workDir + QLatin1Char('/') + m_accountSet + QStringLiteral(".fbz")
                 : m_config.backupDir + m_accountSet + QLatin1Char('_') + stamp + QStringLiteral(".fbz");
    m_state = State::Busy;
    m_job = new BackupJob({m_config.gbak, m_config.firebirdHost, m_config.user, m_config.password}, source,
                          m_workDir, target, this);
    connect(m_job, &BackupJob::finished, this,
            [this, download](bool ok, const QString& error) { backupDone(ok, error, download); });
    log(QStringLiteral("backup of %1 started").arg(escapedForLog(m_accountSet)));
    m_job->start();
}

void DirSession::backupDone(bool ok, const QString& error, bool download)
{
    const QString target = m_job->target();
    m_job->deleteLater();
    m_job = nullptr;
    if (!ok) {
        log(QStringLiteral("backup of %1 failed: %2").arg(escapedForLog(m_accountSet), escapedForLog(error)));
        QDir(m_workDir).removeRecursively();
        m_workDir.clear();
        m_state = State::Lines;
        refuse(QStringLiteral("服务器备份失败：") + error);
    } else if (!download) {
        log(QStringLiteral("backup of %1 written to %2")
                .arg(escapedForLog(m_accountSet), escapedForLog(target)));
        QDir().rmdir(m_workDir);
        m_workDir.clear();
        m_state = State::Lines;
        reply(QStringLiteral("账套[%1]已在服务器上备份至：%2")
                  .arg(m_accountSet, QDir::toNativeSeparators(target)));
    } else {
        m_transfer.setFileName(target);
        if (!m_transfer.open(QIODevice::ReadOnly) || m_transfer.size() <= 0) {
            log(QStringLiteral("cannot read %1: %2").arg(escapedForLog(target), m_transfer.errorString()));
            m_state = State::Lines;
            refuse(QStringLiteral("服务器备份失败：") + m_transfer.errorString());
            return;
        }
        m_sent = 0;
        m_state = State::Streaming;
        log(QStringLiteral("offering %1 bytes of %2")
                .arg(m_transfer.size())
                .arg(escapedForLog(m_accountSet)));
        reply(QString::number(m_transfer.size()));
    }
    readLines(); // lines that arrived while the backup was being made
}

void DirSession::sendBlock(const QByteArray& offsetText)
{
    bool ok = false;
    const qint64 offset = offsetText.trimmed().toLongLong(&ok);
    const qint64 size = m_transfer.size();
    if (!ok || offset < 0 || offset >= size || !m_transfer.seek(offset)) {
        malformed(QStringLiteral("无效的位置：") + lineForLog(offsetText));
        return;
    }
    const QByteArray block = m_transfer.read(std::min(proto::kBlockSize, size - offset));
    if (block.size() != std::min(proto::kBlockSize, size - offset)) {
        log(QStringLiteral("read error: ") + m_transfer.errorString());
        closeSoon();
        return;
    }
    m_socket->write(block);
    m_sent = std::max(m_sent, offset + block.size());
}

void DirSession::endTransfer()
{
    log(QStringLiteral("END after %1 of %2 bytes").arg(m_sent).arg(m_transfer.size()));
    m_transfer.close();
    QDir(m_workDir).removeRecursively();
    m_workDir.clear();
    m_state = State::Lines;
}
