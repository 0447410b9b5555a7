/*
 * Checks texts against the column widths Dm reports for the open account set, builds the matching
 * warnings, and cuts a generated quick code to fit its column. Each check stops at the first text
 * that does not fit.
 */
#include "core/framework/TextWidths.h"

#include "common/PinYinInitials.h"
#include "data/Dm.h"

namespace hemu::core {

QString tooLongMessage(const QString& caption, int width)
{
    return QStringLiteral("%1太长，最多只能输入%2个字。").arg(caption).arg(width);
}

std::optional<TooLong> firstTooLong(Dm& dm, const QString& table, std::initializer_list<TextValue> values)
{
    for (const TextValue& v : values) {
        const int width = dm.columnWidth(table, v.column);
        if (!fitsColumn(v.text, width))
            return TooLong{v.column, v.field, tooLongMessage(v.caption, width)};
    }
    return std::nullopt;
}

std::optional<QString> firstTooLongInSheet(Dm& dm, const QString& table, const SheetData& sheet,
                                           std::initializer_list<SheetTextColumn> columns)
{
    for (const SheetTextColumn& c : columns) {
        // A sheet column that is not mapped, or whose column width is zero or less, is skipped
        // without checking.
        const int width = c.sheetColumn < 0 ? 0 : dm.columnWidth(table, c.column);
        if (width <= 0)
            continue;
        // r is 0-based within rows, so rows[0] is reported as 第2行.
        for (int r = 0; r < int(sheet.rows.size()); ++r) {
            if (!fitsColumn(sheet.cell(r, c.sheetColumn).trimmed(), width))
                // Row 1 of the sheet holds the titles.
                return QStringLiteral("第%1行的").arg(r + 2) + tooLongMessage(c.caption, width);
        }
    }
    return std::nullopt;
}

QString quickCode(Dm& dm, const QString& table, const QString& name)
{
    const QString code = PinYinInitials(name).trimmed();
    const int width = dm.columnWidth(table, QStringLiteral("IMCODE"));
    if (fitsColumn(code, width))
        return code;
    // Cutting by UCS-4 code points, rather than UTF-16 units, keeps a surrogate pair from being
    // split at the width.
    const QList<uint> chars = code.toUcs4();
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()), width).trimmed();
}

} // namespace hemu::core
