#pragma once

#include <vector>

#include <QStringList>
#include <QVariant>

#include "data/fb/Query.h"

namespace hemu::fb {

class Connection;
class Transaction;

/// Rows read completely into memory, for lists, lookups and grid models.
struct ResultSet
{
    QStringList columns;
    std::vector<std::vector<QVariant>> rows;

    int size() const { return int(rows.size()); }
    bool isEmpty() const { return rows.empty(); }
    /// Case-insensitive; -1 when missing.
    int columnIndex(const QString& name) const;
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString& column) const;
};

/// Opens the query and reads every row.
ResultSet fetchAll(Query& query);
/// Runs a SELECT in the given transaction and reads every row.
ResultSet select(Transaction& tx, const QString& sql, const Params& params = {});
/// Runs a SELECT in a short read-only transaction of its own.
ResultSet select(Connection& connection, const QString& sql, const Params& params = {});
/// First column of the first row, or an invalid QVariant when there is no row.
QVariant scalar(Transaction& tx, const QString& sql, const Params& params = {});
QVariant scalar(Connection& connection, const QString& sql, const Params& params = {});
/// Runs a writing statement; returns the number of rows changed.
qint64 exec(Transaction& tx, const QString& sql, const Params& params = {});

} // namespace hemu::fb
