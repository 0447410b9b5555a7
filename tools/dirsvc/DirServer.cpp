/*
 * Opens one QTcpServer per configured address and, for each new connection, either refuses it or
 * hands it to a new DirSession. Two counters govern admission: the total of live sessions and a
 * count per peer address text. Both go up when a session is made and down when its closed signal
 * fires. All sessions share this object's log.
 */
#include "DirServer.h"

#include <QTcpServer>
#include <QTcpSocket>

#include "DirSession.h"

DirServer::DirServer(const DirConfig& config, QObject* parent)
    : QObject(parent), m_config(config), m_log(config.logFile)
{}

bool DirServer::listen()
{
    for (const QHostAddress& address : m_config.listen) {
        auto* server = new QTcpServer(this);
        // The first address that cannot be bound ends listen(); main then exits.
        if (!server->listen(address, m_config.port)) {
            m_log.write(QString(), QStringLiteral("cannot listen on %1:%2: %3")
                                       .arg(address.toString())
                                       .arg(m_config.port)
                                       .arg(server->errorString()));
            return false;
        }
        connect(server, &QTcpServer::newConnection, this, [this, server] { accept(server); });
        m_servers << server;
        m_log.write(QString(), QStringLiteral("listening on %1:%2, data folder %3")
                                   .arg(address.toString())
                                   .arg(m_config.port)
                                   .arg(m_config.dataDir));
    }
    return true;
}

void DirServer::accept(QTcpServer* server)
{
    // Loops because one newConnection signal can stand for several waiting connections.
    while (QTcpSocket* socket = server->nextPendingConnection()) {
        if (m_sessions >= kMaxSessions) {
            m_log.write(socket->peerAddress().toString(), QStringLiteral("refused: too many clients"));
            // abort() drops the connection at once, without waiting for output.
            socket->abort();
            socket->deleteLater();
            continue;
        }
        const QString address = socket->peerAddress().toString();
        // value() gives 0 for an address not yet seen; maxPerAddress is at least 1 after load().
        if (m_perAddress.value(address) >= m_config.maxPerAddress) {
            m_log.write(address, QStringLiteral("refused: too many connections from this address"));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++m_sessions;
        ++m_perAddress[address];
        auto* session = new DirSession(socket, m_config, m_log, this);
        // The address is captured by value so the decrement hits the key that was incremented.
        // finish() emits closed at most once per session, so each session decrements once. Entries
        // are removed at zero so the hash holds only addresses with live sessions.
        connect(session, &DirSession::closed, this, [this, address] {
            --m_sessions;
            if (--m_perAddress[address] <= 0)
                m_perAddress.remove(address);
        });
    }
}
