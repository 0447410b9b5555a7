/*
 * Runs the client end of the directory protocol over one blocking QTcpSocket. A session is used in
 * order: open connects, authenticate performs the AUTH/PROOF exchange, the static helpers then
 * send a "bak" or "DBK" request, and close ends it (the destructor also closes). Every line and
 * block passes through sendLine, readLine and readBytes. The two readers share m_buffer, so bytes
 * received past one line stay there for the next read. Network failures, timeouts and refusals all
 * leave through fail as fb::DbError.
 */
#include "core/backup/DirectorySession.h"

#include <algorithm>

#include <QDeadlineTimer>
#include <QSaveFile>
#include <QTcpSocket>

#include "core/backup/DirectoryProtocol.h"
#include "data/fb/DbError.h"

namespace hemu::backup {

namespace {

[[noreturn]] void fail(const QString& text)
{
    // Network failures are thrown as fb::DbError, so a caller can handle them and engine failures
    // with one catch.
    throw fb::DbError(text);
}

/// A refusal line "ERR text" becomes its text; anything else stays as it is.
QString refusalText(const QString& line)
{
    // For example, "ERR no such database" becomes "no such database", while an unexpected line is
    // returned whole.
    return line.startsWith(QLatin1String(dirproto::kErr)) ? line.mid(int(qstrlen(dirproto::kErr))) : line;
}

} // namespace

DirectorySession::DirectorySession(const QString& host, quint16 port)
    : m_host(host.trimmed()), m_port(port), m_socket(std::make_unique<QTcpSocket>())
{}

DirectorySession::~DirectorySession()
{
    close();
}

void DirectorySession::open()
{
    m_socket->connectToHost(m_host, m_port);
    if (!m_socket->waitForConnected(kConnectTimeoutMs))
        fail(m_socket->errorString());
}

void DirectorySession::close()
{
    if (m_socket->state() == QAbstractSocket::UnconnectedState)
        return;
    m_socket->disconnectFromHost();
    // disconnectFromHost can reach UnconnectedState at once when nothing is pending; the wait is
    // needed only otherwise.
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->waitForDisconnected(1000);
}

void DirectorySession::sendLine(const QString& line)
{
    m_socket->write(line.toUtf8() + "\r\n");
    // Waits until the socket has handed every byte to the system, so a request is fully sent
    // before the caller waits for its reply. Each wait is bounded by kBlockTimeoutMs.
    while (m_socket->bytesToWrite() > 0) {
        if (!m_socket->waitForBytesWritten(kBlockTimeoutMs))
            fail(m_socket->errorString());
    }
}

QString DirectorySession::readLine(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    qsizetype end = -1;
    // One deadline covers the whole line, not each wait, so a slow trickle of bytes still fails
    // after timeoutMs.
    while ((end = m_buffer.indexOf('\n')) < 0) {
        // The size is checked before each further read, so a peer that sends no newline is cut off
        // once the buffer passes kMaxLine.
        if (m_buffer.size() > dirproto::kMaxLine)
            fail(QStringLiteral("目录服务的应答过长"));
        if (m_socket->bytesAvailable() == 0 && !m_socket->waitForReadyRead(int(deadline.remainingTime())))
            fail(m_socket->state() == QAbstractSocket::ConnectedState ? m_socket->errorString()
                                                                      : QStringLiteral("目录服务已断开连接"));
        m_buffer += m_socket->readAll();
    }
    QByteArray line = m_buffer.left(end);
    // Only the line and its LF are removed; any bytes after it, such as the start of a block, stay
    // buffered.
    m_buffer.remove(0, end + 1);
    if (line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

QByteArray DirectorySession::readBytes(qint64 n, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (m_buffer.size() < n) {
        if (m_socket->bytesAvailable() == 0 && !m_socket->waitForReadyRead(int(deadline.remainingTime())))
            fail(m_socket->state() == QAbstractSocket::ConnectedState ? m_socket->errorString()
                                                                      : QStringLiteral("目录服务已断开连接"));
        // Reads at most the missing count, so anything sent after the block stays in the socket
        // for the next readLine.
        m_buffer += m_socket->read(n - m_buffer.size());
    }
    QByteArray block = m_buffer.left(n);
    m_buffer.remove(0, n);
    return block;
}

void DirectorySession::authenticate(const QString& password, const QString& user)
{
    sendLine(user.isEmpty() ? QLatin1String(dirproto::kAuth)
                            : QLatin1String(dirproto::kAuth) + QLatin1Char(' ') + user);
    const QString nonceLine = readLine(kConnectTimeoutMs);
    if (!nonceLine.startsWith(QLatin1String(dirproto::kNonce)))
        fail(refusalText(nonceLine));
    // The nonce is kept as the hex text the service sent (trimmed, not decoded), because the
    // proof's message is the label followed by that text.
    const QByteArray nonce = nonceLine.mid(int(qstrlen(dirproto::kNonce))).trimmed().toLatin1();
    sendLine(QLatin1String(dirproto::kProof) + QString::fromLatin1(dirproto::proof(password, nonce)));
    const QString answer = readLine(kConnectTimeoutMs);
    if (answer != QLatin1String(dirproto::kOk))
        fail(refusalText(answer));
}

QString DirectorySession::backupOnServer(const QString& host, quint16 port, const QString& password,
                                         const QString& dbName)
{
    DirectorySession session(host, port);
    session.open();
    session.authenticate(password);
    // The name follows the command with no separator: "bak" and "ACC01" are sent as "bakACC01".
    session.sendLine(QStringLiteral("bak") + dbName);
    const QString reply = session.readLine();
    session.close();
    // A refusal is an error for the caller, never a message of success.
    if (reply.startsWith(QLatin1String(dirproto::kErr)))
        fail(refusalText(reply));
    return reply;
}

void DirectorySession::download(const QString& host, quint16 port, const QString& password,
                                const QString& dbName, const QString& targetFile, const Progress& progress,
                                const QString& user)
{
    DirectorySession session(host, port);
    session.open();
    // Whatever happens once the exchange has begun, the service is told that we are done.
    struct SayEnd
    {
        DirectorySession& s;
        ~SayEnd()
        {
            try {
                s.sendLine(QLatin1String(dirproto::kEnd));
            } catch (...) {
            }
            s.close();
        }
    } sayEnd{session};

    session.authenticate(password, user);
    session.sendLine(QStringLiteral("DBK") + dbName);
    const QString sizeLine = session.readLine();
    bool isNumber = false;
    // A size that is no number, or not above 0, is taken as the service's refusal text.
    const qint64 total = sizeLine.trimmed().toLongLong(&isNumber);
    if (!isNumber || total <= 0)
        fail(refusalText(sizeLine));

    // QSaveFile writes to a temporary file and replaces targetFile only at commit, so a failed
    // download leaves any earlier targetFile as it was.
    QSaveFile out(targetFile);
    if (!out.open(QIODevice::WriteOnly))
        fail(out.errorString());
    qint64 have = 0;
    if (progress)
        progress(0, total);
    while (have < total) {
        // Each block is requested by its offset. For example, a total of 150000 bytes takes
        // offsets 0, 65536 and 131072, and the last block is 18928 bytes.
        session.sendLine(QString::number(have));
        const QByteArray block = session.readBytes(std::min(dirproto::kBlockSize, total - have));
        if (out.write(block) != block.size())
            fail(out.errorString());
        have += block.size();
        if (progress)
            progress(have, total);
    }
    if (!out.commit())
        fail(out.errorString());
}

} // namespace hemu::backup
