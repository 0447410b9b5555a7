#pragma once

#include <QString>

#include "data/fb/Connection.h"
#include "data/fb/ResultSet.h"
#include "data/fb/Transaction.h"

namespace hemu::test {

/// Runs one statement in its own transaction (test set-up).
inline void execSql(fb::Connection& c, const QString& sql, const fb::Params& params = {})
{
    fb::Transaction tx(c);
    fb::exec(tx, sql, params);
    tx.commit();
}

inline qint64 countOf(fb::Connection& c, const QString& sql, const fb::Params& params = {})
{
    return fb::scalar(c, sql, params).toLongLong();
}

/// Makes every update of the table fail from now on, to break a multi-table change midway.
inline void failUpdatesOf(fb::Connection& c, const QString& table)
{
    c.executeImmediate(QStringLiteral("CREATE EXCEPTION E_INJECTED 'injected failure'"));
    c.executeImmediate(QStringLiteral("CREATE TRIGGER T_INJECTED FOR %1 BEFORE UPDATE AS BEGIN EXCEPTION "
                                      "E_INJECTED; END")
                           .arg(table));
}

inline void stopFailing(fb::Connection& c)
{
    c.executeImmediate(QStringLiteral("DROP TRIGGER T_INJECTED"));
    c.executeImmediate(QStringLiteral("DROP EXCEPTION E_INJECTED"));
}

} // namespace hemu::test
