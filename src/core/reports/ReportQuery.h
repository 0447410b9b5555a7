#pragma once

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include <QDate>
#include <QString>

#include "common/Decimal.h"
#include "core/reports/ReportDescription.h"
#include "data/fb/Query.h"
#include "data/fb/ResultSet.h"

namespace hemu::fb {
class Connection;
class Transaction;
} // namespace hemu::fb

namespace hemu::reports {

/// A request the report cannot run: an unknown filter, a class that is not a number, …
class ReportError : public std::runtime_error
{
public:
    explicit ReportError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

/// What the user chose on a report window (or on the command line).
struct ReportRequest
{
    QDate from;
    QDate to;
    /// Ticked filters: filter key or caption → value as typed or picked. Blank values add nothing.
    std::vector<std::pair<QString, QString>> filters;
    StatusChoice status = StatusChoice::Audited;
    int variant = 0;
    /// Conditions a window adds itself (the stock view's class, search and settings), with
    /// their parameters; placed where the filters go.
    QString extraConditions{};
    fb::Params extraParams{};
    /// Column of the report to order by (a title click), empty for the statement's own order.
    QString orderField{};
    bool descending = false;
};

/// A statement ready to run: text and values.
struct ReportStatement
{
    QString sql;
    fb::Params params;
    QString sumSql{}; // the footer sums with the same parameters, when the variant has its own
};

/// A period cut at month boundaries: the whole months inside it and the days before and after
/// them. An empty part has its first date after its last.
struct PeriodParts
{
    QDate headFrom, headTo;      // the days before the first whole month
    QDate firstMonth, lastMonth; // first days of the first and the last whole month
    QDate tailFrom, tailTo;      // the days after the last whole month
};
/// `from` … `to` in parts; a period within one month is all head.
PeriodParts splitPeriod(const QDate& from, const QDate& to);

/// The request with the window's defaults: its period around `today`, its status.
ReportRequest defaultRequest(const ReportDescription& report, const QDate& today);

/// Builds the statement of a description for a request. Throws ReportError for a filter the
/// report does not have or a value it cannot take.
ReportStatement buildStatement(const ReportDescription& report, const ReportRequest& request);

/// The statement ordered by a column of the variant (a click on its title).
ReportStatement orderedStatement(const ReportDescription& report, const ReportStatement& statement,
                                 int variant, const QString& field, bool descending);

/// The statement of the footer sums: one row, SUM of every summed column over the whole result.
ReportStatement sumStatement(const ReportDescription& report, const ReportStatement& statement, int variant);

/// Runs the footer-sum statement; field → sum.
std::vector<std::pair<QString, Decimal>> reportSums(fb::Connection& connection,
                                                    const ReportDescription& report,
                                                    const ReportStatement& statement, int variant);

/// An open result read a block at a time: a read-only transaction and a cursor that stay
/// open as long as the grid shows the report, so the first rows appear at once and the
/// rest are read as the user scrolls, without running the statement again.
class ReportCursor
{
public:
    ReportCursor(fb::Connection& connection, const ReportStatement& statement);
    ~ReportCursor();
    ReportCursor(const ReportCursor&) = delete;
    ReportCursor& operator=(const ReportCursor&) = delete;

    QStringList columns() const;
    /// The next `count` rows (fewer at the end).
    fb::ResultSet fetch(int count);
    bool atEnd() const { return m_atEnd; }

private:
    std::unique_ptr<fb::Transaction> m_tx;
    std::unique_ptr<fb::Query> m_query;
    bool m_atEnd = false;
};

/// Reads the whole result (tests, printing).
fb::ResultSet runReport(fb::Connection& connection, const ReportStatement& statement);

/// The ID before ")" of a class text ("3)办公用品" → 3); nullopt when it is not a number.
std::optional<int> classIdOf(const QString& text);

} // namespace hemu::reports
