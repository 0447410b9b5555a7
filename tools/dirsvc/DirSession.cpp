#include "DirSession.h"

#include <algorithm>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTcpSocket>
#include <QUuid>

#include "DirConfig.h"
#include "DirLog.h"
#include "common/AppPaths.h"
#include "core/backup/DirectoryProtocol.h"

namespace proto = hemu::backup::dirproto;

namespace {

constexpr int kMaxBadLines = 20;
constexpr int kRefusalDelayMs = 1000;

/// A line as it may appear in the log: printable, short, the proof itself left out.
QString forLog(const QByteArray& line)
{
    if (line.startsWith(proto::kProof))
        return QStringLiteral("PROOF ***");
    QString text = QString::fromUtf8(line.left(120));
    for (QChar& c : text)
        if (!c.isPrint())
            c = QLatin1Char('?');
    return line.size() > 120 ? text + QStringLiteral("…") : text;
}

} // namespace

DirSession::DirSession(QTcpSocket* socket, const DirConfig& config, DirLog& logger, QObject* parent)
    : QObject(parent), m_socket(socket), m_config(config), m_log(logger)
{
    m_socket->setParent(this);
    m_peer = m_socket->peerAddress().toString() + QLatin1Char(':') + QString::number(m_socket->peerPort());
    connect(m_socket, &QTcpSocket::readyRead, this, &DirSession::readLines);
    connect(m_socket, &QTcpSocket::disconnected, this, [this] {
        log(m_state == State::Streaming || m_state == State::Busy
                ? QStringLiteral("disconnected mid-transfer")
                : QStringLiteral("disconnected"));
        m_state = State::Closing;
        emit closed();
        deleteLater();
    });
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
}

void DirSession::readLines()
{
    m_buffer += m_socket->readAll();
    while (m_state == State::Lines || m_state == State::Streaming) {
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
    if (line == "dir") {
        log(QStringLiteral("dir"));
        reply(m_config.dataDir);
        return;
    }
    if (line == proto::kEnd) // a client that ends without having downloaded anything
        return;
    if (line == proto::kAuth) {
        m_nonce = proto::newNonce();
        m_authenticated = false;
        reply(QLatin1String(proto::kNonce) + QString::fromLatin1(m_nonce));
        return;
    }
    if (line.startsWith(proto::kProof)) {
        onProof(line.mid(qsizetype(qstrlen(proto::kProof))).trimmed());
        return;
    }
    const bool bak = line.startsWith("bak");
    const bool dbk = line.startsWith("DBK");
    if (bak || dbk) {
        const QString name = QString::fromUtf8(line.mid(3)).trimmed();
        log(forLog(line));
        if (!m_authenticated) {
            log(QStringLiteral("refused: not authenticated"));
            refuse(QStringLiteral("拒绝：请先通过数据库密码验证。"));
            return;
        }
        startBackup(name, dbk);
        return;
    }
    malformed(QStringLiteral("未知命令：") + forLog(line));
}

void DirSession::onProof(const QByteArray& proof)
{
    const bool ok = !m_nonce.isEmpty() && proto::sameProof(proof, proto::proof(m_config.password, m_nonce));
    m_nonce.clear(); // one proof per nonce
    if (ok) {
        m_authenticated = true;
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
    if (!hemu::AppPaths::isSafeFileName(name) || !QFileInfo(source).isFile()) {
        log(QStringLiteral("refused: no account set '%1'").arg(name.left(120)));
        refuse(QStringLiteral("服务器上没有账套：") + name.left(120));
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
    log(QStringLiteral("backup of %1 started").arg(m_accountSet));
    m_job->start();
}

void DirSession::backupDone(bool ok, const QString& error, bool download)
{
    const QString target = m_job->target();
    m_job->deleteLater();
    m_job = nullptr;
    if (!ok) {
        log(QStringLiteral("backup of %1 failed: %2").arg(m_accountSet, error));
        QDir(m_workDir).removeRecursively();
        m_workDir.clear();
        m_state = State::Lines;
        refuse(QStringLiteral("服务器备份失败：") + error);
    } else if (!download) {
        log(QStringLiteral("backup of %1 written to %2").arg(m_accountSet, target));
        QDir().rmdir(m_workDir);
        m_workDir.clear();
        m_state = State::Lines;
        reply(QStringLiteral("账套[%1]已在服务器上备份至：%2")
                  .arg(m_accountSet, QDir::toNativeSeparators(target)));
    } else {
        m_transfer.setFileName(target);
        if (!m_transfer.open(QIODevice::ReadOnly) || m_transfer.size() <= 0) {
            log(QStringLiteral("cannot read %1: %2").arg(target, m_transfer.errorString()));
            m_state = State::Lines;
            refuse(QStringLiteral("服务器备份失败：") + m_transfer.errorString());
            return;
        }
        m_sent = 0;
        m_state = State::Streaming;
        log(QStringLiteral("offering %1 bytes of %2").arg(m_transfer.size()).arg(m_accountSet));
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
        malformed(QStringLiteral("无效的位置：") + forLog(offsetText));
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
