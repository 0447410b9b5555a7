#pragma once

#include <initializer_list>
#include <optional>

#include <QString>

#include "core/framework/SheetTable.h"

namespace hemu {
class Dm;
}

namespace hemu::core {

/// A text about to be written to a column, with the caption the user knows it by and the
/// object name of the edit that holds it.
struct TextValue
{
    QString column;
    QString text;
    QString caption;
    QString field;
};

/// A text too long for its column: its column and edit, and the warning naming it.
struct TooLong
{
    QString column;
    QString field;
    QString message;
};

/// The warning for a text of `caption` longer than `width` characters.
QString tooLongMessage(const QString& caption, int width);

/// The first of `values` too long for its column of `table` in the open account set, checked
/// before writing so the user reads the field's name instead of the engine's truncation error.
std::optional<TooLong> firstTooLong(Dm& dm, const QString& table, std::initializer_list<TextValue> values);

/// A sheet column about to be imported into `column`; `sheetColumn` -1 = not mapped.
struct SheetTextColumn
{
    QString column;
    int sheetColumn;
    QString caption;
};

/// The warning for the first cell of `sheet` (trimmed, as imports write it) too long for its
/// column of `table`, naming the sheet row ("第3行的商品名称太长…"); nothing when all fit.
std::optional<QString> firstTooLongInSheet(Dm& dm, const QString& table, const SheetData& sheet,
                                           std::initializer_list<SheetTextColumn> columns);

/// The quick-search code (pinyin initials) of `name` for the IMCODE column of `table`, cut to
/// the column's width: a long name must not make its generated code refuse the save.
QString quickCode(Dm& dm, const QString& table, const QString& name);

} // namespace hemu::core
