/*
 * Starts and ends Firebird transactions. The constructor builds a transaction parameter buffer
 * from the mode and any reserved tables, then starts the transaction on the connection's
 * attachment. commit and rollback trace the action, run it, and null the handle, so isActive turns
 * false and the destructor does nothing. A transaction still active at destruction is rolled back
 * quietly.
 */
#include "data/fb/Transaction.h"

#include "data/fb/Connection.h"
#include "data/fb/FbApi.h"
#include "data/fb/StatementTrace.h"

using namespace Firebird;

namespace hemu::fb {

Transaction::Transaction(Connection& connection, Mode mode) : Transaction(connection, mode, {}) {}

Transaction::Transaction(Connection& connection, Mode mode, const QStringList& reservedTables)
    : m_connection(connection)
{
    if (!connection.isOpen())
        throw DbError(QStringLiteral("database connection is not open"));
    m_tra = detail::guarded([&](ThrowStatusWrapper& st) {
        IXpbBuilder* tpb = Connection::util()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0);
        // Disposes of the builder on every exit, including when an insert throws through
        // ThrowStatusWrapper.
        struct Dispose
        {
            IXpbBuilder* b;
            ~Dispose() { b->dispose(); }
        } guard{tpb};
        // Only ReadOnly asks for read access; ReadWrite and Snapshot both write.
        tpb->insertTag(&st, mode == Mode::ReadOnly ? isc_tpb_read : isc_tpb_write);
        if (mode == Mode::Snapshot) {
            tpb->insertTag(&st, isc_tpb_concurrency);
        } else {
            // ReadWrite and ReadOnly read the latest committed version of a row instead of waiting
            // for an uncommitted change to end.
            tpb->insertTag(&st, isc_tpb_read_committed);
            tpb->insertTag(&st, isc_tpb_rec_version);
        }
        tpb->insertTag(&st, isc_tpb_wait);
        // With wait set, a lock conflict blocks for up to kLockTimeoutSeconds (10) before the
        // engine reports an error.
        tpb->insertInt(&st, isc_tpb_lock_timeout, kLockTimeoutSeconds);
        for (const QString& table : reservedTables) {
            // Uppercased to match how the engine stores unquoted table names.
            tpb->insertString(&st, isc_tpb_lock_write, table.toUpper().toLatin1().constData());
            // Each lock_write is followed by protected, so the reservation is exclusive for
            // writes.
            tpb->insertTag(&st, isc_tpb_protected);
        }
        return connection.attachment()->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));
    });
}

Transaction::~Transaction()
{
    if (!m_tra)
        return;
    // Uses CheckStatusWrapper instead of throwing, so a failed rollback cannot throw out of the
    // destructor; on error the handle is released here.
    IStatus* status = Connection::master()->getStatus();
    CheckStatusWrapper st(status);
    m_tra->rollback(&st);
    if (st.getState() & IStatus::STATE_ERRORS)
        m_tra->release();
    status->dispose();
}

void Transaction::commit()
{
    if (!m_tra)
        throw DbError(QStringLiteral("transaction is not active"));
    // Traced before the commit runs. If the commit throws, m_tra stays set and the destructor
    // later rolls back.
    detail::traceStatement(QStringLiteral("COMMIT"), {});
    detail::guarded([&](ThrowStatusWrapper& st) { m_tra->commit(&st); });
    m_tra = nullptr;
}

void Transaction::rollback()
{
    // Rolling back an inactive transaction is a no-op, whereas commit throws in the same case.
    if (!m_tra)
        return;
    detail::traceStatement(QStringLiteral("ROLLBACK"), {});
    detail::guarded([&](ThrowStatusWrapper& st) { m_tra->rollback(&st); });
    m_tra = nullptr;
}

} // namespace hemu::fb
