/*
 * Talks to the directory service over one short-lived TCP connection per call: request() connects,
 * sends one command ended by CR LF, reads until a line feed or the deadline, and returns the first
 * line, while dataFolder() is request() with the "dir" command. Each network failure surfaces as
 * fb::DbError carrying the socket's error text.
 */
#include "core/app/DirectoryClient.h"

#include <QElapsedTimer>
#include <QTcpSocket>

#include "data/fb/DbError.h"

namespace hemu::core {

QString DirectoryClient::request(const QString& host, const QString& command, quint16 port, int timeoutMs)
{
    QTcpSocket socket;
    socket.connectToHost(host.trimmed(), port);
    if (!socket.waitForConnected(timeoutMs))
        throw fb::DbError(socket.errorString());
    socket.write(command.toLatin1() + "\r\n");
    if (!socket.waitForBytesWritten(timeoutMs))
        throw fb::DbError(socket.errorString());

    // One clock covers all reads, so the total wait for the answer stays within timeoutMs however
    // many chunks arrive; e.g. with 8000 ms and 3000 ms already spent, the next wait is at most
    // 5000 ms.
    QElapsedTimer clock;
    clock.start();
    QByteArray answer;
    while (!answer.contains('\n')) {
        const int left = timeoutMs - int(clock.elapsed());
        if (left <= 0 || !socket.waitForReadyRead(left)) {
            // The service may close right after its answer without a line end.
            answer += socket.readAll();
            // Partial data is kept only once the peer has closed; an empty answer, or a socket
            // still open when time runs out, throws.
            if (!answer.isEmpty() && socket.state() != QAbstractSocket::ConnectedState)
                break;
            throw fb::DbError(socket.errorString());
        }
        answer += socket.readAll();
    }
    socket.disconnectFromHost();
    const qsizetype end = answer.indexOf('\n');
    QByteArray line = end >= 0 ? answer.left(end) : answer;
    if (line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

QString DirectoryClient::dataFolder(const QString& host, quint16 port, int timeoutMs)
{
    return request(host, QStringLiteral("dir"), port, timeoutMs);
}

} // namespace hemu::core
