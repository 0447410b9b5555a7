#pragma once

#include <QHash>
#include <QList>
#include <QObject>

#include "DirConfig.h"
#include "DirLog.h"

class QTcpServer;

/// Listens on the configured addresses only and hands each client to a DirSession, at most
/// kMaxSessions at once and MaxPerAddress from any one address.
class DirServer final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DirServer)

public:
    static constexpr int kMaxSessions = 64;

    DirServer(const DirConfig& config, QObject* parent = nullptr);

    /// Binds every address; false (after logging why) when one cannot be bound.
    bool listen();

private:
    void accept(QTcpServer* server);

    DirConfig m_config;
    DirLog m_log;
    QList<QTcpServer*> m_servers;
    int m_sessions = 0;
    QHash<QString, int> m_perAddress;
};
