#pragma once

#include <functional>
#include <memory>

#include <QByteArray>
#include <QString>

class QTcpSocket;

namespace hemu::backup {

/// The program's side of the directory service (see DirectoryProtocol.h): one TCP
/// connection on which it proves the database password and then asks for a server-side
/// backup ("bak") or downloads one ("DBK"). Blocking; failures throw fb::DbError carrying
/// the network layer's own text or the service's refusal.
class DirectorySession
{
public:
    static constexpr int kConnectTimeoutMs = 8000;
    /// The service answers "bak" and the size line of "DBK" only once the server has made
    /// the backup, which takes a while for a large account set.
    static constexpr int kReplyTimeoutMs = 15 * 60 * 1000;
    static constexpr int kBlockTimeoutMs = 60 * 1000;

    DirectorySession(const QString& host, quint16 port);
    ~DirectorySession();
    DirectorySession(const DirectorySession&) = delete;
    DirectorySession& operator=(const DirectorySession&) = delete;

    void open();
    /// The AUTH/PROOF exchange. Throws with the service's text when it refuses. A cloud
    /// subscriber names its own database user ("AUTH <user>"); the service then proves the
    /// password of that subscriber and serves only its account sets.
    void authenticate(const QString& password, const QString& user = {});
    void sendLine(const QString& line);
    /// One line without its CR LF.
    QString readLine(int timeoutMs = kReplyTimeoutMs);
    /// Exactly n bytes.
    QByteArray readBytes(qint64 n, int timeoutMs = kBlockTimeoutMs);
    void close();

    using Progress = std::function<void(qint64 received, qint64 total)>;

    /// "bak" + name after authenticating: the service's one reply line. Throws fb::DbError with
    /// the service's text when it refused ("ERR …") or the exchange failed.
    static QString backupOnServer(const QString& host, quint16 port, const QString& password,
                                  const QString& dbName);
    /// "DBK" + name after authenticating: downloads the backup into targetFile (written only
    /// when complete), reporting progress after each block; always ends with "END".
    static void download(const QString& host, quint16 port, const QString& password, const QString& dbName,
                         const QString& targetFile, const Progress& progress = {}, const QString& user = {});

private:
    QString m_host;
    quint16 m_port;
    std::unique_ptr<QTcpSocket> m_socket;
    QByteArray m_buffer;
};

} // namespace hemu::backup
