/*
 * Shared helpers for master records: the automatic code that survives a clash with another client,
 * the list statement that every master list and picker builds from a MasterListShape, and date
 * parsing for imported sheets. masterListQuery turns a filter into conditions joined with AND,
 * with a keyword search taking the place of the class and column search.
 */
#include "core/masterdata/MasterRecord.h"

#include <stdexcept>

#include "data/Dm.h"

namespace hemu::core {

QString nextAutoCode(Dm& dm, const QString& table, const QString& field, const QString& prefix,
                     const QString& previous)
{
    // An empty answer means no code can be made, so the save is refused with the message the user
    // sees.
    QString code = dm.getAutoCode(table, field, prefix);
    if (code.isEmpty())
        throw std::runtime_error(
            QStringLiteral("获取自动编码规则失效，请去掉自动编码选项并手工输入编码即可。").toStdString());
    if (!previous.isEmpty()) {
        bool okNew = false;
        bool okOld = false;
        const qint64 n = code.mid(prefix.size()).toLongLong(&okNew);
        const qint64 p = previous.mid(prefix.size()).toLongLong(&okOld);
        // Counting goes on from the refused code only when its digits parse and the fresh code is
        // not past it. For example, with prefix "K", previous "K00007" and fresh "K00007", 7 <= 7
        // gives "K00008", while a fresh "K00009" is kept. Numbers longer than five digits are not
        // cut.
        if (okOld && (!okNew || n <= p))
            code = prefix + QString::number(p + 1).rightJustified(5, QLatin1Char('0'));
    }
    return code;
}

namespace {

/// The IN condition of a class filter; Firebird takes at most 1500 values in one list.
QString classCondition(const std::vector<int>& ids, fb::Params& params)
{
    // Ids are bound as c0, c1 … and grouped 1000 to a list. For example, 2500 ids make three IN
    // lists (1000, 1000, 500), joined with OR and bracketed so they stand as one condition among
    // the ANDs.
    QStringList groups;
    QStringList names;
    for (size_t i = 0; i < ids.size(); ++i) {
        const QString name = QStringLiteral("c%1").arg(i);
        params.push_back({name, ids[i]});
        names << QLatin1Char(':') + name;
        if (names.size() == 1000 || i + 1 == ids.size()) {
            groups << QStringLiteral("CLASSID IN (%1)").arg(names.join(QLatin1Char(',')));
            names.clear();
        }
    }
    return groups.size() == 1
               ? groups.front()
               : QStringLiteral("(") + groups.join(QStringLiteral(" OR ")) + QStringLiteral(")");
}

std::optional<bool> booleanText(const MasterListShape& shape, const QString& value)
{
    // Besides the shape's own texts, "1"/"0" and true/false in any case are accepted; anything
    // else has no boolean value.
    const QString v = value.trimmed();
    if (v == shape.trueText || v == QStringLiteral("1") ||
        v.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (v == shape.falseText || v == QStringLiteral("0") ||
        v.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

} // namespace

ListQuery masterListQuery(const MasterListShape& shape, const MasterFilter& filter)
{
    ListQuery q;
    q.from = shape.table;
    q.orderBy = shape.orderBy;
    QStringList conditions;
    const QString esc = likeEscapeClause();

    // A keyword replaces both the class filter and the column search; only the state condition
    // below is still added.
    if (!filter.keyword.trimmed().isEmpty()) {
        q.params.push_back({QStringLiteral("sKey"),
                            QLatin1Char('%') + likeEscaped(filter.keyword.trimmed()) + QLatin1Char('%')});
        QStringList any;
        for (const QString& column : shape.keywordColumns) {
            // Quick-search codes are stored in capitals and typed in either case.
            if (column.compare(QStringLiteral("IMCODE"), Qt::CaseInsensitive) == 0)
                any << QStringLiteral("UPPER(IMCODE) LIKE UPPER(:sKey)") + esc;
            else
                any << column + QStringLiteral(" LIKE :sKey") + esc;
        }
        conditions << QStringLiteral("(") + any.join(QStringLiteral(" OR ")) + QStringLiteral(")");
    } else {
        if (!filter.classIds.empty())
            conditions << classCondition(filter.classIds, q.params);
        if (!filter.searchColumn.isEmpty()) {
            QString column;
            for (const SearchField& f : shape.searchFields)
                if (f.column.compare(filter.searchColumn, Qt::CaseInsensitive) == 0)
                    column = f.column.toUpper();
            const bool isBoolean = shape.booleanColumns.contains(column, Qt::CaseInsensitive);
            if (column.isEmpty()) {
                // not a search field of this window: no condition
            } else if (isBoolean) {
                const std::optional<bool> b = booleanText(shape, filter.searchValue);
                if (b) {
                    q.params.push_back({QStringLiteral("bValue"), *b});
                    conditions << column + QStringLiteral(" = :bValue");
                } else {
                    // A value that reads as neither boolean matches no row, instead of dropping
                    // the condition.
                    conditions << QStringLiteral("1=0");
                }
            } else if (filter.exact) {
                q.params.push_back({QStringLiteral("sValue"), filter.searchValue});
                conditions << column + QStringLiteral(" = :sValue");
            } else {
                q.params.push_back({QStringLiteral("sValue"),
                                    QLatin1Char('%') + likeEscaped(filter.searchValue) + QLatin1Char('%')});
                conditions << column + QStringLiteral(" LIKE :sValue") + esc;
            }
        }
    }
    // onlyEnabled has no effect for a shape without a state column.
    if (filter.onlyEnabled && !shape.stateColumn.isEmpty())
        conditions << shape.stateColumn + QStringLiteral(" = TRUE");
    if (!conditions.isEmpty())
        q.where = QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return q;
}

QDate sheetDate(const QString& cell)
{
    QString t = cell.trimmed();
    if (t.isEmpty())
        return {};
    bool isNumber = false;
    const double serial = t.toDouble(&isNumber);
    // A day number out of range gives an invalid date; a fractional part (a time of day) is
    // dropped by the cast.
    if (isNumber) {
        // Spreadsheet day numbers count from 1899-12-30 (the 1900 leap-year quirk included).
        if (serial < 1 || serial > 2958465)
            return {};
        return QDate(1899, 12, 30).addDays(qint64(serial));
    }
    // For text dates, "/" becomes "-", anything after the first space is cut, and the three parts
    // must be whole numbers with a four-character year. QDate gives an invalid date for an
    // impossible month or day.
    t.replace(QLatin1Char('/'), QLatin1Char('-'));
    const qsizetype space = t.indexOf(QLatin1Char(' '));
    if (space > 0)
        t = t.left(space);
    const QStringList parts = t.split(QLatin1Char('-'));
    if (parts.size() != 3)
        return {};
    bool ok[3] = {};
    const int y = parts[0].toInt(&ok[0]);
    const int m = parts[1].toInt(&ok[1]);
    const int d = parts[2].toInt(&ok[2]);
    if (!ok[0] || !ok[1] || !ok[2] || parts[0].size() != 4)
        return {};
    return QDate(y, m, d);
}

} // namespace hemu::core
