/*
 * Builds the full and the paged SELECT texts of a ListQuery, runs one page in its own read-only
 * transaction, and escapes typed text for LIKE patterns.
 */
#include "core/framework/ListQuery.h"

#include "data/fb/Connection.h"
#include "data/fb/Transaction.h"

namespace hemu::core {

QString ListQuery::sql() const
{
    QString s = QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + from + where;
    if (!orderBy.isEmpty())
        s += QStringLiteral(" ORDER BY ") + orderBy;
    return s;
}

QString ListQuery::pageSql() const
{
    // FIRST and SKIP stay parameters, so the page size and offset are bound as values.
    QString s = QStringLiteral("SELECT FIRST (:iFirst) SKIP (:iSkip) ") + columns + QStringLiteral(" FROM ") +
                from + where;
    if (!orderBy.isEmpty())
        s += QStringLiteral(" ORDER BY ") + orderBy;
    return s;
}

fb::ResultSet fetchPage(fb::Connection& connection, const ListQuery& query, int first, int skip)
{
    fb::Transaction tx(connection, fb::Transaction::Mode::ReadOnly);
    fb::Query q(tx, query.pageSql());
    q.bind(query.params);
    // The page parameters are bound after the query's own parameters.
    q.bind(QStringLiteral("iFirst"), first).bind(QStringLiteral("iSkip"), skip);
    fb::ResultSet rs = fb::fetchAll(q);
    // fetchAll reads the rows into rs before the query is closed and the transaction committed.
    q.close();
    tx.commit();
    return rs;
}

QString likeEscaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // '!' is escaped too, so "50%!" becomes "50!%!!".
    for (QChar c : text) {
        if (c == QLatin1Char('!') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out.append(QLatin1Char('!'));
        out.append(c);
    }
    return out;
}

} // namespace hemu::core
