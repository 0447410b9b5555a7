#pragma once

#include <optional>
#include <vector>

#include <QDate>
#include <QString>
#include <QStringList>

#include "core/framework/ListQuery.h"
#include "core/masterdata/GoodsQueries.h"
#include "core/masterdata/GoodsService.h"
#include "core/masterdata/ImportOutcome.h"

namespace hemu {
class Dm;
}

namespace hemu::core {

/// The first fault found in a master record: the object name of the control to focus
/// (edtCode, edtName, cbbState …) and the warning to show.
struct FieldFault
{
    QString field;
    QString message;
};

/// Outcome of a code or name change that walks every table holding the value.
enum class RenameResult
{
    Renamed,
    Blank,
    Exists,
    NotFound
};

/// The next automatic code ("K00001", "E00001") for a new record. After a save was refused
/// because another client stored `previous` meanwhile, counting goes on past it, since the
/// highest stored code compares as text and may not move. Throws std::runtime_error with the
/// program's message when no code can be made.
QString nextAutoCode(Dm& dm, const QString& table, const QString& field, const QString& prefix,
                     const QString& previous);

/// What a master-data list or picker shows.
struct MasterFilter
{
    /// Classes to show (a node and its descendants); empty = every class.
    std::vector<int> classIds;
    /// Search of a list window: a column of the window's search fields, the value, exact or
    /// containing. Ignored when the column is empty or unknown.
    QString searchColumn;
    QString searchValue;
    bool exact = false;
    /// Picker keyword, found in any of the picker's keyword columns; overrides the class filter.
    QString keyword;
    /// Only records in use (pickers).
    bool onlyEnabled = false;
};

/// How one master table is listed: its name, order, search fields and picker columns.
struct MasterListShape
{
    QString table;
    QString orderBy;
    std::vector<SearchField> searchFields;
    QStringList keywordColumns;  // the picker's keyword search
    QString stateColumn;         // boolean "in use" column
    QStringList booleanColumns;  // search columns holding booleans
    QString trueText, falseText; // how the booleans read ("在职"/"离职", "启用"/"停用")
};

/// The list statement of a master table for a filter. Every value is a parameter.
ListQuery masterListQuery(const MasterListShape& shape, const MasterFilter& filter);

/// A date cell of an imported sheet: "yyyy-mm-dd" (with or without a time, "/" also
/// accepted) or a spreadsheet day number. Invalid when it is neither.
QDate sheetDate(const QString& cell);

} // namespace hemu::core
