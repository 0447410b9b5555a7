#pragma once

#include <map>
#include <optional>

#include <QString>

namespace hemu::fb {
class Connection;
}

namespace hemu {

/// The widths of the text columns of an open database, read from its own system tables, so
/// edit fields and checks follow the schema instead of numbers copied into the windows.
class ColumnWidths
{
public:
    /// Reads every user table's CHAR and VARCHAR widths (in characters). Throws fb::DbError.
    void load(fb::Connection& connection);
    void clear() { m_widths.clear(); }
    bool isLoaded() const { return !m_widths.empty(); }
    /// Width of a text column in characters, 0 when it is unknown or no text column. Table and
    /// column match without case.
    int width(const QString& table, const QString& column) const;

private:
    std::map<QString, int> m_widths; // "TABLE.COLUMN" → characters
};

/// True when `text` fits a text column of `width` characters (0 = no limit known): at most
/// that many characters and, the column being UNICODE_FSS, at most three bytes each.
bool fitsColumn(const QString& text, int width);

} // namespace hemu
