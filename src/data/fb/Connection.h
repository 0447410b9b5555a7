#pragma once

#include <memory>

#include <QString>

namespace Firebird {
class IAttachment;
class IMaster;
class IUtil;
} // namespace Firebird

namespace hemu::fb {

/// Where and how to attach. An empty host opens the file through the embedded engine.
struct ConnectParams
{
    QString database;
    QString host; // "127.0.0.1/9291" style, empty for a local file
    QString user = QStringLiteral("SYSDBA");
    QString password;
    /// Attaches without running the database's own ON CONNECT / ON TRANSACTION triggers: for
    /// files from outside (a backup being checked) whose triggers must not run here.
    bool noDatabaseTriggers = false;
};

/// One attachment to a Firebird database. Not thread-safe; one per thread.
class Connection
{
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    /// Attaches; throws DbError with the engine's message on failure.
    void open(const ConnectParams& params);
    /// Creates a new database file (page size 16384, character set UNICODE_FSS) and attaches to it.
    void create(const ConnectParams& params);
    void close();
    /// Deletes the attached database (its file on the server included) and detaches.
    void dropDatabase();
    bool isOpen() const { return m_attachment != nullptr; }
    const ConnectParams& params() const { return m_params; }

    /// Runs one statement (DDL included) in its own transaction.
    void executeImmediate(const QString& sql);

    Firebird::IAttachment* attachment() const { return m_attachment; }
    static Firebird::IMaster* master();
    static Firebird::IUtil* util();

private:
    void attach(const ConnectParams& params, bool create);

    Firebird::IAttachment* m_attachment = nullptr;
    ConnectParams m_params;
};

/// The full connection string the client library expects for these parameters.
QString connectionString(const ConnectParams& params);

} // namespace hemu::fb
