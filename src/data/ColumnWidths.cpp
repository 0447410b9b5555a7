/*
 * Caches the CHAR and VARCHAR widths of an open database under an upper-cased TABLE.COLUMN key and
 * checks text against such a width.
 */
#include "data/ColumnWidths.h"

#include "data/fb/ResultSet.h"

namespace hemu {

namespace {

QString key(const QString& table, const QString& column)
{
    // Trimming matters because names read from the system tables come back blank-padded;
    // upper-casing makes lookups ignore case.
    return table.trimmed().toUpper() + QLatin1Char('.') + column.trimmed().toUpper();
}

} // namespace

void ColumnWidths::load(fb::Connection& connection)
{
    // Field types 14 (CHAR) and 37 (VARCHAR); system relations are left out.
    const fb::ResultSet rs = fb::select(
        connection,
        QStringLiteral("SELECT RF.RDB$RELATION_NAME, RF.RDB$FIELD_NAME, "
                       "COALESCE(F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_LENGTH) "
                       "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F "
                       "ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                       "WHERE F.RDB$FIELD_TYPE IN (14, 37) AND COALESCE(RF.RDB$SYSTEM_FLAG, 0) = 0"));
    std::map<QString, int> widths;
    for (int r = 0; r < rs.size(); ++r)
        widths[key(rs.value(r, 0).toString(), rs.value(r, 1).toString())] = rs.value(r, 2).toInt();
    // The map is built aside and moved in only after every row has been read, so a failing query
    // leaves the previous widths in place.
    m_widths = std::move(widths);
}

int ColumnWidths::width(const QString& table, const QString& column) const
{
    const auto it = m_widths.find(key(table, column));
    return it == m_widths.end() ? 0 : it->second;
}

bool fitsColumn(const QString& text, int width)
{
    if (width <= 0)
        return true;
    // Counts code points rather than UTF-16 units; e.g. width 2 accepts two CJK characters, which
    // take 6 UTF-8 bytes.
    return text.toUcs4().size() <= width && text.toUtf8().size() <= qsizetype(width) * 3;
}

} // namespace hemu
