/*
 * Turns a Query into rows held in memory and offers one-call helpers built on it. fetchAll opens
 * the query, copies every column of every row, then closes it. select and scalar come in two
 * forms: one runs in the caller's transaction, and one wraps that call in its own read-only
 * transaction that is committed only after the read succeeds. exec runs a writing statement and
 * leaves committing to the caller.
 */
#include "data/fb/ResultSet.h"

#include "data/fb/Connection.h"
#include "data/fb/Transaction.h"

namespace hemu::fb {

int ResultSet::columnIndex(const QString& name) const
{
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

QVariant ResultSet::value(int row, int column) const
{
    // Covers the -1 that columnIndex returns for an unknown name, so value(row, "missing") gives
    // an invalid QVariant, the same as SQL null. The column is checked against that row's own
    // length.
    if (row < 0 || row >= size() || column < 0 || size_t(column) >= rows[size_t(row)].size())
        return {};
    return rows[size_t(row)][size_t(column)];
}

QVariant ResultSet::value(int row, const QString& column) const
{
    return value(row, columnIndex(column));
}

ResultSet fetchAll(Query& query)
{
    ResultSet rs;
    query.open();
    // Names and count are read once, after open(), and are used for every row.
    rs.columns = query.columnNames();
    const int n = query.columnCount();
    while (query.next()) {
        std::vector<QVariant> row;
        row.reserve(size_t(n));
        for (int i = 0; i < n; ++i)
            row.push_back(query.value(i));
        rs.rows.push_back(std::move(row));
    }
    query.close();
    return rs;
}

ResultSet select(Transaction& tx, const QString& sql, const Params& params)
{
    Query q(tx, sql);
    q.bind(params);
    return fetchAll(q);
}

ResultSet select(Connection& connection, const QString& sql, const Params& params)
{
    // If select throws, commit is never reached and the Transaction destructor rolls back.
    Transaction tx(connection, Transaction::Mode::ReadOnly);
    ResultSet rs = select(tx, sql, params);
    tx.commit();
    return rs;
}

QVariant scalar(Transaction& tx, const QString& sql, const Params& params)
{
    Query q(tx, sql);
    q.bind(params);
    q.open();
    // Only the first row's first column is read; further rows are left unread and close() ends the
    // cursor.
    QVariant v = q.next() ? q.value(0) : QVariant();
    q.close();
    return v;
}

QVariant scalar(Connection& connection, const QString& sql, const Params& params)
{
    Transaction tx(connection, Transaction::Mode::ReadOnly);
    QVariant v = scalar(tx, sql, params);
    tx.commit();
    return v;
}

qint64 exec(Transaction& tx, const QString& sql, const Params& params)
{
    Query q(tx, sql);
    q.bind(params);
    // There is no Connection overload, so the write stays uncommitted until the caller commits tx.
    return q.execute();
}

} // namespace hemu::fb
