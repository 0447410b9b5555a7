/*
 * Wraps one Firebird attachment. attach builds a parameter block from ConnectParams and asks the
 * dispatcher to attach or create; close and dropDatabase end the attachment, and executeImmediate
 * runs single statements in a short transaction of their own. Engine failures anywhere in the data
 * layer pass through raise, which turns the status vector into a DbError holding the formatted
 * text and the first gds code. The DbError predicates then sort that code into unique or lock
 * conflicts.
 */
#include "data/fb/Connection.h"

#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <vector>

#include "data/fb/FbApi.h"
#include "data/fb/Transaction.h"

using namespace Firebird;

namespace hemu::fb {

namespace detail {

void raise(const IStatus* status)
{
    // The buffer is zero-filled and formatStatus gets one byte less than its size, so the text
    // always ends in a terminating zero even when a long message is cut.
    char buffer[2048] = {};
    Connection::util()->formatStatus(buffer, sizeof buffer - 1, const_cast<IStatus*>(status));
    const intptr_t* errors = status->getErrors();
    long code = 0;
    // The error vector is a list of (kind, value) pairs closed by isc_arg_end. Only the first
    // isc_arg_gds value is kept as the code; later codes and string arguments are skipped.
    for (const intptr_t* p = errors; p && *p != isc_arg_end; p += 2) {
        if (p[0] == isc_arg_gds && code == 0)
            code = static_cast<long>(p[1]);
    }
    throw DbError(QString::fromUtf8(buffer).trimmed(), code);
}

} // namespace detail

bool DbError::isUniqueViolation() const
{
    // True when the stored code is one of the two unique-violation codes, or otherwise when the
    // engine's text contains the violation phrase.
    return m_gdsCode == isc_unique_key_violation || m_gdsCode == isc_no_dup ||
           m_message.contains(QLatin1String("violation of PRIMARY or UNIQUE KEY"));
}

bool DbError::isLockConflict() const
{
    // Same scheme as isUniqueViolation: three conflict codes are checked first, then two phrases
    // of the message text.
    return m_gdsCode == isc_deadlock || m_gdsCode == isc_update_conflict || m_gdsCode == isc_lock_conflict ||
           m_message.contains(QLatin1String("update conflicts with concurrent update")) ||
           m_message.contains(QLatin1String("deadlock"));
}

IMaster* Connection::master()
{
    return fb_get_master_interface();
}

IUtil* Connection::util()
{
    return master()->getUtilInterface();
}

QString connectionString(const ConnectParams& params)
{
    if (params.host.trimmed().isEmpty())
        return params.database;
    return params.host.trimmed() + QLatin1Char(':') + params.database;
}

namespace {

/// The engine converts database file names with the process's character set; without a
/// UTF-8 one (no LANG set, as under cron or CI) files with Chinese names could not be opened.
void ensureUtf8FileNames()
{
    // Runs once per process. The initialiser switches LC_CTYPE to C.UTF-8 only when the current
    // code set is not UTF-8; every later call does nothing.
    static const bool done = [] {
        if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
            std::setlocale(LC_CTYPE, "C.UTF-8");
        return true;
    }();
    (void)done;
}

} // namespace

Connection::Connection() = default;

Connection::~Connection()
{
    close();
}

void Connection::open(const ConnectParams& params)
{
    attach(params, false);
}

void Connection::create(const ConnectParams& params)
{
    attach(params, true);
}

void Connection::attach(const ConnectParams& params, bool create)
{
    // Any earlier attachment is detached first, so a second open switches databases. The new
    // parameters are stored before attaching, so params() reports them even when the attach
    // throws.
    close();
    ensureUtf8FileNames();
    m_params = params;
    m_attachment = detail::guarded([&](ThrowStatusWrapper& st) {
        IXpbBuilder* dpb = util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        struct Dispose
        {
            IXpbBuilder* b;
            // Disposes the builder on every way out of the lambda, including when an insert or the
            // attach throws.
            ~Dispose() { b->dispose(); }
        } guard{dpb};
        dpb->insertString(&st, isc_dpb_user_name, params.user.toUtf8().constData());
        // An empty password is left out of the block instead of being sent as an empty string.
        if (!params.password.isEmpty())
            dpb->insertString(&st, isc_dpb_password, params.password.toUtf8().constData());
        dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
        if (params.noDatabaseTriggers)
            dpb->insertInt(&st, isc_dpb_no_db_triggers, 1);
        if (create) {
            // Creation-only settings: 16 KiB pages, SQL dialect 3 and UNICODE_FSS as the new
            // database's default character set.
            dpb->insertInt(&st, isc_dpb_page_size, 16384);
            dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
            dpb->insertString(&st, isc_dpb_set_db_charset, "UNICODE_FSS");
        }
        IProvider* provider = master()->getDispatcher();
        struct Release
        {
            IProvider* p;
            // The dispatcher reference is released on every exit, after the attachment it produced
            // has been returned.
            ~Release() { p->release(); }
        } releaseProvider{provider};
        const QByteArray where = connectionString(params).toUtf8();
        return create ? provider->createDatabase(&st, where.constData(), dpb->getBufferLength(&st),
                                                 dpb->getBuffer(&st))
                      : provider->attachDatabase(&st, where.constData(), dpb->getBufferLength(&st),
                                                 dpb->getBuffer(&st));
    });
}

void Connection::close()
{
    if (!m_attachment)
        return;
    IStatus* status = master()->getStatus();
    CheckStatusWrapper st(status);
    m_attachment->detach(&st);
    // With CheckStatusWrapper a failed detach sets error bits instead of throwing, so close can
    // run from the destructor; the reference is then released by hand.
    if (st.getState() & IStatus::STATE_ERRORS)
        m_attachment->release(); // detach failed: drop our reference anyway
    status->dispose();
    m_attachment = nullptr;
}

void Connection::dropDatabase()
{
    if (!m_attachment)
        return;
    // m_attachment is cleared only after a drop that did not throw; on failure the attachment
    // stays open.
    detail::guarded([&](ThrowStatusWrapper& st) { m_attachment->dropDatabase(&st); });
    // A dropped attachment is released by the engine itself.
    m_attachment = nullptr;
}

void Connection::executeImmediate(const QString& sql)
{
    Transaction tx(*this);
    const QByteArray text = sql.toUtf8();
    detail::guarded([&](ThrowStatusWrapper& st) {
        // Dialect 3 as in Query. There are no input or output messages, so the statement can take
        // no parameters and return no rows. The transaction is committed only when execute
        // returned without throwing.
        m_attachment->execute(&st, tx.handle(), 0, text.constData(), 3, nullptr, nullptr, nullptr, nullptr);
    });
    tx.commit();
}

} // namespace hemu::fb
