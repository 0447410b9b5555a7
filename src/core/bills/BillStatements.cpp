/*
 * Turns a bill family's column table into statement parameters and SQL text, and reads stored rows
 * back into bill objects. The table entries hold member pointers in a variant, and each function
 * dispatches on the member's type at compile time. headerValues and lineValues give name/value
 * pairs; insertSql and setList build placeholders named after those same pairs, so one Params list
 * both shapes and binds a statement. readHeader and readLine do the reverse from a result set,
 * using the same column names plus the state columns.
 */
#include "core/bills/BillStatements.h"

#include <type_traits>

#include "core/bills/BillFamily.h"
#include "core/bills/BillKind.h"

namespace hemu::bills {

namespace {

QVariant dateOrNull(const QDate& d)
{
    // An invalid date, such as a cleared date field, goes into the parameters as an empty QVariant
    // rather than as a date value.
    return d.isValid() ? QVariant(d) : QVariant();
}

// Texts are stored trimmed, except the remark, which keeps what the user typed.
QVariant textValue(const char* column, const QString& text)
{
    // The column name is compared exactly, so only BILLNOTE keeps its blanks; "  A01 " in any
    // other text column is stored as "A01".
    return qstrcmp(column, "BILLNOTE") == 0 ? text : text.trimmed();
}

} // namespace

QVariant typeValue(const BillKind& kind)
{
    // Numeric families store the kind's type text as an integer: "12" becomes 12, and a text that
    // is not a number becomes 0, as QString::toInt gives.
    if (kind.family->numericType)
        return kind.billType.toInt();
    return kind.billType;
}

QString typeCondition(const BillKind& kind, fb::Params& params, const QString& alias)
{
    // Kinds without a type column return an empty string and leave `params` untouched, so callers
    // can append the result to a WHERE clause unconditionally.
    if (!kind.hasType())
        return {};
    params.emplace_back(QStringLiteral("sType"), typeValue(kind));
    // The alias is glued straight to the column name, so it must carry its own dot: "h." gives "
    // AND h.<typeColumn>=:sType".
    return QStringLiteral(" AND %1%2=:sType").arg(alias, kind.family->typeColumn);
}

fb::Params headerValues(const BillKind& kind, const BillHeader& h, const QString& operName,
                        const QString& now)
{
    fb::Params p;
    for (const HeaderColumn& c : kind.family->header) {
        const QString name = QString::fromLatin1(c.name);
        // QString values are trimmed except the remark, invalid dates go in empty, and Decimal is
        // wrapped with fromValue; every other member type (int, bool) goes in as a plain QVariant.
        std::visit(
            [&](auto member) {
                using T = std::remove_cvref_t<decltype(h.*member)>;
                if constexpr (std::is_same_v<T, QString>)
                    p.emplace_back(name, textValue(c.name, h.*member));
                else if constexpr (std::is_same_v<T, QDate>)
                    p.emplace_back(name, dateOrNull(h.*member));
                else if constexpr (std::is_same_v<T, Decimal>)
                    p.emplace_back(name, QVariant::fromValue(h.*member));
                else
                    p.emplace_back(name, QVariant(h.*member));
            },
            c.member);
    }
    // The type, OPERMAN and LASTDATE pairs follow the family's columns; binding is by name, so
    // their place in the list does not matter to the statements built from it.
    if (kind.hasType())
        p.emplace_back(kind.family->typeColumn, typeValue(kind));
    p.emplace_back(QStringLiteral("OPERMAN"), operName);
    p.emplace_back(QStringLiteral("LASTDATE"), now);
    return p;
}

fb::Params lineValues(const BillFamily& family, const QString& code, const BillLine& l)
{
    // BILLCODE and SH come from the arguments, not the family's line table, so every line's
    // parameters carry them.
    fb::Params p{{QStringLiteral("BILLCODE"), code}, {QStringLiteral("SH"), l.sh}};
    for (const LineColumn& c : family.lines) {
        const QString name = QString::fromLatin1(c.name);
        std::visit(
            [&](auto member) {
                // Member-function entries are values computed from the line when saving; readLine
                // skips them.
                if constexpr (std::is_member_function_pointer_v<decltype(member)>)
                    p.emplace_back(name, QVariant::fromValue((l.*member)()));
                else if constexpr (std::is_same_v<std::remove_cvref_t<decltype(l.*member)>, QString>)
                    p.emplace_back(name, (l.*member).trimmed());
                else
                    p.emplace_back(name, QVariant::fromValue(l.*member));
            },
            c.member);
    }
    return p;
}

// Value columns get ":NAME" placeholders in list order; each fixed column's value text is spliced
// in as written, so it must already be SQL. Values {BILLCODE, SH} with fixed {ISSH, "0"} give
// "INSERT INTO t (BILLCODE, SH, ISSH) VALUES (:BILLCODE, :SH, 0)".
QString insertSql(const QString& table, const fb::Params& values, const std::vector<FixedColumn>& fixed)
{
    QStringList cols;
    QStringList params;
    for (const auto& [name, value] : values) {
        cols << name;
        params << QLatin1Char(':') + name;
    }
    for (const FixedColumn& f : fixed) {
        cols << QString::fromLatin1(f.name);
        params << QString::fromLatin1(f.value);
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, cols.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")));
}

// The skip test is an exact, case-sensitive match. Skipped names stay in `values`, so values
// {BILLCODE, NAME} with skip {BILLCODE} give "NAME=:NAME" while :BILLCODE can still be bound in
// the WHERE clause.
QString setList(const fb::Params& values, const QStringList& skip)
{
    QStringList sets;
    for (const auto& [name, value] : values) {
        if (!skip.contains(name))
            sets << QStringLiteral("%1=:%1").arg(name);
    }
    return sets.join(QStringLiteral(", "));
}

void readHeader(const BillFamily& family, const fb::ResultSet& rows, int row, BillHeader& h)
{
    auto v = [&](const QString& column) { return rows.value(row, column); };
    for (const HeaderColumn& c : family.header) {
        const QVariant value = v(QString::fromLatin1(c.name));
        std::visit(
            [&](auto member) {
                using T = std::remove_cvref_t<decltype(h.*member)>;
                if constexpr (std::is_same_v<T, QString>)
                    h.*member = value.toString();
                else if constexpr (std::is_same_v<T, QDate>)
                    h.*member = value.toDate();
                else if constexpr (std::is_same_v<T, Decimal>)
                    h.*member = fb::toDecimal(value);
                else if constexpr (std::is_same_v<T, int>)
                    h.*member = value.toInt();
                else
                    h.*member = value.toBool();
            },
            c.member);
    }
    // Only the code is trimmed among the state texts; SHMAN, OPERMAN, INPUTDATE and LASTDATE are
    // kept as read.
    h.code = v(QStringLiteral("BILLCODE")).toString().trimmed();
    h.isSh = v(QStringLiteral("ISSH")).toBool();
    h.shMan = v(QStringLiteral("SHMAN")).toString();
    h.operMan = v(QStringLiteral("OPERMAN")).toString();
    h.inputDate = v(QStringLiteral("INPUTDATE")).toString();
    h.lastDate = v(QStringLiteral("LASTDATE")).toString();
    // The optional state columns are read only when the family names them, so a family without
    // them never asks the result set for them.
    if (family.hasPrintFlag)
        h.isPrint = v(QStringLiteral("ISPRINT")).toBool();
    if (!family.overFlag.isEmpty())
        h.isOver = v(family.overFlag).toBool();
    if (!family.settled.isEmpty())
        h.getedMoney = fb::toDecimal(v(family.settled));
    if (!family.delivered.isEmpty())
        h.billDhQty = fb::toDecimal(v(family.delivered));
}

void readLine(const BillFamily& family, const fb::ResultSet& rows, int row, BillLine& l)
{
    l.sh = rows.value(row, QStringLiteral("SH")).toInt();
    for (const LineColumn& c : family.lines) {
        const QVariant value = rows.value(row, QString::fromLatin1(c.name));
        std::visit(
            [&](auto member) {
                // Apart from QString, a stored line member is always read as a Decimal.
                if constexpr (std::is_member_function_pointer_v<decltype(member)>)
                    return; // computed for the save only
                else if constexpr (std::is_same_v<std::remove_cvref_t<decltype(l.*member)>, QString>)
                    l.*member = value.toString();
                else
                    l.*member = fb::toDecimal(value);
            },
            c.member);
    }
    // dhQty is set only when the family names a delivered-quantity column; otherwise it keeps the
    // value it had.
    if (!family.lineDelivered.isEmpty())
        l.dhQty = fb::toDecimal(rows.value(row, family.lineDelivered));
}

} // namespace hemu::bills
