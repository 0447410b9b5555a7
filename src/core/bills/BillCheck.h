#pragma once

#include <functional>
#include <optional>

#include <QString>

namespace hemu {
class Dm;
}

namespace hemu::bills {

struct BillKind;
struct BillHeader;
class BillGrid;

/// Where a bill fails validation, so the window can put the focus there.
enum class BillField
{
    Code,
    Employee,
    Party, // the customer or supplier; the in/out type or the department of the warehouse kinds
    Person,
    Warehouse,   // the warehouse; the source warehouse of a transfer
    InWarehouse, // the destination warehouse of a transfer
    Lines
};

struct BillFault
{
    BillField field;
    QString message;
};

/// Validates a bill before saving and returns the first fault: empty code, handler, party,
/// warehouse, then the first row with goods that lacks a needed cell, or no row with goods.
std::optional<BillFault> checkBill(const BillKind& kind, const BillHeader& header, const BillGrid& grid);

/// A header text too long for its column: the column and the warning naming the field.
struct HeaderTooLong
{
    QString column;
    QString message;
};

/// The first text of the header too long for its column of the kind's header table, as it
/// would be stored (trimmed, the remark as typed), so the user reads the field's name
/// instead of the engine's "string right truncation". `width` gives a column's width in
/// characters (0 = unknown, not checked).
std::optional<HeaderTooLong> firstTooLongHeader(const BillKind& kind, const BillHeader& header,
                                                const std::function<int(const QString& column)>& width);

/// The stock question of saving: for every row with goods and a quantity whose stock in the
/// warehouse is short, asks whether to save anyway. False when the user answers 否. Asks
/// nothing for kinds that do not ask it.
bool confirmStock(Dm& dm, const BillKind& kind, const QString& ckName, const BillGrid& grid);

} // namespace hemu::bills
