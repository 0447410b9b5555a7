#pragma once

#include <QStringList>

namespace Firebird {
class ITransaction;
}

namespace hemu::fb {

class Connection;

/// A read-committed, record-version transaction that waits on locks for a bounded time.
/// Commits only when told to; the destructor rolls back whatever was not committed.
class Transaction
{
public:
    enum class Mode
    {
        ReadWrite,
        ReadOnly,
        /// Writes against one consistent view of the database: a row changed by another
        /// client after the transaction began gives an update conflict instead of a lost change.
        Snapshot
    };
    static constexpr int kLockTimeoutSeconds = 10;

    explicit Transaction(Connection& connection, Mode mode = Mode::ReadWrite);
    /// With the tables reserved for this transaction's writes (protected): another
    /// transaction that writes them waits until this one ends (or until its lock timeout).
    Transaction(Connection& connection, Mode mode, const QStringList& reservedTables);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();
    bool isActive() const { return m_tra != nullptr; }

    Connection& connection() const { return m_connection; }
    Firebird::ITransaction* handle() const { return m_tra; }

private:
    Connection& m_connection;
    Firebird::ITransaction* m_tra = nullptr;
};

} // namespace hemu::fb
