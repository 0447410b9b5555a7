#pragma once

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include "BackupJob.h"
#include "Subscribers.h"

class QTcpSocket;
class DirLog;
struct DirConfig;

/// One client of the directory service: reads its lines, answers "dir" at once, checks the
/// AUTH/PROOF exchange and runs "bak" and "DBK" (see docs/network.md). A malformed line is
/// answered with "ERR …" and the session goes on (a client that keeps sending them is cut
/// off); a client that vanishes at any point only ends its own session and work files.
/// Bounded: a client must authenticate within AuthSeconds of connecting,
/// unread input and queued output are capped (a client that does not read is dropped), and a
/// download has one block in flight: the next offset is read only once the last block left.
class DirSession final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DirSession)

public:
    DirSession(QTcpSocket* socket, const DirConfig& config, DirLog& logger, QObject* parent = nullptr);
    ~DirSession() override;

signals:
    void closed();

private:
    enum class State
    {
        Lines,     // waiting for a command
        Busy,      // a backup is being made
        Streaming, // DBK: waiting for offsets
        Closing
    };

    void readLines();
    void handleLines();
    void handle(const QByteArray& line);
    void reply(const QString& line);
    void refuse(const QString& text); // "ERR " + text
    void malformed(const QString& why);
    void onAuth(const QString& user);
    void giveNonce(const std::optional<DirClient>& client);
    void onProof(const QByteArray& proof);
    void startBackup(const QString& name, bool download);
    void backupDone(bool ok, const QString& error, bool download);
    void sendBlock(const QByteArray& offsetText);
    void endTransfer();
    void closeSoon();
    void drop(const QString& why);
    void finish(const QString& why);
    void log(const QString& text);

    QTcpSocket* m_socket;
    const DirConfig& m_config;
    DirLog& m_log;
    QString m_peer;
    QByteArray m_buffer;
    State m_state = State::Lines;
    QByteArray m_nonce;
    bool m_authenticated = false;
    DirClient m_client; // who the nonce was given to; what it may ask for once proved
    int m_badLines = 0;
    int m_auths = 0;
    QTimer m_idle;
    QTimer m_authDeadline;
    bool m_finished = false;
    QPointer<BackupJob> m_job;
    QString m_accountSet;
    QString m_workDir;
    QFile m_transfer;
    qint64 m_sent = 0;
};
