#pragma once

#include <QString>

#include "data/fb/Query.h"
#include "data/fb/ResultSet.h"

namespace hemu::fb {
class Connection;
}

namespace hemu::core {

/// A list statement split so that it can be fetched a page at a time:
/// "SELECT FIRST n SKIP m " + columns + " FROM " + from + where + " ORDER BY " + orderBy.
/// Every value lives in params; table and column names come from fixed tables in code.
struct ListQuery
{
    QString columns = QStringLiteral("*");
    QString from;
    QString where; // " WHERE …" or empty
    QString orderBy;
    fb::Params params;

    /// The complete statement without a row limit.
    QString sql() const;
    /// The statement of one page (parameters :iFirst and :iSkip are added).
    QString pageSql() const;
};

/// Reads rows skip+1 … skip+first of the list in a short read-only transaction.
fb::ResultSet fetchPage(fb::Connection& connection, const ListQuery& query, int first, int skip);

/// Escapes the LIKE wildcards of a typed text with '!', so "%" and "_" find themselves.
QString likeEscaped(const QString& text);
/// " ESCAPE '!'" — to follow every LIKE whose pattern went through likeEscaped.
inline QString likeEscapeClause()
{
    return QStringLiteral(" ESCAPE '!'");
}

} // namespace hemu::core
