#pragma once

#include <memory>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "common/Decimal.h"

namespace hemu::fb {

class Transaction;

/// Named values for a statement: {{"sCode", code}, {"dQty", qty}}.
using Params = std::vector<std::pair<QString, QVariant>>;

/// Rewrites ":name" placeholders (outside quotes and comments) to "?" and returns the names in order.
std::pair<QString, QStringList> translateNamedParams(const QString& sql);

/// A prepared statement on one transaction.
///
/// Values are QVariant: QString (text), hemu::Decimal (NUMERIC(18,4)), bool, QDate, QDateTime,
/// QByteArray (blob), qint64/int, double; an invalid QVariant is SQL null.
class Query
{
public:
    Query(Transaction& tx, const QString& sql);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    /// Binds a value to every occurrence of ":name" (case-insensitive).
    Query& bind(const QString& name, const QVariant& value);
    Query& bind(const Params& params);
    /// Binds by position (0-based), for statements written with "?".
    Query& bindAt(int index, const QVariant& value);

    /// Runs a statement that returns no rows; returns the number of rows it changed.
    qint64 execute();
    /// Runs a SELECT (or a procedure with output) and positions before the first row.
    void open();
    /// Moves to the next row; false past the end.
    bool next();
    void close();

    int columnCount() const;
    QString columnName(int i) const; // alias when given, else the field name, as the engine reports it
    int columnIndex(const QString& name) const; // case-insensitive, -1 when missing
    QStringList columnNames() const;

    QVariant value(int i) const;
    QVariant value(const QString& name) const;
    bool isNull(const QString& name) const { return !value(name).isValid(); }
    QString text(const QString& name) const { return value(name).toString(); }
    Decimal decimal(const QString& name) const;
    bool boolean(const QString& name) const { return value(name).toBool(); }
    QDate date(const QString& name) const { return value(name).toDate(); }
    qint64 integer(const QString& name) const { return value(name).toLongLong(); }

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

/// Converts any value read from the database to a Decimal (null and text that is not a number give 0).
Decimal toDecimal(const QVariant& v);

} // namespace hemu::fb
