/*
 * Turns a report description and a request into a runnable statement and reads its results.
 * buildStatement resolves each filter and binds its value as a numbered parameter. It then splices
 * the conditions into the variant's {filters} markers, binds the period parameters the text uses,
 * and can wrap the text for ordering through orderedStatement. sumStatement and reportSums build
 * and run the footer totals with the same parameters. ReportCursor holds a read-only transaction
 * and an open query so rows can be read a block at a time, while runReport reads all at once.
 */
#include "core/reports/ReportQuery.h"

#include <QRegularExpression>

#include "data/fb/Connection.h"
#include "data/fb/Transaction.h"

namespace hemu::reports {

namespace {

// Matches the key against the trimmed name ignoring case, or the caption against the name with
// spaces removed from both, case-sensitively. The first filter that matches wins; null when none
// does.
const ReportFilter* findFilter(const ReportDescription& report, const QString& name)
{
    for (const ReportFilter& f : report.filters)
        if (f.key.compare(name.trimmed(), Qt::CaseInsensitive) == 0 ||
            QString(f.caption).remove(QLatin1Char(' ')) == QString(name).remove(QLatin1Char(' ')))
            return &f;
    return nullptr;
}

QString filterList(const ReportDescription& report)
{
    // Captions are joined for the unknown-filter message; a report without filters gives a fixed
    // text instead.
    QStringList names;
    for (const ReportFilter& f : report.filters)
        names << f.caption;
    return names.isEmpty() ? QStringLiteral("（无）") : names.join(QStringLiteral("、"));
}

const ReportVariant& variantOf(const ReportDescription& report, int variant)
{
    // Throws ReportError for an index outside the variants instead of reading past the end.
    if (variant < 0 || variant >= int(report.variants.size()))
        throw ReportError(QStringLiteral("报表没有这种统计类型。"));
    return report.variants[size_t(variant)];
}

// The period parameters of a statement: dDate1, dDate2, … (a union gives each member its own
// pair); the odd ones take the start date and the even ones the end date.
std::vector<std::pair<QString, int>> dateParams(const QString& sql)
{
    // Example: a union using :dDate1 to :dDate4 gives four entries numbered 1–4. A name repeated
    // in any case is kept once, and names such as dDateX or dDate0 are skipped.
    std::vector<std::pair<QString, int>> out;
    for (const QString& n : fb::translateNamedParams(sql).second) {
        if (!n.startsWith(QLatin1String("dDate"), Qt::CaseInsensitive))
            continue;
        bool ok = false;
        const int number = n.mid(5).toInt(&ok);
        if (!ok || number <= 0)
            continue;
        bool seen = false;
        for (const auto& p : out)
            seen = seen || p.first.compare(n, Qt::CaseInsensitive) == 0;
        if (!seen)
            out.emplace_back(n, number);
    }
    return out;
}

// A column name as it may be spliced: plain names as they are, the quoted aliases (帐户编码)
// in double quotes.
QString columnRef(const QString& field)
{
    // Any character other than an ASCII letter, digit or underscore makes the name quoted. SPCODE
    // stays as it is, while a name with a space or a CJK character is wrapped in double quotes
    // with inner quotes doubled.
    for (const QChar c : field)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_'))
            return QLatin1Char('"') + QString(field).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
                   QLatin1Char('"');
    return field;
}

} // namespace

std::optional<int> classIdOf(const QString& text)
{
    // Takes the text before the first ")", or all of it when there is none. "3)x" and " 12 " give
    // 3 and 12, while "-1)x" or "abc" give nullopt.
    const QString id = text.section(QLatin1Char(')'), 0, 0).trimmed();
    bool ok = false;
    const int v = id.toInt(&ok);
    if (!ok || v < 0)
        return std::nullopt;
    return v;
}

PeriodParts splitPeriod(const QDate& from, const QDate& to)
{
    PeriodParts p;
    // The first day of the first whole month and the last day of the last one.
    const QDate wholeFrom = from.day() == 1 ? from : QDate(from.year(), from.month(), 1).addMonths(1);
    const QDate wholeTo = to.day() == to.daysInMonth() ? to : QDate(to.year(), to.month(), 1).addDays(-1);
    // No whole month fits, e.g. the 5th to the 20th of March: wholeFrom is 1 April and wholeTo the
    // last day of February. All days go to head, the months run from 1 April back to 1 March, and
    // the tail from the 21st to the 20th, both empty.
    if (wholeFrom > wholeTo) {
        p.headFrom = from;
        p.headTo = to;
        p.firstMonth = wholeFrom;
        p.lastMonth = wholeFrom.addMonths(-1);
        p.tailFrom = to.addDays(1);
        p.tailTo = to;
        return p;
    }
    // Example: the 15th of January to the 10th of March gives head 15–31 January, firstMonth and
    // lastMonth both 1 February, and tail 1–10 March. A period of whole months leaves head ending
    // the day before it starts and tail starting the day after it ends, both empty.
    p.headFrom = from;
    p.headTo = wholeFrom.addDays(-1);
    p.firstMonth = wholeFrom;
    p.lastMonth = QDate(wholeTo.year(), wholeTo.month(), 1);
    p.tailFrom = wholeTo.addDays(1);
    p.tailTo = to;
    return p;
}

ReportRequest defaultRequest(const ReportDescription& report, const QDate& today)
{
    ReportRequest r;
    if (report.period == DefaultPeriod::CurrentYear) {
        r.from = QDate(today.year(), 1, 1);
        r.to = QDate(today.year(), 12, 31);
    } else {
        r.from = QDate(today.year(), today.month(), 1);
        r.to = QDate(today.year(), today.month(), today.daysInMonth());
    }
    r.status = report.defaultStatus;
    return r;
}

ReportStatement buildStatement(const ReportDescription& report, const ReportRequest& request)
{
    const ReportVariant& variant = variantOf(report, request.variant);
    ReportStatement st;
    QString conditions;
    std::vector<std::pair<QString, QString>> branchConditions; // branch → its own filters
    int n = 0;
    // Parameters are named f1, f2, … in the order of request.filters, counting only non-blank
    // values, so the numbering has no gaps. A filter name the report lacks throws even when its
    // value is blank.
    for (const auto& [name, rawValue] : request.filters) {
        const ReportFilter* f = findFilter(report, name);
        if (!f)
            throw ReportError(QStringLiteral("报表“%1”没有筛选条件“%2”。可用的条件：%3")
                                  .arg(report.caption, name, filterList(report)));
        const QString value = rawValue.trimmed();
        if (value.isEmpty())
            continue; // a ticked box with a blank field is ignored
        const QString param = QStringLiteral("f%1").arg(++n);
        QVariant bound = value;
        switch (f->input) {
        case FilterInput::GoodsClass:
        case FilterInput::Department: {
            // Class filters bind the number before ")": "3)x" binds 3, and text without a leading
            // number throws.
            const auto id = classIdOf(value);
            if (!id)
                throw ReportError(QStringLiteral("“%1”不是有效的类别：%2").arg(f->caption, value));
            bound = *id;
            break;
        }
        case FilterInput::AuditState:
            // Only the two exact texts are accepted, bound as true and false.
            if (value == QStringLiteral("已审核"))
                bound = true;
            else if (value == QStringLiteral("未审核"))
                bound = false;
            else
                throw ReportError(QStringLiteral("“%1”只能是“已审核”或“未审核”：%2").arg(f->caption, value));
            break;
        case FilterInput::Account:
            // "code)name" as the drop-down shows it, or the bare code.
            bound = value.section(QLatin1Char(')'), 0, 0).trimmed();
            break;
        case FilterInput::Partner:
        case FilterInput::Employee:
        case FilterInput::Warehouse:
            bound = rawValue; // names are compared as chosen, blanks included
            break;
        default:
            break;
        }
        // Every filter becomes an equality on its column. Filters with a branch are held back for
        // their own union side instead of joining the common conditions.
        const QString condition = QStringLiteral(" AND %1 = :%2").arg(f->column, param);
        if (f->branch.isEmpty())
            conditions += condition;
        else
            branchConditions.emplace_back(f->branch, condition);
        st.params.emplace_back(param, bound);
    }
    // Added only when the report names a status column and the choice is not All; Audited binds
    // true and any other choice false.
    if (!report.statusColumn.isEmpty() && request.status != StatusChoice::All) {
        conditions += QStringLiteral(" AND %1 = :bStatus").arg(report.statusColumn);
        st.params.emplace_back(QStringLiteral("bStatus"), request.status == StatusChoice::Audited);
    }
    // Conditions supplied by the window follow the filters, and their parameters are appended
    // after the filter ones.
    conditions += request.extraConditions;
    for (const auto& p : request.extraParams)
        st.params.push_back(p);

    const auto fill = [&](QString text) {
        // A union side "{filters:XS}" takes the common conditions and those of its own branch.
        static const QRegularExpression branchMarker(QStringLiteral("\\{filters:([A-Za-z0-9_]+)\\}"));
        // Each pass replaces the first remaining marker and searches again. Every {filters:NAME}
        // side gets the common conditions plus those whose branch equals NAME exactly; afterwards
        // plain {filters} gets the common ones.
        for (QRegularExpressionMatch m = branchMarker.match(text); m.hasMatch();
             m = branchMarker.match(text)) {
            QString side = conditions;
            for (const auto& [branch, condition] : branchConditions)
                if (branch == m.captured(1))
                    side += condition;
            text.replace(m.capturedStart(), m.capturedLength(), side);
        }
        return text.replace(QStringLiteral("{filters}"), conditions);
    };
    st.sql = fill(variant.sql);
    if (!variant.sumSql.isEmpty())
        st.sumSql = fill(variant.sumSql);
    // Date parameters are read from the filled text. An odd number binds from and an even one
    // binds to.
    const auto dates = dateParams(st.sql);
    if (!dates.empty() && (!request.from.isValid() || !request.to.isValid()))
        throw ReportError(QStringLiteral("请选择开始日期和结束日期。"));
    for (const auto& [name, number] : dates)
        st.params.emplace_back(name, number % 2 == 1 ? request.from : request.to);
    // A statement that reads whole months from monthly totals and the rest from the lines.
    const QStringList names = fb::translateNamedParams(st.sql).second;
    // The month split runs only when the text uses dMonth1, matched case-sensitively. Each of the
    // six part dates is bound only when its name appears in the text.
    if (names.contains(QStringLiteral("dMonth1"))) {
        if (!request.from.isValid() || !request.to.isValid())
            throw ReportError(QStringLiteral("请选择开始日期和结束日期。"));
        const PeriodParts p = splitPeriod(request.from, request.to);
        const std::pair<const char*, QDate> parts[] = {{"dHead1", p.headFrom},    {"dHead2", p.headTo},
                                                       {"dMonth1", p.firstMonth}, {"dMonth2", p.lastMonth},
                                                       {"dTail1", p.tailFrom},    {"dTail2", p.tailTo}};
        for (const auto& [name, date] : parts)
            if (names.contains(QString::fromLatin1(name)))
                st.params.emplace_back(QString::fromLatin1(name), date);
    }
    // Ordering comes last and wraps the finished text, keeping its params and sumSql.
    if (!request.orderField.isEmpty())
        return orderedStatement(report, st, request.variant, request.orderField, request.descending);
    return st;
}

ReportStatement orderedStatement(const ReportDescription& report, const ReportStatement& statement,
                                 int variant, const QString& field, bool descending)
{
    // Only a column of the description is ever spliced in.
    const ReportColumn* column = nullptr;
    // The last column whose field matches ignoring case is used, and its own spelling goes into
    // the text, not the caller's string. Example: SPMONEY descending gives SELECT * FROM (sql) R
    // ORDER BY R.SPMONEY DESC.
    for (const ReportColumn& c : variantOf(report, variant).columns)
        if (c.field.compare(field, Qt::CaseInsensitive) == 0)
            column = &c;
    if (!column)
        throw ReportError(QStringLiteral("报表没有列“%1”。").arg(field));
    // sumSql passes through unchanged, so the totals are not computed over the ordered wrapper.
    return {
        QStringLiteral("SELECT * FROM (%1) R ORDER BY R.%2%3")
            .arg(statement.sql, columnRef(column->field), descending ? QStringLiteral(" DESC") : QString()),
        statement.params, statement.sumSql};
}

ReportStatement sumStatement(const ReportDescription& report, const ReportStatement& statement, int variant)
{
    // A variant's own sum statement takes precedence. Otherwise one SUM per summed column wraps
    // the statement, and a variant with no summed column yields an empty statement, which
    // reportSums returns as no sums.
    if (!statement.sumSql.isEmpty())
        return {statement.sumSql, statement.params};
    QStringList sums;
    for (const ReportColumn& c : variantOf(report, variant).columns)
        if (c.sum)
            sums << QStringLiteral("SUM(R.%1)").arg(columnRef(c.field));
    if (sums.isEmpty())
        return {};
    return {QStringLiteral("SELECT %1 FROM (%2) R").arg(sums.join(QStringLiteral(", ")), statement.sql),
            statement.params};
}

std::vector<std::pair<QString, Decimal>> reportSums(fb::Connection& connection,
                                                    const ReportDescription& report,
                                                    const ReportStatement& statement, int variant)
{
    std::vector<std::pair<QString, Decimal>> out;
    const ReportStatement s = sumStatement(report, statement, variant);
    if (s.sql.isEmpty())
        return out;
    const fb::ResultSet rs = fb::select(connection, s.sql, s.params);
    // Values are read by position in the order of the variant's summed columns, so an own sumSql
    // must select them in that order. An empty result gives a default Decimal for each.
    int i = 0;
    for (const ReportColumn& c : variantOf(report, variant).columns) {
        if (!c.sum)
            continue;
        out.emplace_back(c.field, rs.isEmpty() ? Decimal() : fb::toDecimal(rs.value(0, i)));
        ++i;
    }
    return out;
}

ReportCursor::ReportCursor(fb::Connection& connection, const ReportStatement& statement)
{
    // The order matters: the query needs the transaction, and parameters must be bound before open
    // runs the statement.
    m_tx = std::make_unique<fb::Transaction>(connection, fb::Transaction::Mode::ReadOnly);
    m_query = std::make_unique<fb::Query>(*m_tx, statement.sql);
    m_query->bind(statement.params);
    m_query->open();
}

ReportCursor::~ReportCursor()
{
    try {
        // The query is closed and destroyed before the commit, so no open cursor remains on the
        // transaction.
        m_query->close();
        m_query.reset();
        m_tx->commit();
    } catch (...) {
        // A read-only transaction that cannot end cleanly is rolled back by its destructor.
    }
}

QStringList ReportCursor::columns() const
{
    return m_query->columnNames();
}

fb::ResultSet ReportCursor::fetch(int count)
{
    fb::ResultSet rs;
    rs.columns = m_query->columnNames();
    const int cols = m_query->columnCount();
    // Reads until count rows are gathered or next fails, and atEnd is set only on that failure. A
    // fetch that stops at exactly count leaves it false, so the next fetch may return no rows.
    // Each block carries the column names.
    while (!m_atEnd && rs.size() < count) {
        if (!m_query->next()) {
            m_atEnd = true;
            break;
        }
        std::vector<QVariant> row;
        row.reserve(size_t(cols));
        for (int c = 0; c < cols; ++c)
            row.push_back(m_query->value(c));
        rs.rows.push_back(std::move(row));
    }
    return rs;
}

fb::ResultSet runReport(fb::Connection& connection, const ReportStatement& statement)
{
    // Reads the full result in one call, without keeping a ReportCursor open.
    return fb::select(connection, statement.sql, statement.params);
}

} // namespace hemu::reports
